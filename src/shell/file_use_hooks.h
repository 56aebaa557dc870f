// The file-use hooks: the talk engine reports every file it touches (talk
// scripts, pictures, sound effects, music, voices, pattern files) through
// these calls, so that a recorder could list the files of a talk scene and
// name a pack for them. The game never creates such a recorder, so every
// report hands its input straight back and stores nothing; a talk scene
// calls them for their answer, which is always what it passed in.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// A file the talk engine uses: the path it passed, unchanged.
const char* FileUse_Report(const char* path);
// A music file (the recorder would split "BattleRes/talk/st_bgm" music from
// other sounds): the path, unchanged.
const char* FileUse_ReportMusic(const char* path);
// A pattern file: the flag passed first, unchanged.
int32_t FileUse_ReportPattern(int32_t flag, const char* path);
// A named file pair read into buffer: the buffer, unchanged; *out is not written.
void* FileUse_ReportPair(const char* name, void* buffer, int32_t* out);
// Pausing and the presence query: there is no recorder to pause.
void FileUse_Pause(int32_t pause);
bool FileUse_RecorderExists();
// Frees the recorder's lists when one exists; may run any number of times.
void FileUse_Release();

// Appends text to list unless an equal text (byte for byte) is in it
// already: 1 when appended, 0 for a duplicate.
int32_t FileUse_AddToList(std::vector<std::string>& list, const char* text);
// The pack a talk file would go to: "PackFile/talk/" followed by the
// normalised path's folder and file name without its extension, and ".pac".
std::string FileUse_PackName(const char* path);

// Names of saved replays and the post-match save. A name comes from a
// template whose tags become the fighters' character names and the local
// date and time; "./System/HeaderReplayVS.txt" (section "Header", keys
// "Name" and "Ext") may replace the default template. The file goes to the
// user folder's "Replay" folder.
//
// Template and character names are data, and the names are 8-bit Japanese
// text: the expanded name is turned into UTF-8 and every character a file
// name cannot hold becomes '_', so whatever the data says the file lands
// inside "Replay" under one plain name.
#pragma once
#include <string>

#include "replay/save/system_save.h"

constexpr const char* kReplayNameDefault = "<1PNAME>x<2PNAME>_<Y><M><D><H><m><S>.rep";
constexpr const char* kReplayNameConfig = "./System/HeaderReplayVS.txt";
constexpr const char* kReplayFolder = "Replay";
constexpr const char* kReplayExtension = ".rep";
// The longest file name most file systems take, in bytes.
constexpr size_t kReplayFileNameMax = 255;

// The template of the config file (Name followed by Ext), or the default one
// when the file does not load, lacks "Header" or either key.
std::string ReplayName_Template(const char* configPath);
// The template with its tags replaced; an unknown "<...>" is dropped up to
// its ">" (or the end).
std::string ReplayName_Expand(const std::string& nameTemplate, const SystemTime& now);
// A side's character name from the character table, by its battle record;
// empty for a number outside the table or an entry without a name.
std::string ReplayName_CharacterName(int32_t side);
// An expanded name as a file name inside "Replay": UTF-8, unsafe characters
// made '_', at most kReplayFileNameMax bytes with the ".rep" kept.
std::string ReplayName_SafeFileName(const std::string& expanded);

// The post-match save: the recorded replay with its winner and save date,
// written whole (temporary name, then rename) as "Replay/<name>.rep" in the
// user folder. The path written goes to savedPath. False when nothing was
// recorded or the file could not be written (the old file, if any, stays).
bool VsRepSave_SaveReplay(const SystemTime& now, std::string* savedPath);

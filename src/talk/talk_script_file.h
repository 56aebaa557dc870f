// Talk script files: where the script of a scene lives, from the game-mode
// category, the character's short name and the script number, and the
// block a loaded script is held in.
//
// Paths: "BattleRes/talk/script/<chara>/<prefix>talk_<chara>_<nn>.txt", with
// a group folder "<chara>_<gg>/<prefix>talk_<chara>_<gg>_<nn>.txt", and the
// second course's scripts under "98br/<chara>/br_talk_<chara>_<nn>.txt"; the
// Sub forms add a second number "_<ss>" behind the first.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "files/alloc_memory_data.h"

// The battle's answer for a game-mode category: 1 when it has talk scripts,
// with its file prefix. The battle hands its lookup over once; until then no
// category has talk scripts.
using TalkPrefixLookup = int32_t (*)(int32_t category, const char** prefix);
void TalkScript_SetPrefixLookup(TalkPrefixLookup lookup);

// The category of the second course, whose scripts sit in their own folder.
constexpr int32_t kTalkCourseCategory = 6;
constexpr const char* kTalkScriptFolder = "BattleRes/talk/script";
// Paths fit in buffers of this size (longer ones are cut).
constexpr size_t kTalkPathCapacity = 260;

// Writes the script path into out; a category without talk scripts gives an
// empty path and false. group -1: no group folder. A null character counts
// as an empty name.
bool BuildTalkScriptPath(int32_t category, const char* character, int32_t number, int32_t group, char* out,
                         size_t capacity);
bool BuildTalkScriptPathSub(int32_t category, const char* character, int32_t number, int32_t subNumber,
                            int32_t group, char* out, size_t capacity);

// One loaded script: the whole file with a terminating zero behind it.
class CTalkScriptFileData : public CFileAllocMemoyData {
public:
    char* Text() { return reinterpret_cast<char*>(block); }
};

// The longest line (bytes between two line feeds) a talk script may hold:
// message lines are a page wide, and a longer one is no script but damage.
constexpr size_t kTalkScriptLineLimit = 65536;

// Why a loaded talk script is no script at all, in words for the log (""
// when it is one): a byte that is no text (a control character other than
// tab, CR and LF, or a zero before the end), or a line longer than the
// limit. The engine refuses such a file as a failed load.
std::string TalkScript_Problem(const char* text, size_t size);
// What in a script the interpreter copes with but no writer means, for the
// log ("" when nothing): a tag name without its closing '@', or a tag whose
// item list has no closing '>' (the interpreter then skips the rest of the
// script). Double-byte characters are stepped over as one.
std::string TalkScript_Warning(const char* text, size_t size);

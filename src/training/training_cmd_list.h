// The training dummy's command list: the moves the dummy may answer a bound
// with, per character. A common script ("System/cmd__common.txt") and the
// character's own ("System/cmd_<short name>.txt") each define a root table
// "Training_cmdList" whose "list" holds tables with "cmdnum" (0 when
// missing), "text" (empty), "stick" (-1) and "flags" (0). Run in the battle
// VM in that order, the character's entries replace the text of a common
// entry with the same key (command, stick, flags), add new ones, or, with
// the text "del", remove the common one.
//
// A choice of a bound-recovery row names an entry by one integer:
// command x 100000 + (stick + 1) x 1000 + flags, which the fighters' input
// step decodes (BtlMoveCode_Decode). Entries whose command is 0 or less stay
// in the list but are offered as no choice.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class CSquirrel;

struct TrainingCmdListEntry {
    int32_t command = 0;
    std::string text;
    int32_t stick = -1;
    int32_t flags = 0;
};

// The list comes from script data: elements beyond this many are ignored.
constexpr size_t kTrainingCmdListMax = 4096;
constexpr const char* kTrainingCmdFolder = "./System";
constexpr const char* kTrainingCmdDelete = "del";

struct TrainingCmdList {
    std::vector<TrainingCmdListEntry> entries;
    int32_t chara = -1;  // the character the list was loaded for
};
extern TrainingCmdList g_TrainingCmdList;

// The choice value of a key, and whether an entry is offered as a choice.
int32_t TrainingCmd_ChoiceValue(int32_t command, int32_t stick, int32_t flags);
bool TrainingCmd_IsChoice(const TrainingCmdListEntry& entry);

void TrainingCmdList_Clear();
// Applies one element by the merge rule above.
void TrainingCmdList_Merge(const TrainingCmdListEntry& entry);
const TrainingCmdListEntry* TrainingCmdList_Find(int32_t command, int32_t stick, int32_t flags);
// The first entry whose text is exactly `text`.
const TrainingCmdListEntry* TrainingCmdList_FindByText(const char* text);

// Runs the text under `name` in the VM and merges its list, then removes
// "Training_cmdList" from the root table and forgets the script. 0 without
// a VM, else 1 (a script that fails or defines no list adds nothing).
int32_t TrainingCmdList_ParseScript(CSquirrel* vm, const char* text, int32_t length, const char* name);
// Reads the file whole and parses it; 0 when it cannot be read.
int32_t TrainingCmdList_LoadFile(CSquirrel* vm, const char* path);
// Clears the list, loads the common file and the character's, and records
// the character; a missing file is skipped. Nothing for a negative number.
void TrainingCmdList_LoadForCharacter(CSquirrel* vm, int32_t chara);

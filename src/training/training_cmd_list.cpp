/*
 * Builds one global list of dummy commands by running scripts in the battle VM and merging the
 * tables they define. Loading for a character clears the list, merges the common script and then
 * the character's own, so later entries win over earlier ones with the same key. Lookups search
 * that list in order.
 */
#include "training/training_cmd_list.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "battle/records/chara_table.h"
#include "files/file_text.h"
#include "script/slot_readers.h"
#include "script/squirrel_host.h"
#include "sqbind/object.h"

TrainingCmdList g_TrainingCmdList;

namespace {

constexpr const char* kCmdListTable = "Training_cmdList";
constexpr int32_t kChoiceCommandUnit = 100000;
constexpr int32_t kChoiceStickUnit = 1000;

bool SameKey(const TrainingCmdListEntry& entry, int32_t command, int32_t stick, int32_t flags) {
    return entry.command == command && entry.stick == stick && entry.flags == flags;
}

std::vector<TrainingCmdListEntry>::iterator FindKey(int32_t command, int32_t stick, int32_t flags) {
    auto& entries = g_TrainingCmdList.entries;
    return std::find_if(entries.begin(), entries.end(), [&](const TrainingCmdListEntry& entry) {
        return SameKey(entry, command, stick, flags);
    });
}

TrainingCmdListEntry ReadElement(const sqbind::Object& element) {
    TrainingCmdListEntry entry;
    entry.command = Sqrat_GetIntSlot(element, "cmdnum", 0);
    const char* text = Sqrat_GetStringSlot(element, "text");
    entry.text = text ? text : "";
    entry.stick = Sqrat_GetIntSlot(element, "stick", -1);
    entry.flags = Sqrat_GetIntSlot(element, "flags", 0);
    return entry;
}

}  // namespace

// Command 12 with stick 3 and flags 5 gives 1200000 + 4000 + 5 = 1204005; a stick of -1 adds
// nothing. Keys stay distinct while stick + 1 is within 0 to 99 and flags within 0 to 999.
int32_t TrainingCmd_ChoiceValue(int32_t command, int32_t stick, int32_t flags) {
    return command * kChoiceCommandUnit + (stick + 1) * kChoiceStickUnit + flags;
}

bool TrainingCmd_IsChoice(const TrainingCmdListEntry& entry) { return entry.command > 0; }

void TrainingCmdList_Clear() {
    g_TrainingCmdList.entries.clear();
    g_TrainingCmdList.chara = -1;
}

void TrainingCmdList_Merge(const TrainingCmdListEntry& entry) {
    auto& entries = g_TrainingCmdList.entries;
    const auto found = FindKey(entry.command, entry.stick, entry.flags);
    const bool remove = entry.text == kTrainingCmdDelete;
    if (found != entries.end()) {
        if (remove) entries.erase(found);
        else found->text = entry.text;
        return;
    }
    // The size cap stops additions only; a known key was already replaced or removed above.
    // Deleting an unknown key does nothing.
    if (remove || entries.size() >= kTrainingCmdListMax) return;
    entries.push_back(entry);
}

// The pointer leads into the vector, so a later merge or clear can invalidate it.
const TrainingCmdListEntry* TrainingCmdList_Find(int32_t command, int32_t stick, int32_t flags) {
    const auto found = FindKey(command, stick, flags);
    return found != g_TrainingCmdList.entries.end() ? &*found : nullptr;
}

const TrainingCmdListEntry* TrainingCmdList_FindByText(const char* text) {
    if (!text) return nullptr;
    for (const TrainingCmdListEntry& entry : g_TrainingCmdList.entries)
        if (entry.text == text) return &entry;
    return nullptr;
}

int32_t TrainingCmdList_ParseScript(CSquirrel* vm, const char* text, int32_t length, const char* name) {
    if (!vm) return 0;
    if (vm->LoadScriptBuffer(text, length, name)) {
        const sqbind::Object list = sqbind::RootTable(vm->GetVM()).GetSlot(kCmdListTable).GetSlot("list");
        SqArray_ForEach(list, [](int32_t, const sqbind::Object& element) {
            if (element.GetType() == OT_TABLE) TrainingCmdList_Merge(ReadElement(element));
        });
    }
    // The table is removed even after a failed script; otherwise the next script that defines no
    // list would merge this one again.
    vm->DeleteRootEntry(kCmdListTable);
    vm->RemoveScript(name);
    return 1;
}

int32_t TrainingCmdList_LoadFile(CSquirrel* vm, const char* path) {
    FileText file;
    if (!file.Load(path)) return 0;
    return TrainingCmdList_ParseScript(vm, file.Data(), int32_t(file.Size()), path);
}

void TrainingCmdList_LoadForCharacter(CSquirrel* vm, int32_t chara) {
    TrainingCmdList_Clear();
    // For a negative number the list stays empty and its chara stays -1.
    if (chara < 0) return;
    char path[256];
    std::snprintf(path, sizeof path, "%s/cmd__common.txt", kTrainingCmdFolder);
    TrainingCmdList_LoadFile(vm, path);
    if (const char* shortName = BtlCharaTbl_GetNameShort(chara)) {
        std::snprintf(path, sizeof path, "%s/cmd_%s.txt", kTrainingCmdFolder, shortName);
        TrainingCmdList_LoadFile(vm, path);
    }
    // The character is recorded even when neither script could be read.
    g_TrainingCmdList.chara = chara;
}

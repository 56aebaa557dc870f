/*
 * Moves a character's sound list from disk into the sound engine in two steps. BtlSe_LoadList
 * reads the script into a buffer of g_seLists; BtlSe_CommitList later runs it with the slot number
 * as list name, loads its sounds and empties the buffer. Each commit needs its own load: a second
 * one finds no data and, because it resets the group first, leaves the slot without a list.
 */
#include "battle/records/se_list_buffers.h"

#include <cstring>

#include "files/dx_file.h"
#include "files/file_text.h"
#include "sound/se_list_script.h"
#include "sound/sound_effect_manager.h"

namespace {
BtlSeList g_seLists[kBtlSeSlotCount];

bool ValidSlot(int32_t slot) { return slot >= 0 && slot < kBtlSeSlotCount; }
}  // namespace

std::string BtlSe_ListPath(const char* name) {
    const std::string base = std::strncmp(name, "npc", 3) == 0 ? "./data/_talk/" : "./data/";
    const std::string folder = base + name;
    if (DxFile_DirExists(folder.c_str())) return folder + "/" + name + "_se_list.txt";
    return folder + "_se_list.txt";
}

std::string BtlSe_SlotName(int32_t slot) { return std::to_string(slot); }

int32_t BtlSe_LoadList(const char* name, int32_t slot) {
    if (!ValidSlot(slot) || !name) return 0;
    BtlSeList& list = g_seLists[slot];
    // Replacing the whole entry first means an unreadable file leaves empty data here and not the
    // previous character's script. loaded becomes true in both cases.
    list = BtlSeList{BtlSe_SlotName(slot), BtlSe_ListPath(name), {}, true};
    FileText text;
    if (text.Load(list.path.c_str())) list.data.assign(text.Data(), text.Data() + text.Size());
    return 1;
}

int32_t BtlSe_CommitList(int32_t slot) {
    if (!ValidSlot(slot)) return 0;
    BtlSe_ResetGroup(slot);
    BtlSeList& list = g_seLists[slot];
    int32_t result = 0;
    // The script only names the sounds; the list loads them, so the fighter's
    // first play is heard.
    const std::string name = BtlSe_SlotName(slot);
    if (!list.data.empty()) result = SoundEffect_RunSeScript(list.data.data(), int32_t(list.data.size()), name.c_str());
    if (result) SoundEffect_GetManager().ReloadList(name.c_str());
    list = BtlSeList{};
    return result;
}

int32_t BtlSe_ReloadList(int32_t slot) {
    return SoundEffect_GetManager().ReloadList(BtlSe_SlotName(slot).c_str()) != 0 ? 1 : 0;
}

void BtlSe_ResetGroup(int32_t slot) {
    SoundEffect_ClearPending();
    SoundEffect_GetManager().RemoveList(BtlSe_SlotName(slot).c_str());
}

void BtlSe_ReleaseAllLists() {
    for (BtlSeList& list : g_seLists) list = BtlSeList{};
}

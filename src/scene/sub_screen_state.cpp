/*
 * Defines the globals the sub-screens share, with the helpers that reset or read them.
 */
#include "scene/sub_screen_state.h"

#include <utility>

#include "chara/state/battle_side_record.h"

NameEntrySlot g_NameEntrySlots[kNameEntrySlots];
DualTexture g_SceneDualTexture;
SubScreenSelectionValues SubScreenSelection;

void NameEntry_Reset() {
    for (NameEntrySlot& slot : g_NameEntrySlots) {
        // Carried across the reset, which would otherwise clear it along with the name.
        const int32_t active = slot.active;
        slot = NameEntrySlot{};
        slot.active = active;
    }
}

void DualTexture_Release(DualTexture& holder) {
    // Each handle is nulled as it is taken out, so a second call finds only null handles to pass
    // on.
    for (DxTexHandle& texture : holder.textures) DxTex_Release(std::exchange(texture, nullptr));
    holder = DualTexture{};
}

void SubScreenSelection_TitleOpened() {
    for (int32_t& value : SubScreenSelection.values)
        if (value == 3) value = 4;
}

void BtlSides_GetActiveCharacters(int32_t out[2]) {
    for (int32_t side = 0; side < 2; ++side) out[side] = g_BtlPlayerRecords[side].chara;
}

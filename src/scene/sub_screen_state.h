// Small state the shared sub-screens keep: the name-entry slots, the
// two-texture picture holder, the sub-screens' two selection values and the
// sides' active characters.
#pragma once
#include <cstdint>

#include "gfx/dx_texture.h"

// A name-entry slot: the name being typed, its letter count and the
// cursor's place in it.
constexpr int32_t kNameEntrySlots = 2;
constexpr int32_t kNameEntryLetters = 4;
struct NameEntrySlot {
    char name[kNameEntryLetters + 1] = {};
    int32_t letters = kNameEntryLetters;
    int32_t position = 0;
    int32_t active = 0;
};
extern NameEntrySlot g_NameEntrySlots[kNameEntrySlots];
// Every slot's name cleared, the cursor at its start; the active flags stay.
void NameEntry_Reset();

// A picture shown from one of two textures, with its four placement values
// and the picture's id (-1 none).
struct DualTexture {
    DxTexHandle textures[2] = {};
    int32_t values[4] = {};
    int32_t pictureId = -1;
};
extern DualTexture g_SceneDualTexture;
// Both textures released, the values 0 and the id -1.
void DualTexture_Release(DualTexture& holder);

// The sub-screens' two selection values; the title turns a value of 3 into
// 4 as it opens.
struct SubScreenSelectionValues {
    int32_t values[2] = {};
};
extern SubScreenSelectionValues SubScreenSelection;
void SubScreenSelection_TitleOpened();

// Side 0's and side 1's characters from the battle records (-1 unset).
void BtlSides_GetActiveCharacters(int32_t out[2]);

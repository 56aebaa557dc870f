// The stage's part of the battle state. The colours that scripts set: the
// stage colour (modulates the stage's composite and its objects), the
// specular colour (0 off; picks the specular effects) and the character
// tint (-1 none); the 12-byte stage block of the battle snapshot holds them,
// tint, stage colour, specular, each a big-endian 32-bit word. And the
// stage's clock: the frames its scene and objects have played, stepped in
// update passes, in a 4-byte block of its own so that a rollback puts the
// animation back with everything else.
#pragma once
#include <cstddef>
#include <cstdint>

struct BtlBgColours {
    int32_t charaTint = -1;
    uint32_t stageColour = 0xFFFFFFFFu;
    uint32_t specular = 0;
};
extern BtlBgColours g_BtlBgColours;
extern int32_t g_BtlBgClock;

// Tint -1, stage colour opaque white, specular off, the clock at 0, and the
// stage's objects loaded afresh at their start (battle set-up, on the game
// thread: their pattern pages become textures).
void BtlBg_ResetEffects();
void BtlBg_SetStageColour(uint32_t colour);
void BtlBg_SetSpecular(uint32_t colour);

constexpr size_t kBtlBgStateBytes = 12;
size_t BtlBg_SaveState(uint8_t* out, size_t room);
size_t BtlBg_LoadState(const uint8_t* in, size_t size);
size_t BtlBg_SaveClock(uint8_t* out, size_t room);
size_t BtlBg_LoadClock(const uint8_t* in, size_t size);

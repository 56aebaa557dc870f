// Per-stage lookup data that lights the characters: a specular strip and a
// blur-alpha strip (".img" pictures sampled by battle x) and the heights of
// each character from "bg/bg_chara_height.csv". Four slots: 0 the current
// stage, 1 the common background, 2 and 3 for other users (the talk engine).
// Missing files leave the defaults: no picture (alpha 0) and heights 400.
#pragma once
#include <cstdint>

constexpr int32_t kBgLookupSlotCount = 4;
constexpr int32_t kBgDefaultCharaHeight = 400;
// Heights are kept for character-table indices 0-99; a column of a higher
// index is ignored.
constexpr int32_t kBgCharaHeightCount = 100;
constexpr const char* kBgCharaHeightPath = "bg/bg_chara_height.csv";
constexpr const char* kBgSpecularStrip = "stage_specular.img";
constexpr const char* kBgBlurAlphaStrip = "stage_bokashi_alpha.img";

struct BgColour4 {
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;
};

// Every slot emptied: no pictures, heights 400, not loaded.
void BtlBg_ResetCharaHeights();
// The strips from folder (ending in '/') and the heights row of stage n into
// a slot; false for a slot above 3.
bool BtlBg_LoadLookupSlot(int32_t slot, const char* folder, int32_t n);
bool BtlBg_LoadStripSlot(int32_t slot, const char* folder);
// Whether the heights file has a row for stage n.
bool BtlBg_LoadHeightSlot(int32_t slot, int32_t n);
// Strips and heights of stage n into slot 0, the common background's into
// slot 1. Always true.
bool BtlBg_LoadStageLookups(int32_t n);
// The common background's strips and heights into slot 0; whether its
// heights row was found.
bool BtlBg_LoadMenuStage();

int32_t BtlBg_GetCharaHeight(int32_t slot, int32_t chara);
bool BtlBg_HeightsLoaded(int32_t slot);
// The specular strip at battle x: base = row 1, delta = row 0 - row 1, both
// /255 with the strip's alpha as fourth value; (alpha x 4) for both without a
// picture, zeros for a slot above 3.
void BtlBg_SampleSpecular(int32_t slot, int32_t x, BgColour4* base, BgColour4* delta);
// Row 0's first channel /255 of slot 0's blur-alpha strip at battle x; 0
// without a picture.
float BtlBg_SampleBlurAlpha(int32_t x);

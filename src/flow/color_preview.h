// The colour preview of the customize menus: one character (or both
// partners of a tag character) standing in a colour, with an alpha the
// callers raise by 32 a frame once the preview has loaded. A colour below 42
// is a preset and gives all eight part values; 42 and above name a custom
// slot (42 is slot 0), whose eight values come from the custom colour table.
#pragma once
#include <cstdint>

#include "sprite/color_record.h"

constexpr int32_t kColorPreviewAlphaStep = 32;

// The custom colours the preview reads (null: every custom value is 0).
void ColorPreview_SetCustomTable(const CustomColourTable* table);
// Nobody shown, alpha 0.
void ColorPreview_Reset();
// Restarts the preview for the character (its partners for a tag
// character) in custom slot 0's colour; alpha back to 0.
void ColorPreview_SetChara(int32_t chara);
// The colour and its eight part values; applied to the preview at once.
void ColorPreview_SetColor(int32_t colour);
// Once loaded, the alpha rises by 32 a frame up to 255; false before.
bool ColorPreview_StepAlpha();
// The character at x 986, a tag pair at x 1050 and 922 (nothing at alpha 0).
void ColorPreview_Draw();

// What the preview holds (tests and the menus' own drawing).
struct ColorPreviewState {
    int32_t chara = -1;
    int32_t tagCharas[2] = {-1, -1};
    int32_t colour = 0;
    int32_t values[kColourParts] = {};
    int32_t alpha = 0;
};
const ColorPreviewState& ColorPreview_State();

// The shoulder-button hints of the customize screens: "%L1%" and "%R1%" on
// the row of y 88, as pad marks or keys by the key-guide mode.
#pragma once
#include <cstdint>

constexpr int32_t kButtonGlyphY = 88;

// Draw the hint with its left edge at x on the layer, in white with the
// current mark texture and the default font at scale x and y percent.
void ButtonGlyph_DrawL1(int32_t x, int32_t layer, bool outline, int32_t scaleX, int32_t scaleY);
void ButtonGlyph_DrawR1(int32_t x, int32_t layer, bool outline, int32_t scaleX, int32_t scaleY);

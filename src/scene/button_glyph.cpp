/*
 * Draws the two shoulder-button hints through one helper that fixes their row, colour and texture.
 */
#include "scene/button_glyph.h"

#include "scene/sys_window.h"
#include "systext/tagged_text.h"

namespace {
void DrawHint(const char* tag, int32_t x, int32_t layer, bool outline, int32_t scaleX, int32_t scaleY) {
    // The texture is asked for at each draw, so a change of mark set shows with the next call.
    SysText_DrawTaggedScaled(x, kButtonGlyphY, tag, SysGlyph_GetTexture(), 0xFFFFFFFFu, layer, outline, scaleX, scaleY,
                             -1);
}
}  // namespace

void ButtonGlyph_DrawL1(int32_t x, int32_t layer, bool outline, int32_t scaleX, int32_t scaleY) {
    DrawHint("%L1%", x, layer, outline, scaleX, scaleY);
}

void ButtonGlyph_DrawR1(int32_t x, int32_t layer, bool outline, int32_t scaleX, int32_t scaleY) {
    DrawHint("%R1%", x, layer, outline, scaleX, scaleY);
}

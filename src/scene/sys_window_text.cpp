/*
 * Measures a tagged text at the scale held in one global channel and, for a layer of 0 or more,
 * draws it at that same scale, so the returned width matches the drawing.
 */
#include "scene/sys_window_text.h"

#include "scene/sys_window.h"
#include "systext/tagged_text.h"

SysWindowChannel g_SysWindowChannel;

namespace {
constexpr int32_t kWindowFontSlot = 0;
}

int32_t SysWin_DrawWindowText(int32_t x, int32_t y, const char* text, int32_t layer) {
    const SysWindowChannel& channel = g_SysWindowChannel;
    const int32_t width = SysText_MeasureTagged(text, channel.scaleX, channel.scaleY, kWindowFontSlot);
    if (layer >= 0)
        SysText_DrawTaggedAligned(x, y, text, SysGlyph_GetTexture(), channel.colour, layer + 1, true, channel.scaleX,
                                  channel.scaleY, kWindowFontSlot);
    return width;
}

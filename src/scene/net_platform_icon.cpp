/*
 * Turns platform and variant into an icon number, the number into a cell of the shared sheet and
 * the cell into an unscaled rectangle. The other three calls adjust at most the colour or the
 * height and pass on to the first with the default list.
 */
#include "scene/net_platform_icon.h"

#include "gfx/draw_list.h"
#include "net/platform_icon.h"
#include "scene/online_sheets.h"

namespace {
constexpr int32_t kRaise = 16;
}

void NetMenu_DrawPlatformIcon(DxDrawList* list, int32_t x, int32_t y, int32_t platform, int32_t variant,
                              uint32_t colour, int32_t layer) {
    const int32_t icon = NetPlatform_IconIndex(platform, variant);
    const DxTexHandle sheet = OnlineSheets_Get(kOnlineSheetPlatformIcons);
    if (icon < 0 || !sheet) return;
    // Icon 10 lies in column 2 of row 1, so its cell starts at u 64, v 32.
    const NetSpriteRect c = NetPlatformIcon_Cell(icon);
    DrawList_AddTexRect(list, sheet, x, y, c.w, c.h, c.u, c.v, c.w, c.h, colour, 0, layer, 1);
}

void NetMenu_DrawPlatformIconAt(int32_t x, int32_t y, int32_t platform, int32_t variant, uint32_t colour,
                                int32_t layer) {
    NetMenu_DrawPlatformIcon(nullptr, x, y, platform, variant, colour, layer);
}

void NetMenu_DrawPlatformIconAlpha(int32_t x, int32_t y, int32_t platform, int32_t variant, int32_t alpha,
                                   int32_t layer) {
    // Only the low byte counts: 128 gives 0x80FFFFFF, while 256 would wrap to 0.
    NetMenu_DrawPlatformIcon(nullptr, x, y, platform, variant, uint32_t(alpha & 0xFF) << 24 | 0xFFFFFFu, layer);
}

void NetMenu_DrawPlatformIconRaised(int32_t x, int32_t y, int32_t platform, int32_t variant, uint32_t colour,
                                    int32_t layer) {
    NetMenu_DrawPlatformIcon(nullptr, x, y - kRaise, platform, variant, colour, layer);
}

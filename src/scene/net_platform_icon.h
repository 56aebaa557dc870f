// Platform marks: the 32 x 32 icons of the online platform sheet ("new/
// network_icon01", 8 a row), one per pair of platform kind and icon type
// (net/platform_icon.h). The sheet comes through online_sheets.h; without
// it nothing is drawn.
#pragma once
#include <cstdint>

#include "scene/net_sprite_rects.h"

class DxDrawList;

constexpr int32_t kNetPlatformIconSize = 32;
constexpr int32_t kNetPlatformIconsPerRow = 8;

// Icon i's cell on the sheet.
constexpr NetSpriteRect NetPlatformIcon_Cell(int32_t icon) {
    return {kNetPlatformIconSize * (icon % kNetPlatformIconsPerRow), kNetPlatformIconSize * (icon / kNetPlatformIconsPerRow),
            kNetPlatformIconSize, kNetPlatformIconSize};
}

// The icon of (platform, variant) with its top-left at (x, y) into the list
// (null: the default list). Nothing for variant -1 or a pair outside 0-9 by
// 0-3.
void NetMenu_DrawPlatformIcon(DxDrawList* list, int32_t x, int32_t y, int32_t platform, int32_t variant,
                              uint32_t colour, int32_t layer);
// Into the default list: as it is, in white with an alpha (0-255), and 16
// pixels higher.
void NetMenu_DrawPlatformIconAt(int32_t x, int32_t y, int32_t platform, int32_t variant, uint32_t colour,
                                int32_t layer);
void NetMenu_DrawPlatformIconAlpha(int32_t x, int32_t y, int32_t platform, int32_t variant, int32_t alpha,
                                   int32_t layer);
void NetMenu_DrawPlatformIconRaised(int32_t x, int32_t y, int32_t platform, int32_t variant, uint32_t colour,
                                    int32_t layer);

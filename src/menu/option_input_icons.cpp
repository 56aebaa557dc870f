/*
 * Draws a direction cell and a button cell from one picture, finding each source rectangle by
 * arithmetic on the direction and the button bits.
 */
#include "menu/option_input_icons.h"

#include "boot/wakeup_load.h"
#include "gfx/draw_list.h"

namespace {
constexpr int32_t kIconSize = 25;
constexpr int32_t kButtonIconWidth = 64;
constexpr int32_t kButtonIconRowY = 50;
constexpr int32_t kHighestDirection = 9;
}  // namespace

void InputIcons_Draw(int32_t x, int32_t y, int32_t direction, int32_t buttonMask, uint32_t colour, int32_t layer) {
    const DxTexHandle icons = g_WakeupResources.monitor;
    if (!icons) return;
    if (direction >= 0 && direction <= kHighestDirection)
        DrawList_AddTexRect(nullptr, icons, x, y, kIconSize, kIconSize, direction * kIconSize, 0, kIconSize, kIconSize,
                            colour, 0, layer, 1);
    // Bits 0-1 choose the column and bits 2-3 the row: mask 6 (B and C) takes source x 128 and y
    // 75.
    DrawList_AddTexRect(nullptr, icons, x + kIconSize, y, kButtonIconWidth, kIconSize,
                        (buttonMask & 3) * kButtonIconWidth, ((buttonMask >> 2) & 3) * kIconSize + kButtonIconRowY,
                        kButtonIconWidth, kIconSize, colour, 0, layer, 1);
}

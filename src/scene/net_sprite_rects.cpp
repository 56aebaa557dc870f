/*
 * Builds a box of free size from nine cells: the corners are drawn unscaled while the middle row
 * and column take up the rest.
 */
#include "scene/net_sprite_rects.h"

#include <algorithm>

#include "gfx/draw_list.h"

void NetMenu_DrawNineSliceBox(int32_t y, int32_t width, int32_t height, DxTexHandle sheet,
                              const int32_t cells[kNetBoxCellCount], uint32_t colour) {
    NetSpriteRect r[kNetBoxCellCount];
    for (int32_t i = 0; i < kNetBoxCellCount; ++i) r[i] = NetSpriteRect_Get(cells[i]);
    // With cells 42-50 a width of 800 leaves 800 - 512 - 32 = 256 for the middle. A width below
    // the two ends gives a middle of 0, and the ends still draw in full, so the box is wider than
    // asked.
    const int32_t columnW[3] = {r[0].w, std::max(width - r[0].w - r[2].w, 0), r[2].w};
    const int32_t rowH[3] = {r[0].h, std::max(height - r[0].h - r[6].h, 0), r[6].h};
    int32_t top = y;
    for (int32_t row = 0; row < 3; ++row) {
        int32_t left = 0;
        for (int32_t column = 0; column < 3; ++column) {
            const NetSpriteRect& c = r[row * 3 + column];
            DrawList_AddTexRect(nullptr, sheet, left, top, columnW[column], rowH[row], c.u, c.v, c.w, c.h, colour, 0,
                                kNetNineSliceLayer, 1);
            left += columnW[column];
        }
        top += rowH[row];
    }
}

void NetMenu_DrawLogBox(int32_t y, int32_t width, int32_t height, DxTexHandle sheet, uint32_t colour) {
    int32_t cells[kNetBoxCellCount];
    for (int32_t i = 0; i < kNetBoxCellCount; ++i) cells[i] = kNetLogBoxFirstCell + i;
    NetMenu_DrawNineSliceBox(y, width, height, sheet, cells, colour);
}

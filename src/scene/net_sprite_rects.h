// The source rectangles the online screens cut their pieces from, one table
// of 191 entries shared with the talk engine's back log. An entry does not
// name its sheet: whoever draws it chooses the sheet. The sample sheets are
// painted to this table (tools/online_art), so the art and the rectangles
// change together.
//
// The entries the drawers use so far:
//   42-50    the nine-slice box: top row, middle row, bottom row, each a
//            512-wide left piece, a 32-wide middle and a 32-wide right end
//   53-55    the arrow icons
//   103-113  the list bars (two columns of 256 x 32)
//   126-133  the panel halves (two runs of four 192 x 64 cells)
//   139-142  the page dots, on and off, of the icon and the window sheet
//   179-190  the icon sprites 0-11
// The other entries belong to the screens that will use them and get their
// values with those screens and their art; until then they are empty.
//
// The nine-slice box is drawn here too, so that the back log, which lives
// below the online menus, draws its frame with the online screens' call.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "gfx/dx_texture.h"

struct NetSpriteRect {
    int32_t u = 0, v = 0, w = 0, h = 0;
};

constexpr int32_t kNetSpriteRectCount = 191;
constexpr int32_t kNetBoxCellCount = 9;
// The back log's box: entries 42-50 in row order.
constexpr int32_t kNetLogBoxFirstCell = 42;
constexpr int32_t kNetNineSliceLayer = 798;

namespace net_sprite_rects_detail {
constexpr std::array<NetSpriteRect, kNetSpriteRectCount> Build() {
    std::array<NetSpriteRect, kNetSpriteRectCount> t{};
    // The box: rows at v 97, 129 (16 high) and 145, columns at u 0, 512, 544.
    constexpr int32_t rowV[3] = {97, 129, 145}, rowH[3] = {32, 16, 32};
    constexpr int32_t columnU[3] = {0, 512, 544}, columnW[3] = {512, 32, 32};
    for (int32_t row = 0; row < 3; ++row)
        for (int32_t column = 0; column < 3; ++column)
            t[size_t(kNetLogBoxFirstCell + row * 3 + column)] = {columnU[column], rowV[row], columnW[column], rowH[row]};
    for (int32_t k = 0; k < 3; ++k) t[size_t(53 + k)] = {32 * k, 96, 32, 32};
    for (int32_t k = 0; k < 8; ++k) t[size_t(103 + k)] = {0, 32 * k, 256, 32};
    for (int32_t k = 0; k < 3; ++k) t[size_t(111 + k)] = {256, 32 * k, 256, 32};
    for (int32_t k = 0; k < 4; ++k) t[size_t(126 + k)] = t[size_t(130 + k)] = {0, 64 * k, 192, 64};
    t[139] = {64, 128, 16, 16};
    t[140] = {48, 128, 16, 16};
    t[141] = {496, 496, 16, 16};
    t[142] = {480, 496, 16, 16};
    for (int32_t k = 0; k < 8; ++k) t[size_t(179 + k)] = {32 * k, 32, 32, 32};
    for (int32_t k = 0; k < 3; ++k) t[size_t(187 + k)] = {32 * k, 64, 32, 32};
    t[190] = {0, 0, 16, 32};
    return t;
}
}  // namespace net_sprite_rects_detail

inline constexpr std::array<NetSpriteRect, kNetSpriteRectCount> kNetSpriteRects = net_sprite_rects_detail::Build();

// Entry n; an empty rectangle for n outside 0-190.
constexpr NetSpriteRect NetSpriteRect_Get(int32_t n) {
    return n >= 0 && n < kNetSpriteRectCount ? kNetSpriteRects[size_t(n)] : NetSpriteRect{};
}

// A box from its left edge at screen x 0 down from y: the nine cells are
// entries in row order (top-left, top, top-right, left, centre, right,
// bottom-left, bottom, bottom-right). The middle column stretches to width
// less the widths of cells 0 and 2, the middle row to height less the
// heights of cells 0 and 6, each at least 0; corners keep their size. All
// on layer 798 in the colour, queued also without a sheet (the caller's
// sheet is the caller's to have).
void NetMenu_DrawNineSliceBox(int32_t y, int32_t width, int32_t height, DxTexHandle sheet,
                              const int32_t cells[kNetBoxCellCount], uint32_t colour);
// The box of entries 42-50.
void NetMenu_DrawLogBox(int32_t y, int32_t width, int32_t height, DxTexHandle sheet, uint32_t colour);

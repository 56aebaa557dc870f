// Points numbers: a player's points drawn with the digit cells of the points
// font ("grpdat/System/sys_font02", through online_sheets.h), thousands
// separated, in one of five colour rows by the value, optionally after the
// points label. Without the sheet nothing is drawn.
//
// The font holds five rows 18 pixels apart; in each the digits 0-9 as 18 x
// 18 cells at u 18d, the separator at u 180 and the 36 x 18 label at u 198.
// Digits stand 9 pixels apart, so neighbours overlap by half a cell; the
// width of a number counts 9 pixels per digit and per separator.
//
// Points come from leaderboards and other players' records: a negative
// value draws as 0.
#pragma once
#include <cstdint>

#include "scene/net_sprite_rects.h"

constexpr int32_t kNetPointsCell = 18;
constexpr int32_t kNetPointsStep = 9;
constexpr int32_t kNetPointsRows = 5;
constexpr int32_t kNetPointsSeparatorU = 180;
constexpr int32_t kNetPointsLabelU = 198;
constexpr int32_t kNetPointsLabelW = 36;
// Where the digits begin after the label: the least significant digit of a
// labelled number stands at x + width + 39.
constexpr int32_t kNetPointsLabelledLast = 39;
// The room the label takes in a centred number.
constexpr int32_t kNetPointsLabelRoom = 48;
// The pieces stand this far below the y given.
constexpr int32_t kNetPointsDrop = 2;

constexpr NetSpriteRect NetPoints_DigitCell(int32_t digit, int32_t row) {
    return {kNetPointsCell * digit, kNetPointsCell * row, kNetPointsCell, kNetPointsCell};
}
constexpr NetSpriteRect NetPoints_SeparatorCell(int32_t row) {
    return {kNetPointsSeparatorU, kNetPointsCell * row, kNetPointsCell, kNetPointsCell};
}
constexpr NetSpriteRect NetPoints_LabelCell(int32_t row) {
    return {kNetPointsLabelU, kNetPointsCell * row, kNetPointsLabelW, kNetPointsCell};
}

// The colour row: below 500000 row 0, then one row more for each further
// 500000, row 4 from 2000000 on.
int32_t NetMenu_PointsTier(int32_t value);
// (n + (n - 1) / 3) x 9 for the n digits of the value (at least one).
int32_t NetMenu_PointsWidth(int32_t value);
// With `label` the label at (x, y + 2); with `digits` the digits, the last
// one at x + width + 39 after the label or at x + width - 9 without it, the
// others 9 pixels apart to its left and a separator between every three.
void NetMenu_DrawDigitNumber(int32_t x, int32_t y, int32_t value, uint32_t colour, int32_t layer, bool label,
                             bool digits);
// Label and digits centred on x.
void NetMenu_DrawPointsCentred(int32_t x, int32_t y, int32_t value, uint32_t colour, int32_t layer);
// The digits alone ending at `right`.
void NetMenu_DrawPointsRight(int32_t right, int32_t y, int32_t value, uint32_t colour, int32_t layer);

/*
 * Draws a number from its last digit backwards, stepping left and slipping in a separator after
 * each third digit while more digits follow. The width comes from the digit count alone, and the
 * aligning calls use the same width as the drawing.
 */
#include "scene/net_points_number.h"

#include <algorithm>

#include "gfx/draw_list.h"
#include "scene/online_sheets.h"

namespace {
constexpr int32_t kTierStep = 500000;
constexpr int32_t kDigitsPerGroup = 3;

// Values below ten skip the loop, so 0 counts as one digit.
int32_t DigitCount(int32_t value) {
    int32_t n = 1;
    for (; value >= 10; value /= 10) ++n;
    return n;
}

void Piece(DxTexHandle sheet, int32_t x, int32_t y, const NetSpriteRect& c, uint32_t colour, int32_t layer) {
    DrawList_AddTexRect(nullptr, sheet, x, y, c.w, c.h, c.u, c.v, c.w, c.h, colour, 0, layer, 1);
}
}  // namespace

// 1250000 / 500000 gives row 2; the clamp holds 2500000 and more on the last row.
int32_t NetMenu_PointsTier(int32_t value) { return std::clamp(value / kTierStep, 0, kNetPointsRows - 1); }

int32_t NetMenu_PointsWidth(int32_t value) {
    const int32_t n = DigitCount(std::max(value, 0));
    // For 1234567, seven digits and two separators make nine steps, 81 pixels.
    return (n + (n - 1) / kDigitsPerGroup) * kNetPointsStep;
}

void NetMenu_DrawDigitNumber(int32_t x, int32_t y, int32_t value, uint32_t colour, int32_t layer, bool label,
                             bool digits) {
    const DxTexHandle sheet = OnlineSheets_Get(kOnlineSheetPointsFont);
    if (!sheet) return;
    value = std::max(value, 0);
    const int32_t row = NetMenu_PointsTier(value);
    const int32_t width = NetMenu_PointsWidth(value);
    const int32_t top = y + kNetPointsDrop;
    if (label) Piece(sheet, x, top, NetPoints_LabelCell(row), colour, layer);
    if (!digits) return;
    const int32_t n = DigitCount(value);
    // From n - 1, so that a number of exactly three or six digits gets no separator in front.
    int32_t separators = (n - 1) / kDigitsPerGroup;
    // For 1234 at x 100 the width is 45: the last digit stands at 184 with the label, at 136
    // without.
    int32_t at = label ? x + width + kNetPointsLabelledLast : x + width - kNetPointsStep;
    for (int32_t i = 0; i < n; ++i, value /= 10) {
        Piece(sheet, at, top, NetPoints_DigitCell(value % 10, row), colour, layer);
        if ((i + 1) % kDigitsPerGroup == 0 && separators > 0) {
            at -= kNetPointsStep;
            Piece(sheet, at, top, NetPoints_SeparatorCell(row), colour, layer);
            --separators;
        }
        at -= kNetPointsStep;
    }
}

void NetMenu_DrawPointsCentred(int32_t x, int32_t y, int32_t value, uint32_t colour, int32_t layer) {
    NetMenu_DrawDigitNumber(x - (NetMenu_PointsWidth(value) + kNetPointsLabelRoom) / 2, y, value, colour, layer,
                            true, true);
}

void NetMenu_DrawPointsRight(int32_t right, int32_t y, int32_t value, uint32_t colour, int32_t layer) {
    NetMenu_DrawDigitNumber(right - NetMenu_PointsWidth(value), y, value, colour, layer, false, true);
}

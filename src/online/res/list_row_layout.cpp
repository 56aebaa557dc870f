/*
 * Turns a layout record into a row pitch and places the list rows and the cursor bar from it. The
 * centre and top getters and the shade drawer work the pitch out again on each call and keep
 * nothing between calls, so a changed record moves all three together.
 */
#include "online/res/list_row_layout.h"

#include "gfx/draw_list.h"
#include "online/res/resource_record.h"

namespace {

constexpr int32_t kShadeX = 225, kShadeWidth = 830, kShadeHeight = 56;
constexpr int32_t kShadeDrop = 104;
constexpr int32_t kShadeLayer = 106;
constexpr float kShadeShare = 0.26f;

bool KnownMode(int32_t mode) { return mode >= kNetListLayoutAdd && mode <= kNetListLayoutDivide; }

}  // namespace

int32_t NetListLayout_Combine(const NetListLayout& layout) {
    // The operands are widened to 64 bits so that a sum or product of two 32-bit sizes cannot
    // overflow; only the return narrows the result.
    const int64_t a = layout.firstSize, b = layout.secondSize;
    int64_t pitch = 0;
    switch (layout.mode) {
    case kNetListLayoutAdd: pitch = a + b; break;
    case kNetListLayoutSubtract: pitch = a - b; break;
    case kNetListLayoutMultiply: pitch = a * b; break;
    case kNetListLayoutDivide: pitch = b != 0 ? a / b : 0; break;
    default: pitch = 0; break;
    }
    return int32_t(pitch);
}

int32_t NetListLayout_Combine() { return NetListLayout_Combine(kNetListLayout); }

int32_t NetListLayout_GetRowCentre(int32_t row, const NetListLayout& layout) {
    if (!KnownMode(layout.mode)) return kNetListRowCentre0;
    return row * NetListLayout_Combine(layout) + kNetListRowCentre0;
}

int32_t NetListLayout_GetRowTop(int32_t row, const NetListLayout& layout) {
    return NetListLayout_GetRowCentre(row, layout) - NetListLayout_Combine(layout) / 2;
}

void CNetworkListMenuVisual::ResetFields() {
    x = 640;
    rowWidth = 500;
    scaleX = 1.05f;
    scaleY = 1.05f;
    alpha = 255;
}

void CNetworkListMenuVisual::DrawRowShade(int32_t row, const NetListLayout& layout) const {
    if (!g_NetMenuRes.texNetworkIcon) return;
    // At pitch 60, row 0 gives 60 + 104 = 164, and half the 56 height puts the bar's middle at
    // 192, the row's own centre. Another pitch breaks that match unless the drop changes too.
    const int32_t y = (row + 1) * NetListLayout_Combine(layout) + kShadeDrop;
    // Alpha 255 gives 66.3, cut to 66, in the top byte; the colour bytes stay 0.
    const uint32_t colour = uint32_t(int32_t(float(alpha) * kShadeShare) & 0xFF) << 24;
    DrawList_AddTexRect(nullptr, nullptr, kShadeX, y, kShadeWidth, kShadeHeight, 0, 0, 0, 0, colour, 0, kShadeLayer,
                        1);
}

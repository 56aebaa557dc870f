/*
 * Places a guide line by its alignment and, when it reaches too far left, pins it to the screen
 * edge and scrolls it by the clock. LayoutGuide measures first, because both steps depend on the
 * width.
 */
#include "scene/sys_text_layout.h"

#include <algorithm>
#include <cstdlib>

#include "scene/sys_window.h"
#include "systext/tagged_text.h"

namespace {
constexpr int32_t kLeftMargin = 32;
constexpr int32_t kRightMargin = 64;
constexpr int32_t kScreenEdge = 40;
constexpr int32_t kScrollAbove = 1200;
constexpr int32_t kScrollBase = 1176;
constexpr int32_t kHoldFrames = 120;
constexpr int32_t kCycleExtra = 240;
}  // namespace

int32_t SysText_GuideLeftEdge(int32_t x, int32_t align, int32_t width, bool* fullWidth) {
    // Any alignment other than right or centre keeps this left placement.
    int32_t left = x + kLeftMargin;
    if (align == kGuideAlignRight) left = x - width - kRightMargin;
    if (align == kGuideAlignCentre) left = x - width / 2;
    *fullWidth = left < kScreenEdge;
    return std::max(left, kScreenEdge);
}

int32_t SysText_GuideScroll(int32_t width, int32_t clock) {
    if (width <= kScrollAbove) return 0;
    // A width of 1250 overflows by 74 + 40 = 114 and cycles in 354 frames; 1400 overflows by 224
    // and cycles in 464.
    const int32_t overflow = std::abs(kScrollBase - width) + (width <= kScreenWidth ? kScreenEdge : 0);
    const int32_t cycle = overflow + kCycleExtra;
    int32_t t = clock % cycle;
    // The remainder of a negative clock is negative; this brings it back into the cycle.
    if (t < 0) t += cycle;
    // At t = 150 the text has moved 30 pixels.
    return std::clamp(t - kHoldFrames, 0, overflow);
}

bool SysText_LayoutGuide(int32_t* x, int32_t align, const char* text, int32_t clock, int32_t* width,
                         int32_t scaleX, int32_t scaleY, int32_t font) {
    const int32_t measured = SysText_MeasureTagged(text, scaleX, scaleY, font);
    if (width) *width = measured;
    bool fullWidth = false;
    *x = SysText_GuideLeftEdge(*x, align, measured, &fullWidth);
    if (fullWidth) *x -= SysText_GuideScroll(measured, clock);
    return fullWidth;
}

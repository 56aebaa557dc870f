/*
 * Checks the scroll bar, pulse and fade arithmetic and the window descriptor by calling the
 * helpers directly with plain numbers. The scroll bar and colour results are compared exactly,
 * because they come from truncated products and another rounding would move them by one. The
 * descriptor test sets fields by hand, reads the height derived from them and then clears the
 * object.
 */
#include "scene/sys_window.h"

#include <gtest/gtest.h>

namespace {

TEST(SysWinScrollBar, ThumbCoversTheVisiblePartAndSitsAtTheEndOnTheLastPage) {
    struct Case {
        int32_t first, visible, total, h, offset, length;
    };
    // Length is visible * h / total, truncated: 10 * 200 / 40 = 50, and 1 * 100 / 3 = 33 in the
    // last row.
    const Case cases[] = {
        {0, 10, 40, 200, 0, 50},
        {10, 10, 40, 200, 50, 50},
        {29, 10, 40, 200, 145, 50},   // first * h / total truncates
        {30, 10, 40, 200, 150, 50},   // reaches the end: h - length
        {31, 10, 33, 100, 70, 30},    // the end wins over first * h / total
        {0, 10, 10, 200, 0, 200},     // everything visible: the full track
        {3, 20, 10, 200, 0, 200},     // ... also when the list shrank while scrolled
        {0, 1, 3, 100, 0, 33},
    };
    for (const Case& c : cases) {
        const SysWinThumb thumb = SysWin_ScrollThumb(c.first, c.visible, c.total, c.h);
        EXPECT_EQ(thumb.offset, c.offset) << c.first << "/" << c.visible << "/" << c.total;
        EXPECT_EQ(thumb.length, c.length) << c.first << "/" << c.visible << "/" << c.total;
    }
}

TEST(SysWinScrollBar, PulseRunsOver120FramesBetween128And255) {
    EXPECT_EQ(SysWin_ScrollPulse(0), 255);     // cos(pi) + 1 = 0
    EXPECT_EQ(SysWin_ScrollPulse(60), 128);    // cos(0) + 1 = 2: 255 - 127
    EXPECT_EQ(SysWin_ScrollPulse(30), 192);    // 255 - trunc(63.5)
    EXPECT_EQ(SysWin_ScrollPulse(120), SysWin_ScrollPulse(0));
    // -60 lies one period of 120 before 60, so both give the same pulse.
    EXPECT_EQ(SysWin_ScrollPulse(-60), SysWin_ScrollPulse(60));
}

TEST(SysWinColour, FadeScalesOnlyTheAlpha) {
    EXPECT_EQ(SysWin_FadeColour(0xFF123456u, 0.5f), 0x7F123456u);
    // The factor itself is limited to 1; limiting only the product, 0x80 * 2, would give 0xFF.
    EXPECT_EQ(SysWin_FadeColour(0x80FFFFFFu, 2.0f), 0x80FFFFFFu);
    EXPECT_EQ(SysWin_FadeColour(0xFFFFFFFFu, -1.0f), 0x00FFFFFFu);
}

}  // namespace

#include "scene/sys_window_desc.h"

namespace {

TEST(SysWindowDesc, OpenHeightFollowsTheRatioAndClearResets) {
    SysWindowDesc desc;
    desc.height = 400;
    desc.openRatio = 0.5f;
    EXPECT_EQ(desc.OpenHeight(), 200);
    // A ratio above 1 is capped: 400, not 600.
    desc.openRatio = 1.5f;
    EXPECT_EQ(desc.OpenHeight(), 400);
    desc.caption = "guide";
    desc.Clear();
    EXPECT_TRUE(desc.caption.empty());
    EXPECT_EQ(desc.captionWidth, kSysWinCaptionWidth);
    EXPECT_EQ(desc.titlePicture, -1);
}

}  // namespace

// Guide text layout: alignment, the 40-pixel edge, the marquee, and the
// window and shoulder-button texts built on the drawer.
#include "systext_fixture.h"

#include "scene/button_glyph.h"
#include "scene/sys_text_layout.h"
#include "scene/sys_window.h"
#include "scene/sys_window_text.h"

namespace {
TEST(GuideLayoutTest, EdgesByAlignmentAndTheScreenEdge) {
    struct Case {
        int32_t x, align, width, left;
        bool full;
    };
    // Left alignment adds 32 to x, right alignment ends the text 64 before x, and centring halves
    // the width rounding down: 640 - 301 / 2 = 490. A right-aligned width of 1176 lands exactly on
    // 40 and is not full; 1177 would land on 39, so it is moved to 40 and is.
    const Case cases[] = {
        {100, kGuideAlignLeft, 200, 132, false},   {1280, kGuideAlignRight, 300, 916, false},
        {640, kGuideAlignCentre, 301, 490, false}, {1280, kGuideAlignRight, 1176, 40, false},
        {1280, kGuideAlignRight, 1177, 40, true},  {640, kGuideAlignCentre, 1300, 40, true},
        {0, kGuideAlignLeft, 10, 40, true},
    };
    for (const Case& c : cases) {
        // Starting from the opposite value shows that the function writes the flag in both
        // outcomes.
        bool full = !c.full;
        EXPECT_EQ(SysText_GuideLeftEdge(c.x, c.align, c.width, &full), c.left) << c.x << " " << c.align << " " << c.width;
        EXPECT_EQ(full, c.full) << c.x << " " << c.align << " " << c.width;
    }
}

TEST(GuideLayoutTest, WideTextsScrollOnceACycle) {
    struct Case {
        int32_t width, clock, scroll;
    };
    // A cycle waits 120 ticks, moves a pixel a tick, then holds for 120: width 1400 travels 224
    // pixels, so it starts over at 120 + 224 + 120 = 464. Clock -1 counts as the cycle's last
    // tick.
    const Case cases[] = {
        {1400, 0, 0},     {1400, 120, 0},   {1400, 121, 1},   {1400, 344, 224}, {1400, 463, 224},
        {1400, 464, 0},   {1400, 585, 1},   {1400, -1, 224},  {1250, 234, 114}, {1250, 300, 114},
        {1250, 354, 0},   {1200, 5000, 0},  {1281, 125, 5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SysText_GuideScroll(c.width, c.clock), c.scroll) << c.width << " at " << c.clock;
}

TEST_F(TaggedTextTest, LayoutMeasuresTheTextAndWindowTextsMeasureOrDraw) {
    int32_t x = 100, width = 0;
    EXPECT_FALSE(SysText_LayoutGuide(&x, kGuideAlignLeft, "AAAA", 999, &width, 100, 100, 0));
    EXPECT_EQ(width, 4 * kCharAdvance);
    EXPECT_EQ(x, 132);

    EXPECT_EQ(SysWin_DrawWindowText(10, 20, "AB", -1), 2 * kCharAdvance);
    EXPECT_EQ(Queued(), 0) << "a negative layer only measures";
    // The picture has to be in the folder before the skin loads, since the button texture asked
    // for below comes from it.
    folder.WritePng("grpdat/System/system_button00_steam_type1.png", 256, 256);
    ASSERT_GE(SysWinSkin_Load(), 1);
    const DxTexHandle buttons = SysGlyph_GetTexture();
    ASSERT_TRUE(buttons);
    EXPECT_EQ(SysWin_DrawWindowText(10, 20, "A%OK%", 3), kCharAdvance + 32);
    // The button is one quad and the outlined letter five.
    EXPECT_EQ(Queued(), 1 + 5) << "window texts are outlined";

    // Emptying the list makes the shoulder button the first and only command.
    DrawList_Reset(&list);
    ButtonGlyph_DrawR1(511, 4, false, 100, 100);
    ASSERT_EQ(Queued(), 1);
    ExpectSameQuad(Command(0), Expected(buttons, 511, kButtonGlyphY + 12 - 16, 44, 32, 0, 64));
    SysWinSkin_Release();
}
}  // namespace

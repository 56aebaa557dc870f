// The styled value cells on the recording device with the fixed test font:
// the style they measure and draw in (the holder's, or the default height),
// the caps they show, a character without a name, and the font state back
// at its defaults after every cell of every family.
#include "../ui/net_text_fixture.h"

#include <functional>

#include "online/rows/value_cells.h"
#include "online/ui/net_number_text.h"

namespace {

// The cells change the global font state and the unit texts, so the unit texts are reset here
// before the base class takes down the rest.
class ValueCells : public NetTextTest {
protected:
    void TearDown() override {
        NetUnit_ResetTexts();
        NetTextTest::TearDown();
    }
};

// A cell takes its style through a holder. An empty holder means the default height, a linked one
// its own style, and measuring and drawing have to agree on it, since centring uses the measured
// width.
TEST_F(ValueCells, TheHoldersStyleMeasuresAndDrawsAlike) {
    NetTextStyleRef empty;
    EXPECT_EQ(NetStyledCell_MeasureSmallCount(empty, 5), kAdvance) << "the default font's own height";
    NetTextStyle small;
    small.SetSmall();
    NetTextStyleRef holder;
    holder.Link(&small);
    const int32_t measured = NetStyledCell_MeasureSmallCount(holder, 123);
    EXPECT_LT(measured, 3 * kAdvance) << "smaller than at the default height";
    // Three digits take 3 * kAdvance at the default height. The small style must stay below that
    // but above half of it, which also rules out a width of 0.
    EXPECT_GT(measured, 3 * kAdvance / 2);
    EXPECT_EQ(NetStyledCell_MeasureSmallCount(holder, 123), measured) << "the holder's style is kept";
    NetListCell_DrawCount(holder, 200, 50, 123, 1);
    const std::vector<QueuedGlyph> glyphs = Queued();
    ASSERT_EQ(glyphs.size(), 3u);
    // The text is centred on x 200, so the first glyph starts half the measured width to the left.
    // A draw in another style than the measured one would miss this.
    EXPECT_EQ(glyphs.front().x, 200 - measured / 2);
    EXPECT_LT(glyphs.back().width, kGlyphCell) << "drawn small too";
    // The family does the same with a style of its own.
    EXPECT_EQ(NetSmallCell([](NetTextStyleRef& h) { return NetStyledCell_MeasureSmallCount(h, 123); }), measured);
}

// Every case is drawn three times: with an empty holder, with the small style and with the
// language font. The text is compared in the first two passes, the font state after each of the
// three.
TEST_F(ValueCells, CapsAndCellsLeaveTheFontStateAtItsDefaults) {
    struct Case {
        const char* what;
        std::function<void(NetTextStyleRef&)> draw;
        const char* shown;
    };
    // The rates take the whole before the part, so 4 and 1 give 25 and 0 and 1 give 0. Integers
    // below 0 show as 0, and each cell has its own cap: 999, 999,999 or 99,999,999.
    const Case cases[] = {
        {"small count", [](NetTextStyleRef& h) { NetListCell_DrawCount(h, 100, 40, 1000, 1); }, "999"},
        {"count", [](NetTextStyleRef& h) { NetListCell_DrawUnsigned(h, 100, 40, 5000000, 1); }, "999,999"},
        {"negative integer", [](NetTextStyleRef& h) { NetListCell_DrawInt(h, 300, 40, -5, 1); }, "0"},
        {"large integer", [](NetTextStyleRef& h) { NetListCell_DrawInt(h, 300, 40, 200000000, 1); }, "99,999,999"},
        {"rate", [](NetTextStyleRef& h) { NetStyledCell_DrawRateRight(h, 300, 40, 3, 1, 1); }, "33"},
        {"wide rate", [](NetTextStyleRef& h) { NetStyledCell_DrawRateRightWide(h, 300, 40, 4, 1, 1); }, "25"},
        {"list rate", [](NetTextStyleRef& h) { NetListCell_DrawRate(h, 300, 40, 0, 1, 1); }, "0"},
        {"count with unit", [](NetTextStyleRef& h) { NetStyledCell_DrawCountWithUnitRight(h, 300, 40, 12, 15, 1); },
         "12"},
        {"small count with unit", [](NetTextStyleRef& h) { NetStyledCell_DrawSmallCountWithUnit(h, 300, 40, 7, 1); },
         "7"},
        {"value with unit", [](NetTextStyleRef& h) { NetStyledCell_DrawValueWithUnitRight(h, 300, 40, 1234, 1); },
         "1,234"},
        {"fixed count", [](NetTextStyleRef& h) { NetStyledCell_DrawCountAtFixed(h, 8, 1); }, "8"},
        {"a character without a name", [](NetTextStyleRef& h) { NetStyledCell_DrawCharaName(h, 10, 10, 500, 1); },
         ""},
    };
    const auto defaultsBack = [](const char* what) {
        EXPECT_EQ(g_NetFontState.textScaleX, 100) << what;
        EXPECT_EQ(g_NetFontState.textScaleY, 100) << what;
        EXPECT_EQ(g_NetFontState.numberScaleX, 100) << what;
        EXPECT_EQ(g_NetFontState.numberScaleY, 100) << what;
        EXPECT_EQ(g_NetFontState.textFont, 0) << what;
        EXPECT_EQ(g_NetFontState.numberFont, 0) << what;
        EXPECT_EQ(g_NetFontState.textColour, kWhite) << what;
        EXPECT_FALSE(g_NetFontState.grouping) << what;
        EXPECT_FALSE(g_NetFontState.numberSystemMode) << what;
    };
    for (const Case& c : cases) {
        Forget();
        NetTextStyleRef empty;
        c.draw(empty);
        EXPECT_EQ(QueuedText(), c.shown) << c.what;
        defaultsBack(c.what);
        Forget();
        // The families hand back what the callback returns, but these draws are stored as
        // returning nothing, so the comma expression supplies a 0.
        NetSmallCell([&](NetTextStyleRef& h) { return (c.draw(h), 0); });
        EXPECT_EQ(QueuedText(), c.shown) << c.what << " (small)";
        defaultsBack(c.what);
        Forget();
        NetLangFontCell(NetLangFontCell_Font(), [&](NetTextStyleRef& h) { return (c.draw(h), 0); });
        defaultsBack(c.what);
    }
    NetTextStyleRef empty;
    // A character without a name measures 0, in line with the empty text its draw shows above.
    EXPECT_EQ(NetStyledCell_MeasureCharaName(empty, 500), 0);
}

TEST_F(ValueCells, TheLanguageFamilyPicksItsFontByTheDefaultFont) {
    struct Case {
        int32_t kind, font, intFont, wideFont;
    };
    // Kind 3 is the row that tells the integer font from the wide count font, 6 against 2. Kind 9
    // stays on font 0 for all three.
    const Case cases[] = {{0, 3, 2, 2}, {1, 3, 6, 6}, {3, 3, 6, 2}, {8, 3, 6, 6}, {9, 0, 0, 0}};
    for (const Case& c : cases) {
        // The choice depends on the kind of the font in slot 0. This writes to the shared font
        // itself, so the kind is put back to 0 after the loop, before anything is drawn.
        BMFont_Get(0)->kind = c.kind;
        EXPECT_EQ(NetLangFontCell_Font(), c.font) << c.kind;
        EXPECT_EQ(NetLangFontCell_IntFont(), c.intFont) << c.kind;
        EXPECT_EQ(NetLangFontCell_WideCountFont(), c.wideFont) << c.kind;
    }
    BMFont_Get(0)->kind = 0;
    // The font the family sets reaches the cell: font slot 3 draws.
    Forget();
    NetLangFontCell(3, [](NetTextStyleRef& h) { return NetListCell_DrawUnsigned(h, 100, 40, 5, 1); });
    ASSERT_FALSE(Queued().empty());
    EXPECT_EQ(Queued().front().slot, 3);
}

}  // namespace

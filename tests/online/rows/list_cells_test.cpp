// The board rows on the recording device with the fixed test font: where
// row N and the own row stand, a page's width and left x as its cells land
// there, pages without a layout drawing nothing, and every cell showing its
// capped value and leaving the font state as it found it.
#include "../ui/net_text_fixture.h"

#include <functional>

#include "online/res/list_row_layout.h"
#include "online/rows/list_row.h"
#include "online/ui/net_number_text.h"
#include "online/ui/net_player_text.h"

namespace {

// The fixture owns a row together with the visual and the layout cursor it works on. The tests
// begin a page on the row, draw cells, and read the queued glyphs and the cursor.
class ListCells : public NetTextTest {
protected:
    void SetUp() override {
        NetTextTest::SetUp();
        row.SetUp(&visual, &cursor);
    }
    void TearDown() override {
        // The row lets go before the base class takes down the font and the recording device, the
        // reverse of the order in SetUp.
        row.Release();
        NetUnit_ResetTexts();
        NetTextTest::TearDown();
    }
    // The leftmost and rightmost x the queued glyphs cover.
    std::pair<int32_t, int32_t> QueuedSpan() const {
        std::pair<int32_t, int32_t> span{INT32_MAX, INT32_MIN};
        for (const QueuedGlyph& glyph : Queued()) {
            span.first = std::min(span.first, glyph.x);
            span.second = std::max(span.second, glyph.x + glyph.width);
        }
        return span;
    }

    // The row is given the addresses of these two, so they are declared before it and outlive it.
    CNetworkListMenuVisual visual;
    NetLayoutCursor cursor;
    NetListRow row;
};

TEST_F(ListCells, RowsAndTheOwnRowStandAtTheirLines) {
    struct Case {
        int32_t row, middle, top, textY;
    };
    // Row N has its middle at 192 + 60 * N, so row 8 stands at 672. The top is 30 above the middle
    // and the text 9 above it. The own row does not follow the formula: 648 lies between rows 7
    // and 8.
    const Case cases[] = {{0, 192, 162, 183}, {1, 252, 222, 243}, {8, 672, 642, 663}, {kNetOwnRow, 648, 618, 639}};
    for (const Case& c : cases) {
        EXPECT_EQ(NetListLayout_GetRowMiddle(c.row), c.middle) << c.row;
        EXPECT_EQ(NetListLayout_GetRowTopOf(c.row), c.top) << c.row;
        EXPECT_EQ(NetListLayout_GetCellTop(c.row), c.top) << c.row;
        EXPECT_EQ(NetListLayout_GetTextY(c.row), c.textY) << c.row;
    }
    EXPECT_EQ(NetListLayout_GetRowHeight(), 60);
    EXPECT_EQ(NetListLayout_NameColumnWidth(), 254);
}

TEST_F(ListCells, APageRowIsCentredAndItsRankEndsAtTheRankColumn) {
    const int32_t w99999 = NetListLayout_NumberSampleWidth(99999);
    const int32_t width = w99999 + 254 + NetListLayout_NumberSampleWidth(99999999) + 204;
    // A font that measures 0 would let the sums and positions below agree without proving
    // anything.
    ASSERT_GT(w99999, 0);
    EXPECT_EQ(NetListLayout_PageWidth(0), width);
    // The page is centred on x 640, half of its width to each side.
    EXPECT_EQ(NetListLayout_PageLeft(0), 640 - width / 2);
    // The rank's digits end at the rank column's right edge, rows and the
    // own row alike, and the header's rank caption's column ends there too.
    for (const int32_t r : {0, 5, kNetOwnRow}) {
        Forget();
        ASSERT_TRUE(row.BeginPage(0, r));
        row.DrawNumberCell(12345);
        EXPECT_EQ(QueuedText(), "12345");
        const int32_t right = 640 - width / 2 + w99999;
        // The digits are right aligned: the start is the column's right edge less the width of
        // this very number, so a shorter rank starts further right.
        EXPECT_EQ(Queued().front().x, right - NetListLayout_NumberSampleWidth(12345)) << r;
        EXPECT_EQ(Queued().front().y, NetListLayout_GetTextY(r) + 0) << r;
    }
    // A rank below 0 draws nothing but keeps its column.
    Forget();
    ASSERT_TRUE(row.BeginPage(0, 2));
    row.DrawNumberCell(-1);
    EXPECT_EQ(QueuedText(), "");
    // The cursor has moved by the full rank column although no digit was drawn, so the name that
    // follows stands in line with the other rows.
    EXPECT_EQ(cursor.Right(), 640 - width / 2 + w99999);
    // Pages 1 and 2 are narrower between rank and name.
    EXPECT_EQ(NetListLayout_PageGap(1), 30);
    EXPECT_EQ(NetListLayout_PageGap(6), 100);
}

// For these kinds the page does not begin, and width and left are both 0, so a caller has to look
// at the result of BeginPage before it draws cells.
TEST_F(ListCells, PagesWithoutALayoutDrawNothing) {
    for (const int32_t kind : {7, 8, 9, -1}) {
        Forget();
        EXPECT_FALSE(row.BeginPage(kind, 0)) << kind;
        row.DrawPageHeader(kind);
        EXPECT_EQ(NetListLayout_PageWidth(kind), 0);
        EXPECT_EQ(NetListLayout_PageLeft(kind), 0);
        EXPECT_EQ(QueuedText(), "") << kind;
        // This call is not given a page kind as an argument. It takes it from the global, which is
        // why the global is set here and put back to 0 after the loop.
        g_NetRankingPageKind = kind;
        NetList_DrawRankAndNameCells(0, 3, "Name");
        EXPECT_EQ(QueuedText(), "") << kind;
    }
    g_NetRankingPageKind = 0;
}

TEST_F(ListCells, EveryCellShowsItsCapAndLeavesTheFontStateAsItWas) {
    struct Case {
        const char* what;
        std::function<void(NetListRow&)> draw;
        const char* shown;
    };
    // Times count 60 frames to the second: 3630 frames are one minute and 30 frames, and 30 of 60
    // is 50 hundredths. The limit is 100 minutes, 360000 frames; beyond it, and for 0 frames, the
    // highest time is shown. The record cell takes the whole first, so 1 of 3 is 33.
    const Case cases[] = {
        {"count over 999", [](NetListRow& r) { r.DrawCountCell(1000); }, "999"},
        {"small number", [](NetListRow& r) { r.DrawSmallNumberCell(42); }, "42"},
        {"score over 999999", [](NetListRow& r) { r.DrawScoreCell(5000000); }, "999,999"},
        {"difference", [](NetListRow& r) { r.DrawDifferenceCell(1500, 250); }, "1,250"},
        {"difference below 0", [](NetListRow& r) { r.DrawDifferenceCell(3, 10); }, "0"},
        {"big number", [](NetListRow& r) { r.DrawBigNumberCell(123456789012345); }, "99,999,999,999"},
        {"negative big number", [](NetListRow& r) { r.DrawBigNumberCell(-5); }, "0"},
        {"time of 0 frames", [](NetListRow& r) { r.DrawTimeCell(0); }, "99:59:99"},
        {"time past 100 minutes", [](NetListRow& r) { r.DrawTimeCell(360001); }, "99:59:99"},
        {"time", [](NetListRow& r) { r.DrawTimeCell(3630); }, "01:00:50"},
        {"record", [](NetListRow& r) { r.DrawRecordCell(3, 1); }, "33"},
        {"date", [](NetListRow& r) { r.DrawDateCell(2026, 12, 19, 23, 5); }, "2026/12/1923:05"},
        {"rank", [](NetListRow& r) { r.DrawNumberCell(7); }, "7"},
    };
    // Colours, edges and grouping are compared with this copy, while scales and fonts are held to
    // their plain values of 100 and 0.
    const NetFontState before = g_NetFontState;
    for (const Case& c : cases) {
        Forget();
        // Beginning the page anew puts the cursor back, so no cell depends on the widths of the
        // cases before it.
        ASSERT_TRUE(row.BeginPage(1, 3));
        c.draw(row);
        EXPECT_EQ(QueuedText(), c.shown) << c.what;
        const NetFontState& after = g_NetFontState;
        EXPECT_EQ(after.textColour, before.textColour) << c.what;
        EXPECT_EQ(after.numberColour, before.numberColour) << c.what;
        EXPECT_EQ(after.textScaleX, 100) << c.what;
        EXPECT_EQ(after.textScaleY, 100) << c.what;
        EXPECT_EQ(after.numberScaleX, 100) << c.what;
        EXPECT_EQ(after.numberScaleY, 100) << c.what;
        EXPECT_EQ(after.textFont, 0) << c.what;
        EXPECT_EQ(after.numberFont, 0) << c.what;
        EXPECT_EQ(after.grouping, before.grouping) << c.what;
        EXPECT_EQ(after.textEdge, before.textEdge) << c.what;
        EXPECT_EQ(after.numberEdge, before.numberEdge) << c.what;
        EXPECT_EQ(g_NetUnitTexts.currentUnit, kNetPercentUnit) << c.what;
        // The list's yellow, on the list number font.
        for (const QueuedGlyph& glyph : Queued()) {
            EXPECT_EQ(glyph.colour, kNetListDigitsColour) << c.what;
            EXPECT_EQ(glyph.slot, 4) << c.what;
        }
    }
}

TEST_F(ListCells, NameCellsNameTheirCardSlotsAndSqueezeLongIds) {
    // The slot is 17 plus the row, plus 51 for the second card: row 8 gives 17 + 8 + 51 = 76. Row
    // 220 with the second card would be 288, one past the last slot, and gives -1.
    EXPECT_EQ(NetListRow_CardSlot(0, 0), 17);
    EXPECT_EQ(NetListRow_CardSlot(8, 1), 76);
    EXPECT_EQ(NetListRow_CardSlot(kNetOwnRow, 1), 119);
    EXPECT_EQ(NetListRow_CardSlot(230, 0), 247);
    EXPECT_EQ(NetListRow_CardSlot(220, 1), -1) << "past the 288 card slots";

    NetMenu_SetPersonaLookup([](uint64_t id) -> std::string {
        return id == 1 ? "Short" : "AVeryLongDisplayName";
    });
    NetPlayerRef player;
    player.present = true;
    player.platformKind = 0;
    player.platformType = 0;
    const NetMemberSlotParam colour;
    // The sample at the cell's 18 pixels.
    NetFont_SetDrawSize(18);
    const int32_t sample = NetListLayout_MeasureNameSample();
    const int32_t shortId = NetFont_MeasureText("Short");
    NetFont_SetScale(100, 100);
    for (const uint64_t id : {uint64_t(1), uint64_t(2)}) {
        Forget();
        player.idRef.present = true;
        player.idRef.accountId = id;
        ASSERT_TRUE(row.BeginPage(0, 1));
        row.DrawNumberCell(1);
        row.AdvanceGap();
        // The rank had to be drawn to move the cursor to the name column. Its glyphs are dropped
        // here so that the span below covers the name alone.
        Forget();
        row.DrawNameCell(0, 0, colour, false, &player, true, true);
        const auto span = QueuedSpan();
        const int32_t shown = span.second - span.first;
        if (id == 1) EXPECT_GE(shown, shortId - 4) << "a short id keeps its width";
        else EXPECT_LE(shown, sample) << "a long id is squeezed to the sample";
        // The lower bound keeps the squeeze from going too far: a long id has to fill at least
        // nine tenths of the sample's width.
        if (id != 1) EXPECT_GE(shown, sample * 9 / 10);
        EXPECT_EQ(g_NetFontState.textScaleX, 100);
    }
    NetMenu_SetPersonaLookup(nullptr);
}

}  // namespace

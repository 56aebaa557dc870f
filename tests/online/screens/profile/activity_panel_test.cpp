// The activity sheet on the recording device: which rows are painted and
// with which labels and values, the window copied from the scrolled sheet,
// one painting per opening, and a player without battles or without a log.
#include "../../ui/net_text_fixture.h"

#include <memory>
#include <string>

#include "net/net_battle_log.h"
#include "online/screens/profile/activity_panel.h"
#include "support/queued_pieces.h"

namespace {

class ActivityPanelTest : public NetTextTest {
protected:
    void SetUp() override {
        NetTextTest::SetUp();
        DrawList_InitDefault();
        NetBattleActivity_Clear(table);
        sources.table = &table;
        sources.marks[0] = "W";
        sources.marks[1] = "L";
        // One battle, lost, on 2024/5/6 12:34 (21:34 in the tests' zone).
        const uint16_t date[] = {2024, 5, 6, 12, 34};
        for (int32_t r = 0; r < 5; ++r) log->rows[r].values[0] = date[r];
        log->rows[kNetLogRowResult].values[0] = 1;
    }
    void TearDown() override {
        panel.Release();
        DrawList_FreeDefault();
        NetTextTest::TearDown();
    }
    void SetRow(int32_t row, const char* label, const char* templ = "", const char* alt = "") {
        NetBattleActivity_Set(table, row, label, templ, alt, 0);
    }
    // The characters queued into the test list, and the list emptied.
    std::string Painted() {
        panel.PaintRows(&texts);
        const std::string text = QueuedText();
        Forget();
        return text;
    }

    std::unique_ptr<NetBattleLog> log = std::make_unique<NetBattleLog>();
    NetBattleActivityTable table{};
    NetActivityTextSource sources;
    int32_t mode = 0;
    NetActivityPanel panel;
};

TEST_F(ActivityPanelTest, RowsArePaintedUpToTheFirstEmptyOne) {
    SetRow(0, "A");
    SetRow(1, "B");
    SetRow(2, "C", "", "c");
    SetRow(3, "D", "%NUM%x");
    SetRow(5, "F", "%NUM%y");
    log->rows[15].total = 1234;
    panel.Open(log.get(), &mode, sources);
    // Row 1's character (id 0 of a test without a character table) has no name.
    EXPECT_EQ(Painted(), "A2024/5/6 21:34BCLD1,234x");
}

TEST_F(ActivityPanelTest, ModeTwoGivesTheMarksRowItsSecondLabel) {
    for (int32_t row = 0; row < 3; ++row) SetRow(row, "", "", "");
    SetRow(2, "first", "", "second");
    mode = NetActivityPanel::kAltLabelMode;
    panel.Open(log.get(), &mode, sources);
    EXPECT_EQ(Painted(), "2024/5/6 21:34secondL");
    mode = 1;
    EXPECT_EQ(Painted(), "2024/5/6 21:34firstL");
    panel.Open(log.get(), nullptr, sources);
    EXPECT_EQ(Painted(), "2024/5/6 21:34firstL");
}

TEST_F(ActivityPanelTest, ValuesEndAtTheRightEdgeAndTheMarksSitHigher) {
    SetRow(0, "");
    SetRow(1, "");
    SetRow(2, "");
    SetRow(3, "", "%NUM%");
    log->rows[15].total = 7;
    panel.Open(log.get(), &mode, sources);
    panel.PaintRows(&texts);
    std::vector<QueuedGlyph> glyphs;
    for (const QueuedGlyph& glyph : Queued())
        if (glyph.c == 'L' || glyph.c == '7') glyphs.push_back(glyph);
    ASSERT_EQ(glyphs.size(), 2u);  // "L" of row 2, "7" of row 3
    EXPECT_EQ(glyphs[0].c, 'L');
    EXPECT_EQ(glyphs[1].c, '7');
    EXPECT_LT(glyphs[0].y, glyphs[1].y - NetActivityPanel::kRowPitch + 1);
    for (const QueuedGlyph& glyph : glyphs) {
        EXPECT_LE(glyph.x + glyph.width, 595);
        EXPECT_GT(glyph.x + glyph.width, 595 - kAdvance);
    }
}

// The marks of the last results, newest first, each in its result's
// colour, together ending at the values' edge; a result kind without a mark
// leaves no gap.
TEST_F(ActivityPanelTest, EachResultMarkShowsInTheColourOfItsResult) {
    sources.marks[2] = "-";
    for (int32_t row = 0; row < 3; ++row) SetRow(row, "");
    // Places 1-3 older than the lost battle of place 0: won, no result, a
    // kind of no result mark, won.
    const uint16_t kinds[] = {0, 2, 7, 0};
    for (int32_t place = 1; place <= 4; ++place) {
        log->rows[0].values[place] = 2024;
        log->rows[kNetLogRowResult].values[place] = kinds[place - 1];
    }
    panel.Open(log.get(), &mode, sources);
    panel.PaintRows(&texts);
    std::vector<QueuedGlyph> marks;
    for (const QueuedGlyph& glyph : Queued())
        if (glyph.c == 'W' || glyph.c == 'L' || glyph.c == '-') marks.push_back(glyph);
    ASSERT_EQ(marks.size(), 4u);
    const struct {
        char c;
        uint32_t colour;
    } expected[] = {{'L', 0xFFFF7070u}, {'W', 0xFFFFC840u}, {'-', 0xFFA0A0A0u}, {'W', 0xFFFFC840u}};
    for (size_t i = 0; i < marks.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(marks[i].c, expected[i].c);
        EXPECT_EQ(marks[i].colour, expected[i].colour);
        EXPECT_EQ(marks[i].y, marks[0].y);
        // The test font's glyphs all advance alike: one step apart, no gap.
        if (i > 0) EXPECT_EQ(marks[i].x - marks[i - 1].x, marks[1].x - marks[0].x);
    }
    EXPECT_LE(marks.back().x + marks.back().width, 595);
    EXPECT_GT(marks.back().x + marks.back().width, 595 - kAdvance);
    // The colours stay with the marks: the style's colour is back after them.
    EXPECT_EQ(g_NetFontState.numberColour, 0xFFFFFFFFu);
}

TEST_F(ActivityPanelTest, TheWindowCopiesTheScrolledSheetAndPaintsOnce) {
    SetRow(0, "A");
    panel.Open(log.get(), &mode, sources);
    EXPECT_FALSE(panel.Painted());
    panel.Draw(40, 150, 0, 30);
    EXPECT_TRUE(panel.Painted());
    std::vector<QueuedPiece> copies;
    for (const QueuedPiece& piece : QueuedPieces())
        if (piece.texture && piece.layer == 30 && piece.w == NetActivityPanel::kWindowWidth) copies.push_back(piece);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0].Where(), (QueuedPiece::Place{40, 150, 600, 430, 0, -10, 600, 430}));
}

TEST_F(ActivityPanelTest, NoBattlesOrNoLogShowNoSheet) {
    SetRow(0, "A");
    log->rows[kNetLogRowDate].values[0] = 0;
    panel.Open(log.get(), &mode, sources);
    EXPECT_TRUE(panel.HasNoData());
    panel.Draw(40, 150, 0, 30);
    EXPECT_FALSE(panel.Painted());
    for (const QueuedPiece& piece : QueuedPieces()) EXPECT_EQ(piece.texture, nullptr);
    DrawList_Reset(nullptr);
    panel.Open(nullptr, &mode, sources);
    EXPECT_FALSE(panel.HasNoData());
    panel.Draw(40, 150, 0, 30);
    EXPECT_TRUE(QueuedPieces().empty());
    EXPECT_FALSE(panel.Painted());
}

}  // namespace

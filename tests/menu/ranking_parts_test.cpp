// The ranking display's parts without a window: the picture font's
// layouts, the boards' values and grids, the usage and matchup lists, and
// the display's paging and cover.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "battle/records/chara_table.h"
#include "menu/ranking/rank_font.h"
#include "menu/ranking/rank_lists.h"
#include "menu/ranking/ranking_boards.h"
#include "menu/ranking/ranking_scene.h"
#include "replay/save/save_records.h"

namespace {

// What a glyph shows: its grid character, or its strip cell as a digit, '.',
// '%' or 'W' for the word after a win count.
char GlyphChar(const RankGlyph& g) {
    // Strip cells are 24 px wide, so sx 72 is the digit 3. The three symbols have to be tested
    // first, since 264 / 24 would give 11, which is no digit.
    if (g.sy == kRankStripY) {
        if (g.sx == 312) return 'W';
        if (g.sx == 288) return '%';
        if (g.sx == 264) return '.';
        return char('0' + g.sx / 24);
    }
    // The grid has ten 48 by 40 cells to a row and starts at character 32. A glyph at sx 144, sy
    // 40 is 32 + 10 + 3 = 45, a minus sign.
    return char(32 + g.sy / 40 * 10 + g.sx / 48);
}

// The glyphs read from left to right.
std::string Shown(RankGlyphs glyphs) {
    // Layouts need not emit glyphs in reading order. The vector is a copy, so sorting it leaves
    // the caller's alone, and glyphs at the same x keep their order.
    std::stable_sort(glyphs.begin(), glyphs.end(), [](const RankGlyph& a, const RankGlyph& b) { return a.x < b.x; });
    std::string text;
    for (const RankGlyph& g : glyphs) text += GlyphChar(g);
    return text;
}

TEST(RankFont, LayoutsShowTheirTexts) {
    // Matchups and deviations are in tenths: 55 shows 5.5, while 50 drops its decimal and -1 shows
    // dashes. A share of 1234 is 12.34%. Times pack minutes, seconds and a last part into bits 16,
    // 8 and 0; minutes stop at 99 and a zero time shows dashes. A score too long for its 14 places
    // keeps its leading digits.
    const struct {
        const char* what;
        RankGlyphs glyphs;
        std::string shown;
    } cases[] = {
        {"score 0", RankFont_LayoutScore14(0, 0, 0), "00000000000000"},
        {"score past 14 digits", RankFont_LayoutScore14(0, 0, 123456789012345678ull), "12345678901234"},
        {"matchup 55", RankFont_LayoutMatchup(100, 0, 55), "5.5"},
        {"matchup 50", RankFont_LayoutMatchup(100, 0, 50), "5"},
        {"matchup 100", RankFont_LayoutMatchup(100, 0, 100), "10"},
        {"matchup -1", RankFont_LayoutMatchup(100, 0, -1), "--"},
        {"deviation 15", RankFont_LayoutDeviation(0, 0, 15), "(+1.5)"},
        {"deviation -15", RankFont_LayoutDeviation(0, 0, -15), "(-1.5)"},
        {"deviation -5", RankFont_LayoutDeviation(0, 0, -5), "(-0.5)"},
        {"deviation 0", RankFont_LayoutDeviation(0, 0, 0), "(+0.0)"},
        {"time 0", RankFont_LayoutTime(0, 0, 0), "--'--\"--"},
        {"time 120 minutes", RankFont_LayoutTime(0, 0, 120u << 16 | 5u << 8 | 7u), "99'05\"07"},
        {"tenths", RankFont_LayoutTenths(100, 0, 50), "5.0"},
        {"share", RankFont_LayoutShare(0, 0, 1234), "12.34%"},
        {"big number", RankFont_LayoutBigNumber(500, 0, 99999999900ull), "99999999900"},
    };
    for (const auto& c : cases) EXPECT_EQ(Shown(c.glyphs), c.shown) << c.what;
}

TEST(RankFont, PlacesGlyphsWhereTheBoardsExpectThem) {
    // Ranks count from 0, so 9 is tenth place: two digits and a suffix picture.
    const RankGlyphs tenth = RankFont_LayoutRank(100, 50, 9);
    ASSERT_EQ(tenth.size(), 3u);
    EXPECT_EQ(tenth[1].x - tenth[0].x, 26);
    EXPECT_EQ(tenth[2].x - tenth[1].x, 38);
    // The fourth suffix picture; the remainder picks its column in the ten-wide grid.
    EXPECT_EQ(tenth[2].sx, (kRankSuffixFirst + 3 - 32) % 10 * 48);
    // Ranks 0 to 9 have a layout; the values just outside give no glyphs.
    EXPECT_TRUE(RankFont_LayoutRank(100, 50, 10).empty());
    EXPECT_TRUE(RankFont_LayoutRank(100, 50, -1).empty());
    EXPECT_EQ(RankFont_LayoutMatchup(100, 0, 55)[0].x, 78);
    // A single digit starts 12 px further right than one with a decimal.
    EXPECT_EQ(RankFont_LayoutMatchup(100, 0, 50)[0].x, 90);
    // A padded win count draws no blanks but keeps their room: 5 is the
    // eighth character, then the word.
    const RankGlyphs wins = RankFont_LayoutWins(0, 0, 5);
    ASSERT_EQ(wins.size(), 2u);
    // Characters are 22 px apart, so seven blanks put the 5 at 154 and the word follows at 8 * 22
    // = 176.
    EXPECT_EQ(wins[0].x, 7 * 22);
    EXPECT_EQ(wins[1].x, 176);
    // The big number ends 22 px left of x.
    EXPECT_EQ(RankFont_LayoutBigNumber(500, 0, 7).back().x, 478);
}

TEST(RankingBoards, ValuesGridsAndRowEntrance) {
    // Packed like the time layout: 33 minutes, 20 seconds and 21.
    EXPECT_EQ(RankingTimeAttack_Value(0), 33u << 16 | 20u << 8 | 21u);
    EXPECT_EQ(RankingTimeAttack_Value(9), 78u << 16 | 20u << 8 | 36u);
    EXPECT_EQ(RankingScoreAttack_Value(0), 99999999900ull);
    EXPECT_EQ(RankingScoreAttack_Value(9), 54999999945ull);
    // The grid shrinks as characters are added: 773 by 550 for one, 150 by 27 for twenty.
    const DiagramGrid one = RankingDiagram_Grid(1), twenty = RankingDiagram_Grid(20);
    EXPECT_EQ(one.f, 257);
    EXPECT_EQ(one.w, 773);
    EXPECT_EQ(one.h, 550);
    EXPECT_EQ(twenty.f, 44);
    EXPECT_EQ(twenty.w, 150);
    EXPECT_EQ(twenty.h, 27);
    // Row 9 is hidden up to frame 36, fades in from 37 and is fully shown at 61.
    EXPECT_EQ(RankingRow_Alpha(36, 9), 0.0f);
    EXPECT_GT(RankingRow_Alpha(37, 9), 0.0f);
    EXPECT_LT(RankingRow_Alpha(60, 9), 1.0f);
    EXPECT_EQ(RankingRow_Alpha(61, 9), 1.0f);
    // A name that uses eight letters is read without relying on a zero after them. In the short
    // one the unset bytes are zero, and the name ends there.
    const char full[kRankNameBytes] = {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H'};
    EXPECT_EQ(RankEntry_Name(full), "ABCDEFGH");
    const char shortName[kRankNameBytes] = {'Z', 'E', 'V'};
    EXPECT_EQ(RankEntry_Name(shortName), "ZEV");
}

// Three listed characters with the statistics at their start values.
class RankingLists : public ::testing::Test {
protected:
    // The lists read global tables, so both the saves and the character table are cleared before
    // three entries are added.
    void SetUp() override {
        SaveDataFiles_Reset();
        BtlCharaTbl_Reset();
        for (const char* name : {"kesra", "ombrel", "third"}) {
            BtlCharaEntry entry;
            entry.live = 1;
            // Taken before the push, so the size is this entry's own position: 0, 1, 2.
            entry.index = int32_t(g_BtlCharaTable.entries.size());
            entry.nameShort = name;
            g_BtlCharaTable.entries.push_back(entry);
        }
    }
    void TearDown() override { BtlCharaTbl_Reset(); }
};

TEST_F(RankingLists, StartValuesListEveryCharacterInOrderAndEven) {
    CListCharaUsage usage;
    // With no usage recorded all shares are equal, and the ties keep the table's order.
    ASSERT_EQ(usage.Build(), 3);
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(usage.entries[size_t(i)].chara, i);
        EXPECT_EQ(usage.entries[size_t(i)].share, 0);
        // The reverse lookup, from character to row; a character not in the list has -1.
        EXPECT_EQ(usage.rowOfCharacter[size_t(i)], i);
    }
    EXPECT_EQ(usage.rowOfCharacter[3], -1);

    CListDiagramRank chart;
    ASSERT_EQ(chart.Build(), 3);
    for (int32_t i = 0; i < 3; ++i) {
        const DiagramRow& row = chart.rows[size_t(i)];
        EXPECT_EQ(row.chara, i);
        // Each character has two opponents, at an even 50 each.
        EXPECT_EQ(row.total, 50 * 2);
        EXPECT_EQ(row.slots[i].chara, -1) << "no slot against itself";
        // Slots from kRankListCharas up hold no opponent.
        for (int32_t k = kRankListCharas; k < kRankCharaPictures; ++k) EXPECT_EQ(row.slots[k].chara, -1);
    }
}

TEST(RankingDisplay, PagesWrapAndTheCoverFadesFromBlack) {
    CRankingScene display;
    // Requests are set as flags and acted on by the next Update.
    display.requests = kRankingRestart;
    display.Update();
    EXPECT_EQ(display.page, 0);
    // A fade of 0.95 gives 242.25, cut to 242, so the first update already lightens the black by
    // about a twentieth.
    EXPECT_EQ(int32_t(display.fade * 255.0f), 242);
    display.requests = kRankingPrevious;
    display.Update();
    // Back from page 0 lands on 7 and forward returns to 0, so the pages wrap both ways.
    EXPECT_EQ(display.page, 7);
    EXPECT_EQ(display.Board(7).active, 1);
    // The new page's board is started and run within the same update that turned to it.
    EXPECT_EQ(display.Board(7).frameCounter, 1);
    display.requests = kRankingNext;
    display.Update();
    EXPECT_EQ(display.page, 0);
    // More updates than the fade needs, so it must stop at exactly 0 and not go below.
    for (int32_t frame = 0; frame < 20; ++frame) display.Update();
    EXPECT_EQ(display.fade, 0.0f);
    EXPECT_EQ(display.fadeDirection, 0);
    // Character numbers outside the picture list have no pictures.
    for (int32_t n = 0; n < kRankCharaPictures; ++n) display.charaPictures.push_back(std::make_unique<CRankCharaResource>());
    // 63 is the last number with pictures and 64 the first without.
    EXPECT_NE(display.Pictures(63), nullptr);
    EXPECT_EQ(display.Pictures(64), nullptr);
    EXPECT_EQ(display.Pictures(70), nullptr);
    EXPECT_EQ(display.Pictures(-1), nullptr);
}

}  // namespace

// The menu-info text source over small tables: which file row and cell each
// kind reads for a menu row and an entry, what lies outside a kind's table,
// and how a row's description is picked past comments.
#include "online_screens_fixture.h"

#include "online/screens/menu_info_text.h"

namespace {

const char* Text(int32_t kind, int32_t row, int32_t entry) {
    NetMenuInfoText source;
    source.SetKind(kind);
    return source.Get(row, entry);
}

TEST_F(OnlineScreensTest, EachKindReadsItsTablesCellForARowAndAnEntry) {
    LoadRecord();
    const struct {
        int32_t kind, row, entry;
        const char* expected;
    } cases[] = {
        // The top menu: one text a row, rows 5 and 6 swapped, the entry not
        // read; only rows 0-7, though the file has a row 8.
        {0, 0, 0, "R0"}, {0, 5, 0, "R6"}, {0, 6, 0, "R5"}, {0, 7, 40, "R7"}, {0, 8, 0, ""}, {0, -1, 0, ""},
        // Rank-match settings: row 0 reads block 1, which keeps four cells;
        // row 7 reads block 7, which no accessor lists and keeps all 32.
        {1, 0, 3, "T1_3"}, {1, 0, 4, ""}, {1, 1, 2, "T8_2"}, {1, 7, 31, "T7_31"}, {1, 8, 0, ""},
        // Entries 32 and up (and below 0) read nothing past the block.
        {1, 7, 32, ""}, {1, 7, -1, ""},
        // The search modes: one text a row over rows 0-31.
        {2, 31, 0, "T31_0"}, {2, 1, 5, "T1_0"}, {2, 32, 0, ""},
        // The player-match menu: rows 0-2 only.
        {3, 2, 0, "T2_0"}, {3, 3, 0, ""},
        // Room search: row 4 reads block 9 (32 cells), row 9 block 4 (six).
        {4, 4, 20, "T9_20"}, {4, 9, 5, "T4_5"}, {4, 9, 6, ""}, {4, 10, 0, ""},
        // Room creation: row 13 reads block 18, row 0 block 4.
        {5, 13, 31, "T18_31"}, {5, 13, 32, ""}, {5, 0, 2, "T4_2"}, {5, 16, 0, ""},
        // No such kind: the empty text, not a missing one.
        {6, 0, 0, ""}, {-1, 0, 0, ""},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(Text(c.kind, c.row, c.entry), c.expected) << "kind " << c.kind << ", row " << c.row << ", entry " << c.entry;
}

TEST_F(OnlineScreensTest, ADescriptionSkipsACommentedFirstEntryAndNeverShowsAComment) {
    LoadRecord({
        {"root_menu_info", "R0\r\n/\r\n//no help\r\n"},
        // Block 18 (room creation row 13) and block 7 (rank-match row 7).
        {"player_match_create_menu_info", ScreensTable({{18, "//Time,first,second,//hidden,/"}})},
        {"rank_match_setting_menu_info", ScreensTable({{7, ",A,B"}})},
    });
    const struct {
        int32_t kind, row, variant;
        const char* expected;  // null: no text
        bool hasText;
    } cases[] = {
        // A plain first entry is the description whatever the value.
        {5, 1, 0, "T13_0", true}, {5, 1, 2, "T13_0", true},
        // A commented one: the entry after it that belongs to the value.
        {5, 13, 0, "first", false}, {5, 13, 1, "second", false},
        {5, 13, 2, nullptr, false}, {5, 13, 3, "/", false},
        // Past the block: the empty text, never a cell beyond it.
        {5, 13, 31, "", false}, {5, 13, 0x7fffffff, "", false}, {5, 13, -1, nullptr, false},
        // An empty first entry.
        {1, 7, 0, "A", false}, {1, 7, 1, "B", false},
        // A single slash is a text; a comment row of the top menu shows nothing.
        {0, 1, 0, "/", true}, {0, 2, 5, nullptr, false}, {0, 3, 0, "", false},
        {7, 0, 0, "", false},
    };
    for (const auto& c : cases) {
        NetMenuInfoText source;
        source.SetKind(c.kind);
        const char* line = source.GetLine(c.row, c.variant);
        if (!c.expected)
            EXPECT_EQ(line, nullptr) << "kind " << c.kind << ", row " << c.row << ", variant " << c.variant;
        else
            EXPECT_STREQ(line, c.expected) << "kind " << c.kind << ", row " << c.row << ", variant " << c.variant;
        EXPECT_EQ(source.HasText(c.row), c.hasText) << "kind " << c.kind << ", row " << c.row;
    }
    EXPECT_TRUE(NetMenuInfo_IsComment("//"));
    EXPECT_FALSE(NetMenuInfo_IsComment("/"));
    EXPECT_FALSE(NetMenuInfo_IsComment(nullptr));
}

// Released tables leave every kind empty, not a dangling cell.
TEST_F(OnlineScreensTest, ReleasedTablesReadEmpty) {
    LoadRecord();
    g_NetMenuRes.Release(kNetReleaseAll);
    NetMenuInfo_ClearAll();
    for (int32_t kind = 0; kind < kNetInfoKindCount; ++kind) EXPECT_STREQ(Text(kind, 0, 0), "") << "kind " << kind;
}

}  // namespace

// The menu-info tables' accessors on the fixture's tables (every file row 0-31
// full of cells "T<row>_<cell>"): a kind reads the file row its table maps
// it to, up to the cells that row keeps, and everything else is "".
#include "online_res_fixture.h"

namespace {

TEST_F(OnlineResTest, MenuInfoKindsReadTheirFileRowsUpToTheCellsTheRowsKeep) {
    BuildFixture(OnlineResFixtureFiles());
    LoadNow({kNetStepCsvTables});
    const auto create = PlayerMatchCreateMenuInfo_GetText;
    const auto search = PlayerMatchSearchMenuInfo_GetText;
    const auto setting = RankMatchSettingMenuInfo_GetText;
    const struct {
        const char* (*text)(int32_t, int32_t);
        int32_t kind, index;
        const char* expected;
    } cases[] = {
        // Kind 5 is file row 6, which keeps six cells; row 5 has no kind.
        {create, 5, 0, "T6_0"}, {create, 5, 5, "T6_5"}, {create, 5, 6, ""},
        {create, 4, 2, "T4_2"}, {create, 0, 1, "T0_1"}, {create, 0, 2, ""},
        // Kind 6 is file row 7, which keeps eleven cells (0-10).
        {create, 6, 10, "T7_10"}, {create, 6, 11, ""}, {create, 15, 9, "T16_9"},
        {create, 16, 0, ""}, {create, -1, 0, ""},
        // An index past the 32 cells of a row reads nothing beyond it.
        {create, 5, 40, ""}, {create, 5, -1, ""}, {search, 6, 32, ""},
        // Kind 9 is file row 10; row 9 has no kind.
        {search, 9, 0, "T10_0"}, {search, 9, 4, "T10_4"}, {search, 9, 5, ""}, {search, 8, 4, "T8_4"},
        {search, 10, 0, ""},
        // Kind 7 is file row 8; row 7 has no kind.
        {setting, 7, 2, "T8_2"}, {setting, 6, 2, "T6_2"}, {setting, 6, 3, ""}, {setting, 8, 0, ""},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(c.text(c.kind, c.index), c.expected) << "kind " << c.kind << ", index " << c.index;

    for (int32_t entry = 0; entry < 9; ++entry)
        EXPECT_EQ(std::string(BattleTable_GetText(entry)), "T" + std::to_string(entry) + "_0");
    EXPECT_STREQ(BattleTable_GetText(9), "");
    EXPECT_STREQ(NetMenuInfo_GetText(kNetPlayerMatchRootMenuInfo, 2, 0), "T2_0");
    EXPECT_STREQ(NetMenuInfo_GetText(kNetRankMatchSearchModeInfo, 3, 0), "");

    // Rows no kind names are kept whole, for the screens that read a group
    // by its file row.
    EXPECT_STREQ(NetMenuInfo_Row(kNetPlayerMatchCreateMenuInfo, 18).Cell(31), "T18_31");
    EXPECT_STREQ(NetMenuInfo_Row(kNetPlayerMatchSearchMenuInfo, 12).Cell(0), "T12_0");
    EXPECT_EQ(NetMenuInfo_Row(kNetPlayerMatchSearchMenuInfo, 32).Cell(0), nullptr);
}

// A table whose file went missing is cleared by the next load.
TEST_F(OnlineResTest, AMissingMenuInfoFileClearsItsTable) {
    std::map<std::string, std::string> files = OnlineResFixtureFiles();
    BuildFixture(files);
    ASSERT_TRUE(NetMenuInfo_Load(kNetPlayerMatchCreateMenuInfo));
    ASSERT_STREQ(PlayerMatchCreateMenuInfo_GetText(4, 2), "T4_2");
    files.erase(NetCsv_Path("player_match_create_menu_info"));
    PackIndex_Clear();
    BuildFixture(files);
    EXPECT_FALSE(NetMenuInfo_Load(kNetPlayerMatchCreateMenuInfo));
    EXPECT_STREQ(PlayerMatchCreateMenuInfo_GetText(4, 2), "");
    EXPECT_EQ(NetMenuInfo_Row(kNetPlayerMatchCreateMenuInfo, 18).Cell(0), nullptr);
}

}  // namespace

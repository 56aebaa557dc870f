// The settings screens' option texts over small create and search setting
// tables whose cells name their row and entry ("c13.2" is entry 2 of create
// row 13): which entry each option row shows for an index or a value a
// member sent, where the value column and the search rows draw, and the
// room-list settings' columns. On the recording device with the fixed
// 10-pixel font and plain icon sheets.
#include "net_icon_sheet_fixture.h"

#include <climits>
#include <string>
#include <utility>

#include "online/res/online_csv.h"
#include "online/ui/settings/setting_texts.h"

namespace {

constexpr int32_t kLayer = 110;

// Rows 0-19 of a table, each with its label and `cells` option texts;
// search row 10 holds four options, like the game's spectators row.
std::string Table(char prefix, int32_t cells) {
    std::string text;
    for (int32_t row = 0; row < 20; ++row) {
        const int32_t last = prefix == 's' && row == 10 ? 4 : cells;
        for (int32_t entry = 0; entry <= last; ++entry)
            text += (entry ? "," : "") + std::string(1, prefix) + std::to_string(row) + "." + std::to_string(entry);
        text += "\r\n";
    }
    return text;
}

class SettingTextsTest : public NetIconSheetTest {
protected:
    void SetUp() override {
        NetIconSheetTest::SetUp();
        for (const auto& [name, prefix] : {std::pair{"player_match_create_setting", 'c'},
                                           std::pair{"player_match_search_setting", 's'}}) {
            const std::string text = Table(prefix, 12);
            folder.Write(NetCsv_Path(name), std::vector<uint8_t>(text.begin(), text.end()));
        }
        g_NetMenuRes.loadSteps = {kNetStepCsvTables};
        g_NetMenuRes.LoadNow(true, true);
        g_NetMenuRes.PollLoaded();
        // The load released every texture of the record.
        LoadSheets();
    }
    void TearDown() override {
        g_NetMenuRes.Init();
        NetIconSheetTest::TearDown();
    }
};

TEST_F(SettingTextsTest, EachOptionRowPicksItsEntryAndAValueOutsideItsSetNoEntryPastIt) {
    const struct {
        NetSettingOptionRow row;
        int32_t index;
        const char* text;
    } cases[] = {
        // Indexed rows: entry index + 1 inside the row's set, nothing outside.
        {kNetOptionSpectators, 0, "s10.1"},  // the search's "any"
        {kNetOptionSpectators, 3, "s10.4"},
        {kNetOptionSpectators, 4, ""},
        {kNetOptionSpectators, -1, ""},
        {kNetOptionStage, 3, "s6.4"},
        {kNetOptionStage, 4, ""},
        {kNetOptionMusic, 0, "c15.1"},
        {kNetOptionMusic, 4, ""},
        {kNetOptionInputDelay, 8, "c12.9"},
        {kNetOptionInputDelay, 9, ""},
        {kNetOptionConnection, 1, "c4.2"},
        {kNetOptionConnection, 2, ""},
        {kNetOptionRoundTime, 10, "c9.11"},
        {kNetOptionRoundTime, 11, ""},
        {kNetOptionMatchesInARow, 0, "c10.1"},
        {kNetOptionRounds, 4, "c6.5"},
        {kNetOptionRounds, 5, ""},
        {kNetOptionTraining, 1, "c11.2"},
        {kNetOptionTraining, INT_MIN, ""},
        // Valued rows: entry value + 1 inside, the first option for any
        // other value.
        {kNetOptionPlayOrder, 1, "c13.2"},
        {kNetOptionPlayOrder, 4, "c13.5"},
        {kNetOptionPlayOrder, 0, "c13.1"},
        {kNetOptionPlayOrder, 5, "c13.1"},
        {kNetOptionPlayOrder, INT_MAX, "c13.1"},
        {kNetOptionMembers, 7, "c3.8"},
        {kNetOptionMembers, 8, "c3.1"},
        {kNetOptionMembers, -1, "c3.1"},
        // No such row.
        {kNetOptionRowCount, 0, ""},
        {NetSettingOptionRow(-1), 0, ""},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(NetSetting_ValueText(c.row, c.index), c.text) << c.row << " " << c.index;
}

// The value column ends every text at x 915; a missing text draws nothing
// and measures 0.
TEST_F(SettingTextsTest, ValuesEndAtTheValueColumnAndAMissingTextDrawsNothing) {
    const char* text = NetSetting_ValueText(kNetOptionRoundTime, 10);
    const int32_t width = NetFont_MeasureText(text);
    ASSERT_GT(width, 0);
    EXPECT_EQ(NetSetting_DrawValueRight(kNetOptionRoundTime, 300, 10, kLayer), width);
    EXPECT_EQ(QueuedText(), text);
    EXPECT_EQ(QueuedXs().front(), kNetSettingValueRight - width);
    Forget();

    // Row 10 of the search table ends after entry 4 here.
    EXPECT_EQ(NetSetting_DrawValueRight(kNetOptionRounds, 300, 5, kLayer), 0);
    EXPECT_EQ(NetSetting_DrawValueRight(kNetOptionSpectators, 300, 4, kLayer), 0);
    EXPECT_TRUE(Queued().empty());
    g_NetMenuRes.Init();
    EXPECT_STREQ(NetSetting_ValueText(kNetOptionMembers, 3), "");
    EXPECT_EQ(NetSetting_DrawValueRight(kNetOptionMembers, 300, 3, kLayer), 0);
    EXPECT_TRUE(Queued().empty());
}

// Search rows 1-3 draw their icon cell 7 pixels above the text's line, row
// 0 none; the text stands 40 pixels right of the row's x. Placed on the
// right, the text ends at 915 and the row answers its width.
TEST_F(SettingTextsTest, SearchRowsDrawTheirIconCellThenTheTextAndRowZeroNoIcon) {
    const struct {
        int32_t row;
        std::vector<QueuedPiece::Place> icon;
    } cases[] = {
        {0, {}},
        {1, {{200, 93, 32, 32, 32, 96, 32, 32}}},
        {2, {{200, 93, 32, 32, 0, 96, 32, 32}}},
        {3, {{200, 93, 32, 32, 64, 96, 32, 32}}},
        {4, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        const char* text = NetSetting_ValueText(kNetOptionSpectators, c.row);
        const int32_t width = NetFont_MeasureText(text);
        EXPECT_EQ(NetSetting_MeasureValue(c.row), width + kNetSearchRowTextGap);
        EXPECT_EQ(NetSetting_DrawSearchRow(200, 100, c.row, kLayer), 200 + kNetSearchRowTextGap + width);
        EXPECT_EQ(Pieces(), c.icon);
        EXPECT_EQ(QueuedText(), text);
        if (*text) EXPECT_EQ(QueuedXs().front(), 200 + kNetSearchRowTextGap);
        Forget();

        EXPECT_EQ(NetSetting_DrawSearchRowRight(100, c.row, kLayer), width + kNetSearchRowTextGap);
        const std::vector<QueuedPiece::Place> icon = Pieces();
        ASSERT_EQ(icon.size(), c.icon.size());
        if (!icon.empty()) EXPECT_EQ(icon.front().x, kNetSettingValueRight - kNetSearchRowTextGap - width);
        if (*text) EXPECT_EQ(QueuedXs().front(), kNetSettingValueRight - width);
        Forget();
    }
}

TEST_F(SettingTextsTest, RoomListColumnsFollowTheirSettingAndFallBackOutsideTheSet) {
    const struct {
        int32_t setting;
        std::vector<std::pair<int32_t, int32_t>> columns;  // value, column
    } cases[] = {
        {1, {{0, 1}, {1, 2}, {2, 0}, {-1, 0}}},
        {7, {{0, 1}, {1, 2}, {2, 0}}},
        // Setting 2 lists its values in reverse.
        {2, {{1, 5}, {2, 4}, {3, 3}, {4, 2}, {0, 1}, {5, 1}}},
        {3, {{1, 2}, {9, 10}, {0, 1}, {10, 1}}},
        {4, {{9, 10}, {10, 1}}},
        {5, {{10, 11}, {11, 1}}},
        {6, {{1, 2}, {0, 1}}},
        {8, {{8, 9}, {9, 1}}},
        {9, {{4, 5}, {5, 1}}},
        {10, {{1, 1}, {3, 3}, {0, 0}, {4, 0}}},
        {12, {{2, 2}, {4, 0}}},
        {11, {{3, 4}, {4, 1}, {0, 1}}},
        {13, {{1, 2}, {2, 3}, {0, 1}, {3, 1}}},
        {0, {{1, 0}}},
        {14, {{1, 0}}},
    };
    for (const auto& c : cases)
        for (const auto& [value, column] : c.columns)
            EXPECT_EQ(NetRoomListSetting_Column(c.setting, value), column) << c.setting << " " << value;
    for (const int32_t hostile : {INT_MIN, INT_MAX}) {
        EXPECT_EQ(NetRoomListSetting_Column(2, hostile), 1);
        EXPECT_EQ(NetRoomListSetting_Column(10, hostile), 0);
    }
}

}  // namespace

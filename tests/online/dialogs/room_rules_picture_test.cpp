// A room's rules as a player sees them over the staged sample game: a room
// built from the creation menu's answers (3 rounds, 5 members, 2 frames of
// input delay and every other row off its default), its fourteen rows with
// the label at the left and the value ending at x 915, drawn in English and
// in Japanese and kept as the screenshots room-rules-en.png and
// room-rules-jp.png; each creation row reads back as the text the player
// chose, in the rule list and in the found room's info window. The room
// screen that will show this list is not in the game yet, so the test draws
// the frame. The same texts back the checks of values a member sent outside
// their sets.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "files/lang_path.h"
#include "net/rooms/room_setting.h"
#include "online/dialogs/room_list_setting_rows.h"
#include "online/dialogs/room_setting_texts.h"
#include "online/res/resource_record.h"
#include "online/res/room_list_setting.h"
#include "online/rooms/room_setting_build.h"
#include "online/screens/search/room_info_window.h"
#include "online/screens/search/room_search_row.h"
#include "online/ui/net_font.h"
#include "shell/settings_file.h"
#include "support/gl_picture.h"
#include "support/staged_screens.h"

namespace fs = std::filesystem;

namespace {

constexpr int32_t kTop = 110, kPitch = 36, kLayer = 110;

// A creation row's answer, the rule-list row and the creation settings' row
// that show it, and the info window's line (-1: the window has none).
struct ChosenRow {
    int32_t menuRow, value, listRow, tableRow, infoLine;
};
// Every value row of the creation menu off its default.
constexpr ChosenRow kChosen[] = {
    {3, 3, 1, 3, -1},   // 5 members
    {4, 1, 2, 4, -1},   //
    {5, 2, 3, 6, 1},    // 3 rounds
    {6, 2, 4, 7, -1},   // rank from (an icon)
    {7, 6, 5, 8, -1},   // rank up to (an icon)
    {8, 2, 6, 13, 4},   // play order: take turns
    {9, 3, 8, 9, 5},    // round time 45
    {10, 2, 7, 18, 11}, // spectators with inputs
    {11, 4, 9, 10, 8},  // 5 matches in a row
    {12, 0, 10, 14, 10}, // random stage
    {13, 1, 11, 15, 9}, // stage music
    {14, 1, 12, 11, 6}, // no training
    {15, 2, 13, 12, 7}, // 2 frames of input delay
};

// The room the creation menu's answers above make.
NetRoomSetting FixtureRoom() {
    std::vector<int32_t> rows(16, 0);
    for (const ChosenRow& c : kChosen) rows[size_t(c.menuRow)] = c.value;
    NetRoomBuildContext context;
    context.localMemberId = 0;
    return NetRoomSetting_BuildFromMenu(rows, "Evening sets", "Beginners welcome", context);
}

const char* CreateText(int32_t row, int32_t cell) {
    const char* text = g_NetMenuRes.Text(kNetPlayerMatchCreateSetting, row, cell);
    return text ? text : "";
}

class RoomRulesPicture : public GlPictureTest<1280, 720> {
protected:
    void SetUp() override {
        GlPictureTest::SetUp();
        shots = TALVORIN_SCREENSHOT_DIR;
        user = PictureTest_UseOwnUserFolder(shots);
        StagedScreens_Start();
        Load(1);
    }
    void TearDown() override {
        g_NetMenuRes.Release(kNetReleaseAll);
        g_NetRoomListSettings.Clear();
        NetFont_ResetState();
        g_DisplaySettings.Language = 1;
        LangPath_SelectLanguage(1);
        StagedScreens_Stop();
        GlPictureTest::TearDown();
    }
    // The online texts and the icon sheet in the language.
    void Load(int32_t language) {
        g_NetMenuRes.Release(kNetReleaseAll);
        g_DisplaySettings.Language = language;
        LangPath_SelectLanguage(language);
        NetFont_ResetState();
        g_NetMenuRes.loadSteps = {kNetStepIconSheet0,     kNetStepIconSheet0 + 1, kNetStepIconSheet0 + 2,
                                  kNetStepIconSheet0 + 3, kNetStepSystemFont,     kNetStepCsvTables};
        g_NetMenuRes.LoadNow(true, true);
        g_NetMenuRes.PollLoaded();
        // The game's load step reads these through the online shell hooks.
        ASSERT_TRUE(g_NetRoomListSettings.Load());
    }
    void ShootRules(const NetRoomSetting& setting, const char* name) {
        const CRoomSettingString rules;
        Shoot([&] {
            for (int32_t row = 0; row < kRoomSettingListRows; ++row)
                rules.DrawRow(setting, row, kTop + row * kPitch, kLayer);
        });
        picture = Picture();
        PictureTest_Keep(user, shots, name);
    }
    // Every row has a label and a value, the label ends left of the value,
    // and both stand on the row's line, nothing between the rows.
    void ExpectRowsApart(const NetRoomSetting& setting) {
        for (int32_t row = 0; row < kRoomSettingListRows; ++row) {
            SCOPED_TRACE(row);
            const char* label = CRoomSettingString::Label(row);
            ASSERT_STRNE(label, "");
            const bool icon = CRoomSettingString::Shown(row) == kRoomSettingShownIcon;
            const int32_t rule = CRoomSettingString::RowValue(setting, row);
            const char* value = row == 0 ? setting.name : CRoomSettingString::ValueText(row, rule);
            if (!icon) ASSERT_STRNE(value, "");
            const int32_t valueWidth = icon ? kRoomSettingIconWidth
                                            : NetFont_MeasureText(value) +
                                                  (CRoomSettingString::Shown(row) == kRoomSettingShownSearch ? 40 : 0);
            EXPECT_LT(kRoomSettingLabelX + NetFont_MeasureText(label) + 16, kRoomSettingValueRight - valueWidth);
            const int32_t y = kTop + row * kPitch;
            EXPECT_GT(PictureTest_Lit(picture, kRoomSettingLabelX, y, kRoomSettingLabelX + 60, y + 24), 20);
            EXPECT_GT(PictureTest_Lit(picture, kRoomSettingValueRight - 30, y - 8, kRoomSettingValueRight, y + 24), 10);
        }
        EXPECT_EQ(PictureTest_Lit(picture, 0, 0, 1280, kTop - 16), 0) << "nothing above the list";
        EXPECT_EQ(PictureTest_Lit(picture, 0, 0, kRoomSettingLabelX - 2, 720), 0) << "nothing left of the labels";
        EXPECT_EQ(PictureTest_Lit(picture, kRoomSettingValueRight + 4, 0, 1280, 720), 0) << "nothing past 915";
    }

    fs::path shots;
    fs::path user;
    ImagePixels picture;
};

// Each answer shows in the rule list as the creation menu's own text for
// it (the icon rows as the icon of the word), and in the info window of the
// found room where it has a line.
void ExpectChosenTexts(const NetRoomSetting& setting, bool infoWindow) {
    NetRoomSearchRow found;
    NetRoomSearchRow_FromSetting(found, 0, setting);
    NetRoomInfoRecord info;
    NetRoomSearchRow_FillInfo(found, info);
    for (const ChosenRow& c : kChosen) {
        SCOPED_TRACE(c.menuRow);
        EXPECT_STREQ(CRoomSettingString::Label(c.listRow), CreateText(c.tableRow, 0));
        const int32_t word = CRoomSettingString::RowValue(setting, c.listRow);
        if (CRoomSettingString::Shown(c.listRow) == kRoomSettingShownIcon) {
            EXPECT_EQ(CRoomSettingString::IconIndex(c.listRow, word), c.value);
        } else {
            ASSERT_STRNE(CreateText(c.tableRow, c.value + 1), "");
            EXPECT_STREQ(CRoomSettingString::ValueText(c.listRow, word), CreateText(c.tableRow, c.value + 1));
        }
        if (!infoWindow || c.infoLine < 0) continue;
        EXPECT_TRUE(NetRoomInfo_LineListed(info, c.infoLine));
        EXPECT_STREQ(NetRoomInfo_LineValueText(c.infoLine, NetRoomInfo_LineValue(info, c.infoLine)),
                     CreateText(c.tableRow, c.value + 1));
    }
}

TEST_F(RoomRulesPicture, TheFourteenRulesOfARoomReadInEnglishAndJapanese) {
    const NetRoomSetting setting = FixtureRoom();
    ASSERT_STREQ(CRoomSettingString::Label(3), "Rounds");
    EXPECT_STREQ(CRoomSettingString::ValueText(3, setting.rule7), "3");
    EXPECT_STREQ(CRoomSettingString::ValueText(1, setting.rule0), "5");
    EXPECT_STREQ(CRoomSettingString::ValueText(13, setting.rule10), "2 frames");
    EXPECT_STREQ(CRoomSettingString::ValueText(7, setting.rule15), "Allowed with inputs");
    ExpectChosenTexts(setting, true);
    ShootRules(setting, "room-rules-en.png");
    ExpectRowsApart(setting);

    Load(0);
    // The Japanese word for rounds, in the code page of the game's files.
    ASSERT_STREQ(CRoomSettingString::Label(3), "\x83\x89\x83\x45\x83\x93\x83\x68\x90\x94");
    EXPECT_STREQ(CRoomSettingString::ValueText(3, setting.rule7), "3");
    ExpectChosenTexts(setting, false);
    ShootRules(setting, "room-rules-jp.png");
    ExpectRowsApart(setting);
}

// Values another member sent outside their sets draw their mapping's
// fallback text: value 9 of the rounds row as 0 does, the watch rule's
// value 1 and anything outside 0-3 alike, the icon rows icon 0 at width 32.
TEST_F(RoomRulesPicture, ValuesOutsideTheirSetsDrawTheFallbackText) {
    const CRoomSettingString rules;
    EXPECT_STREQ(CRoomSettingString::ValueText(3, 9), CRoomSettingString::ValueText(3, 0));
    EXPECT_STREQ(CRoomSettingString::ValueText(3, 0), CreateText(6, 1));
    for (const int32_t value : {4, -1, INT_MIN, INT_MAX, 1000})
        EXPECT_STREQ(CRoomSettingString::ValueText(7, value), CRoomSettingString::ValueText(7, 1)) << value;
    EXPECT_STRNE(CRoomSettingString::ValueText(7, 1), "");
    for (const int32_t row : {4, 5}) {
        EXPECT_STREQ(CRoomSettingString::ValueText(row, 3), "");
        for (const int32_t value : {0, 10, -5, INT_MAX}) EXPECT_EQ(CRoomSettingString::IconIndex(row, value), 0);
        EXPECT_EQ(CRoomSettingString::IconIndex(row, 9), 9);
        EXPECT_EQ(rules.DrawValue(row, INT_MIN, 200, kLayer), kRoomSettingIconWidth);
    }
    // Every text row answers a text of its list for the most hostile values.
    for (int32_t row = 2; row < kRoomSettingListRows; ++row) {
        if (CRoomSettingString::Shown(row) == kRoomSettingShownIcon) continue;
        for (const int32_t value : {INT_MIN, -1, 99, INT_MAX})
            EXPECT_STRNE(CRoomSettingString::ValueText(row, value), "") << row << " " << value;
    }
}


// The room list's column of settings: each label with its value on the
// next line, 30 pixels in; a pair's column step moves the next pair right
// by the width the previous pair left (2). Kept as room-list-settings.png.
TEST_F(RoomRulesPicture, TheRoomListShowsEachSettingAsALabelAndAValueBelowIt) {
    NetRoomListSetting_DrawPair(nullptr, kNetRoomListRow2, 1);  // no cursor: nothing
    const struct {
        int32_t setting, value;
        const char* text;
    } pairs[] = {
        {kNetRoomListRow1, 1, "Fair or better"},
        {kNetRoomListRow2, 2, "4"},
        {kNetRoomListRow3, 5, ""},
        {kNetRoomListRow8, 3, "4"},
        {kNetRoomListRow9, 0, "Winner stays"},
        {kNetRoomListRow12, 2, "Off"},
        {kNetRoomListRow7, 7, "Spectators"},  // a flag outside 0-1 shows the label
    };
    NetLayoutCursor cursor{400, 100, 0, 0};
    std::vector<NetLayoutCursor> after;
    Shoot([&] {
        for (const auto& pair : pairs) {
            EXPECT_STREQ(NetRoomListSetting_ValueText(pair.setting, pair.value), pair.text) << pair.setting;
            NetRoomListSetting_DrawPair(&cursor, pair.setting, pair.value);
            after.push_back(cursor);
        }
    });
    picture = Picture();
    PictureTest_Keep(user, shots, "room-list-settings.png");
    for (size_t i = 0; i < after.size(); ++i) {
        EXPECT_EQ(after[i].x, 400 + 2 * int32_t(i));
        EXPECT_EQ(after[i].width, kNetRoomListPairColumn);
        EXPECT_EQ(after[i].y, 124 + 48 * int32_t(i));
        const int32_t labelY = 100 + 48 * int32_t(i), valueY = labelY + 24;
        EXPECT_GT(PictureTest_Lit(picture, after[i].x - 2, labelY, after[i].x + 40, labelY + 20), 10) << i;
        EXPECT_GT(PictureTest_Lit(picture, after[i].x + 30, valueY - 7, after[i].x + 60, valueY + 20), 10) << i;
    }
    EXPECT_EQ(PictureTest_Lit(picture, 0, 0, 1280, 92), 0) << "the first line stands on the cursor's line";
}

// The room list's settings: each value's entry of its list, the label
// (entry 0) for a value the list has no text for.
TEST(RoomListSettingRows, EachSettingShowsItsValuesEntryAndTheLabelOutsideIt) {
    const struct {
        int32_t setting;
        std::initializer_list<std::pair<int32_t, int32_t>> entries;  // value, entry
    } cases[] = {
        {kNetRoomListRow1, {{0, 1}, {1, 2}, {2, 0}, {-1, 0}}},
        {kNetRoomListRow7, {{0, 1}, {1, 2}, {INT_MAX, 0}}},
        // Listed in reverse: value 1 shows entry 5.
        {kNetRoomListRow2, {{0, 1}, {1, 5}, {2, 4}, {3, 3}, {4, 2}, {5, 0}, {INT_MIN, 0}}},
        {kNetRoomListRow5, {{0, 1}, {10, 11}, {11, 0}}},
        {kNetRoomListRow8, {{0, 1}, {8, 9}, {9, 0}}},
        {kNetRoomListRow9, {{4, 5}, {5, 0}}},
        {kNetRoomListRow10, {{0, 0}, {1, 1}, {3, 3}, {4, 0}}},
        {kNetRoomListRow12, {{2, 2}, {-3, 0}}},
        {kNetRoomListRow11, {{3, 4}, {4, 0}}},
        // The separately loaded list falls back to entry 1, not its label.
        {kNetRoomListFirst, {{1, 2}, {2, 3}, {0, 1}, {INT_MAX, 1}}},
        {0, {{1, 0}}},
        {kNetRoomListFirst + 1, {{1, 0}}},
    };
    for (const auto& c : cases)
        for (const auto& [value, entry] : c.entries)
            EXPECT_EQ(NetRoomListSetting_TextEntry(c.setting, value), entry) << c.setting << " " << value;
}

}  // namespace

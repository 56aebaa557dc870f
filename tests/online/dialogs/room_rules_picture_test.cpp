// A room's rules as a player sees them over the staged sample game: the
// fourteen rows of a fixture room's setting, label at the left and value
// ending at x 915, drawn in English and in Japanese and kept as the
// screenshots room-rules-en.png and room-rules-jp.png. The room screen that
// will show this list is not in the game yet, so the test draws the frame.
// The same texts back the checks of values a member sent outside their sets.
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
#include "online/ui/net_font.h"
#include "shell/settings_file.h"
#include "support/gl_picture.h"
#include "support/staged_screens.h"

namespace fs = std::filesystem;

namespace {

constexpr int32_t kTop = 110, kPitch = 36, kLayer = 110;

// A room someone set up: every rule a value its row knows.
NetRoomSetting FixtureRoom() {
    NetRoomSetting setting;
    std::strcpy(setting.name, "Evening sets");
    std::strcpy(setting.comment, "Beginners welcome");
    setting.flag = 0;    // public
    setting.rule0 = 2;   // rounds: 4 (the values count down)
    setting.rule1 = 4;   // rank mark 4
    setting.rule2 = 1;   // region mark 1
    setting.rule11 = 2;  // play order
    setting.rule13 = 3;  // spectators with inputs
    setting.rule10 = 3;  // round time
    setting.rule7 = 0;   // input delay automatic
    setting.rule9 = 1;   // connection
    setting.rule14 = 1;  // music
    setting.rule12 = 0;  // training
    setting.rule8 = 5;   // matches in a row
    return setting;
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
            const char* value = row == 0   ? setting.name
                                : row == 1 ? setting.comment
                                           : CRoomSettingString::ValueText(row, rule);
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

TEST_F(RoomRulesPicture, TheFourteenRulesOfARoomReadInEnglishAndJapanese) {
    const NetRoomSetting setting = FixtureRoom();
    ASSERT_STREQ(CRoomSettingString::Label(3), "Rounds");
    EXPECT_STREQ(CRoomSettingString::ValueText(3, setting.rule0), "4");
    EXPECT_STREQ(CRoomSettingString::ValueText(7, setting.rule13), "Allowed with inputs");
    ShootRules(setting, "room-rules-en.png");
    ExpectRowsApart(setting);

    Load(0);
    // The Japanese word for rounds, in the code page of the game's files.
    ASSERT_STREQ(CRoomSettingString::Label(3), "\x83\x89\x83\x45\x83\x93\x83\x68\x90\x94");
    EXPECT_STREQ(CRoomSettingString::ValueText(13, setting.rule8), "6");
    ShootRules(setting, "room-rules-jp.png");
    ExpectRowsApart(setting);
}

// Values another member sent outside their sets draw their mapping's
// fallback text: value 9 of the rounds row as 0 does, the watch rule's
// value 1 and anything outside 0-3 alike, the icon rows icon 0 at width 32.
TEST_F(RoomRulesPicture, ValuesOutsideTheirSetsDrawTheFallbackText) {
    const CRoomSettingString rules;
    EXPECT_STREQ(CRoomSettingString::ValueText(3, 9), CRoomSettingString::ValueText(3, 0));
    EXPECT_STREQ(CRoomSettingString::ValueText(3, 0), g_NetRoomListSettings.Text(2, 1));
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
        {kNetRoomListRow1, 1, "Private"},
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

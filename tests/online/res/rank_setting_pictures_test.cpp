// The rank-match setting panel in real pixels over the staged sample game,
// with the online background and the shipped tables and cursor frames: the
// panel taking input with the cursor moved to the upper rank by the pad and
// the choices of an earlier visit (rank-setting-panel.png), and the rows
// half way through sliding in (sliding-list-mid.png).
#include <gtest/gtest.h>

#include <algorithm>

#include "online/res/rank_settings/rank_setting_panel.h"
#include "online/res/resource_record.h"
#include "online/screens/boards/board_windows.h"
#include "online/ui/net_header_anim.h"
#include "online/ui/net_network_bg.h"
#include "replay/save/net_save_block.h"
#include "shell/scene_state.h"
#include "support/gl_picture.h"
#include "support/kept_screenshots.h"
#include "support/menu_pads.h"
#include "support/staged_screens.h"

namespace {

constexpr int32_t kRecord = kNetSaveRankSettingsRecord1;

class RankSettingPicture : public GlPictureTest<1280, 720> {
protected:
    void SetUp() override {
        GlPictureTest::SetUp();
        KeptScreenshots_Start(shots);
        StagedScreens_Start();
        g_SceneState.scene = kSceneOnlineMenu;
        g_NetMenuRes.loadSteps = {kNetStepMenuPattern, kNetStepCsvTables};
        g_NetMenuRes.LoadNow(false, true);
        g_NetMenuRes.PollLoaded();
        ASSERT_TRUE(NetNetworkBg_Build(&g_NetMenuRes.patMenu.data));
        NetQuickFadeWindow_ClaimManager();
        NetSaveData_Reset();
    }
    void TearDown() override {
        NetSaveData_Reset();
        NetQuickFadeWindow_ReleaseManager();
        NetNetworkBg_Release();
        g_NetMenuRes.Release(kNetReleaseAll);
        g_SceneState.scene = 0;
        StagedScreens_Stop();
        GlPictureTest::TearDown();
    }
    void Keep(const char* name, NetRoomPanel& panel) {
        Shoot([&] {
            NetNetworkBg_Draw(NetBgView_Instance());
            panel.Draw();
        });
        picture = Picture();
        KeptScreenshots_Keep(shots, name);
    }
    void Frame(NetRoomPanel& panel, std::initializer_list<int32_t> pressed, int32_t direction = 0) {
        pads.Set(pressed, direction);
        panel.Update();
    }
    // Pixels of the rectangle bright enough to be text (white, yellow or
    // cyan).
    int32_t Bright(int32_t x0, int32_t y0, int32_t x1, int32_t y1) const {
        int32_t n = 0;
        for (int32_t y = y0; y < y1; ++y)
            for (int32_t x = x0; x < x1; ++x) {
                const uint32_t c = picture.argb[size_t(y) * 1280 + size_t(x)];
                n += std::max({(c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF}) > 180;
            }
        return n;
    }
    // Pixels where blue stands well above red: the row cursor's bar.
    int32_t Bluish(int32_t x0, int32_t y0, int32_t x1, int32_t y1) const {
        int32_t n = 0;
        for (int32_t y = y0; y < y1; ++y)
            for (int32_t x = x0; x < x1; ++x) {
                const uint32_t c = picture.argb[size_t(y) * 1280 + size_t(x)];
                n += int32_t(c & 0xFF) > int32_t((c >> 16) & 0xFF) + 60;
            }
        return n;
    }

    const std::filesystem::path shots = TALVORIN_SCREENSHOT_DIR;
    ImagePixels picture;
    MenuPads pads;
};

TEST_F(RankSettingPicture, ThePanelShowsEightRowsWithTheCursorOnTheUpperRankAndItsHelp) {
    // An earlier visit chose ranks 4 to 9.
    for (const auto [kind, choice] : {std::pair{3, 3}, std::pair{4, 8}}) {
        NetSave_SetGroupFlag(kRecord, NetRoomPanel_KindColumn(kind));
        NetSave_SetGroupWord(kRecord, NetRoomPanel_KindColumn(kind), choice);
    }
    // A player of grade 3: the upper end may not go below it.
    NetRoomPanel panel;
    const int32_t grade = 3;
    panel.Open(1, &grade, false);
    for (int32_t frame = 0; frame < 120 && panel.state != 2; ++frame) Frame(panel, {});
    ASSERT_EQ(panel.state, 2);
    panel.Prepare();
    Frame(panel, {});
    ASSERT_EQ(panel.state, 4);
    for (int32_t row = 0; row < 4; ++row) {
        Frame(panel, {}, 2);
        Frame(panel, {});
    }
    ASSERT_EQ(panel.list.Absolute(), 4);
    for (int32_t frame = 0; frame < 20; ++frame) Frame(panel, {});
    Keep("rank-setting-panel.png", panel);
    for (int32_t row = 0; row < 8; ++row) {
        const int32_t y = row == 0 ? 115 : 40 * row + 135;
        EXPECT_GT(Bright(410, y, 700, y + 26), 30) << "the label of row " << row;
    }
    EXPECT_GT(Bright(930, 40 * 4 + 135, 1050, 40 * 4 + 161), 30) << "the upper rank's value";
    EXPECT_GT(Bluish(390, 40 * 4 + 134, 1100, 40 * 4 + 162), 5000) << "the cursor bar on row 4";
    EXPECT_LT(Bluish(390, 40 * 2 + 134, 1100, 40 * 2 + 162), 500) << "and not on row 2";
    EXPECT_GT(Bright(210, 605, 900, 630), 100) << "the help line";
}

// A first visit: the upper end of the range stands open, its value named
// by the table's text after the nine grades.
TEST_F(RankSettingPicture, TheOpenUpperEndIsNamed) {
    NetRoomPanel panel;
    panel.Open(1, nullptr, false);
    constexpr int32_t kUpperRow = 4;
    ASSERT_NE(panel.Row(kUpperRow), nullptr);
    EXPECT_EQ(panel.Row(kUpperRow)->current, 9);
    ASSERT_NE(panel.Row(kUpperRow)->ValueText(), nullptr);
    EXPECT_STREQ(panel.Row(kUpperRow)->ValueText(), "No limit");
}

TEST_F(RankSettingPicture, RowsSlideInOneAfterAnother) {
    NetRoomPanel panel;
    panel.Open(1, nullptr, false);
    for (int32_t frame = 0; frame < 4; ++frame) Frame(panel, {});
    Keep("sliding-list-mid.png", panel);
    EXPECT_GT(Bright(400, 115, 700, 141), 30) << "the first row has arrived";
    EXPECT_EQ(Bright(380, 40 * 7 + 135, 1200, 40 * 7 + 161), 0) << "the last row has not started";
}

}  // namespace

// The profile panels in real pixels over the staged sample game, in a
// headless window, kept as screenshots, with the pad scripted as a player
// would use it: the activity sheet of a player with twelve battles at the
// top (profile_activity.png) and after holding down and pressing the
// bottom shoulder button (profile_activity_bottom.png), the per-character
// list of both sample fighters under its header (profile_characters.png),
// and a player without battles (profile_no_data.png).
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "chara/colours/color_edit_info.h"
#include "files/file_text.h"
#include "net/net_battle_log.h"
#include "online/res/dot_face.h"
#include "online/res/resource_record.h"
#include "online/screens/profile/activity_panel.h"
#include "online/screens/profile/chara_list_panel.h"
#include "online/ui/net_network_bg.h"
#include "shell/scene_state.h"
#include "support/gl_picture.h"
#include "support/kept_screenshots.h"
#include "support/menu_pads.h"
#include "support/online_pictures.h"
#include "support/staged_screens.h"

namespace {

constexpr int32_t kScreenW = 1280, kScreenH = 720;
constexpr int32_t kSheetX = 340, kSheetY = 165, kLayer = 30;
constexpr int32_t kBottomButton = 6;

// Twelve battles from 2026/12/08 on, newest first, and counts for every row.
std::unique_ptr<NetBattleLog> SampleLog() {
    auto log = std::make_unique<NetBattleLog>();
    // This table reads newest first but the columns are pushed oldest first, hence the index 11 -
    // i below. The sheet shows the first ten entries: six of kind 0, three of kind 1 and one of
    // kind 2.
    const uint16_t results[] = {0, 0, 1, 0, 2, 1, 0, 0, 1, 0, 0, 1};
    for (int32_t i = 0; i < 12; ++i) {
        uint16_t column[kNetLogRows] = {};
        column[0] = 2026;
        column[1] = 12;
        // The days run from 8 to 19, the hours stay within 18 to 22 and the minutes end at 55, so
        // every date is a real one.
        column[2] = uint16_t(8 + i);
        column[3] = uint16_t(18 + i % 5);
        column[4] = uint16_t(5 * i);
        column[kNetLogRowChara] = uint16_t(i % 2);
        column[kNetLogRowResult] = results[11 - i];
        NetBattleLog_PushColumn(*log, column);
    }
    // Each pair is a log row and its total. The rates come out of them: row 29 shows 48 over 160,
    // or 30.00%, and row 20 shows 7 over the twelve battles, or 58.33%.
    const int32_t counts[][2] = {{15, 412},  {16, 251},  {20, 168}, {21, 97},  {30, 244},  {31, 154}, {50, 1130},
                                 {51, 702},  {55, 610},  {56, 92},  {60, 540}, {61, 38},   {65, 660}, {66, 21},
                                 {90, 7}, {95, 5}, {100, 388}, {101, 517}, {110, 296}, {111, 57}, {115, 355},
                                 {121, 160}, {122, 48}};
    for (const auto& c : counts) log->rows[c[0]].total = uint32_t(c[1]);
    log->SetMax(kNetLogRowMaxA, 9);
    log->SetMax(kNetLogRowMaxB, 47);
    return log;
}

class ProfilePictures : public GlPictureTest<kScreenW, kScreenH> {
protected:
    void SetUp() override {
        GlPictureTest::SetUp();
        KeptScreenshots_Start(shots);
        StagedScreens_Start();
        g_SceneState.scene = kSceneOnlineMenu;
        OnlinePictures_StageFighters();
        // Only the steps these panels need are loaded. A panel that starts using another resource
        // needs its step added here.
        g_NetMenuRes.loadSteps = {kNetStepNetworkIcon,    kNetStepIconSheet0,     kNetStepIconSheet0 + 1,
                                  kNetStepIconSheet0 + 2, kNetStepIconSheet0 + 3, kNetStepSystemFont,
                                  kNetStepMenuPattern,    kNetStepCsvTables,      kNetStepBattleActivity};
        g_NetMenuRes.LoadNow(true, true);
        g_NetMenuRes.PollLoaded();
        // The background is built from the menu pattern, so this has to come after the load has
        // been run and polled.
        ASSERT_TRUE(NetNetworkBg_Build(&g_NetMenuRes.patMenu.data));
        // Index 29 is the thirtieth and last row; if it is in use, the table was read to its end.
        ASSERT_TRUE(g_NetMenuRes.battleActivity[29].used) << "the shipped sheet has thirty rows";
        NetDotFace_LoadAll(g_NetMenuRes);
        ASSERT_TRUE(NetColorEditInfo_LoadFile(colourInfo));
        NetColorEditInfo_Parse(colourInfo);
        NetCharaImage_SetComposer(OnlinePictures_PresetComposer);
    }
    void TearDown() override {
        // Everything is undone in the reverse order of SetUp: the panels go first, then what was
        // made from the menu resources, then the resources themselves, and the staged game last.
        panel.Release();
        list.Clear();
        NetCharaImage_SetComposer(nullptr);
        NetColorEditInfo_Reset(NetColorEditInfo_Get());
        NetDotFace_ReleaseAll(g_NetMenuRes);
        NetNetworkBg_Release();
        g_NetMenuRes.Release(kNetReleaseAll);
        g_SceneState.scene = 0;
        StagedScreens_Stop();
        GlPictureTest::TearDown();
    }
    int32_t Bright(int32_t x0, int32_t y0, int32_t x1, int32_t y1) const {
        return OnlinePictures_Bright(picture, x0, y0, x1, y1);
    }
    void ShootSheet(const char* name) {
        Shoot([&] {
            // The background is drawn first so that the sheet lies over it.
            NetNetworkBg_Draw(NetBgView_Instance());
            panel.Draw(kSheetX, kSheetY, 0, kLayer);
        });
        // Each shot replaces the picture that Bright and the colour counts read, so checks on the
        // top of the sheet must come before the next shot.
        picture = Picture();
        KeptScreenshots_Keep(shots, name);
    }

    const std::filesystem::path shots = TALVORIN_SCREENSHOT_DIR;
    ImagePixels picture;
    MenuPads pads;
    FileText colourInfo;
    NetActivityPanel panel;
    NetPlayerList32 list;
};

TEST_F(ProfilePictures, ActivitySheetAtTheTopAndAtTheBottom) {
    const std::unique_ptr<NetBattleLog> log = SampleLog();
    const int32_t mode = 0;
    panel.Open(log.get(), &mode, NetActivity_MenuTexts());
    ShootSheet("profile_activity.png");
    EXPECT_GT(Bright(kSheetX, kSheetY + 15, kSheetX + 200, kSheetY + 35), 30) << "the first label";
    EXPECT_GT(Bright(kSheetX + 400, kSheetY + 15, kSheetX + 596, kSheetY + 35), 30) << "the date ends at the edge";
    EXPECT_GT(Bright(960, kSheetY, 1010, kSheetY + 400), 20) << "the scroll bar and glyphs";
    // The last ten results: won marks gold, lost ones red, beside each other
    // at the value edge of the third row.
    const auto count = [&](auto test) {
        int32_t n = 0;
        for (int32_t y = kSheetY + 80; y < kSheetY + 105; ++y)
            for (int32_t x = kSheetX + 400; x < kSheetX + 600; ++x) {
                // A pixel is one word with red in bits 16 to 23, green in 8 to 15 and blue in 0 to
                // 7.
                const uint32_t c = picture.argb[size_t(y) * size_t(picture.width) + size_t(x)];
                n += test(int32_t(c >> 16 & 0xFF), int32_t(c >> 8 & 0xFF), int32_t(c & 0xFF));
            }
        return n;
    };
    // Blue is measured against green, so white or grey text is not counted: with three equal
    // channels, blue is never below 0.6 of green. The test for red compares with the red channel
    // for the same reason.
    EXPECT_GT(count([](int32_t r, int32_t g, int32_t b) { return r > 150 && g > 110 && b < 0.6 * g; }), 20)
        << "gold won marks";
    EXPECT_GT(count([](int32_t r, int32_t g, int32_t b) { return r > 150 && g < 0.7 * r && b < 0.7 * r; }), 10)
        << "red lost marks";

    // Down pressed and held for twenty more frames (the menus read the pad's
    // plain direction), then the bottom shoulder button.
    PadRecord& pad = pads.pads.pads[0];
    pads.Set({});
    pad.dir = PadDirWord{2, 2, 0, 0};
    panel.ReadScrollInput();
    for (int32_t frame = 0; frame < 20; ++frame) {
        pads.Set({});
        // The first field keeps down held, while the two marked unchanged report no new press, so
        // these frames test scrolling by holding alone.
        pad.dir = PadDirWord{2, kPadDirUnchanged, kPadDirUnchanged, 0};
        panel.ReadScrollInput();
    }
    // The sheet opens at a scroll of 10 and moves 8 a frame. One press and twenty held frames make
    // 21 steps, ending at -158.
    EXPECT_EQ(panel.Scroll(), 10 - 8 * 21);
    pads.Set({kBottomButton});
    // The direction is cleared so that the move to the bottom can come from the button alone,
    // within a single frame.
    pad.dir = PadDirWord{};
    panel.ReadScrollInput();
    EXPECT_EQ(panel.Scroll(), kNetProfileScrollBottom);
    ShootSheet("profile_activity_bottom.png");
    EXPECT_GT(Bright(kSheetX, kSheetY + 380, kSheetX + 200, kSheetY + 430), 30) << "the last rows";
}

TEST_F(ProfilePictures, CharacterListOfBothFighters) {
    NetStatList names;
    names.Append(0, 0, 268, NetMemberSlotParam{});
    names.Append(1, 1, 144, NetMemberSlotParam{});
    // Without this flag the panel would take no rows and the picture would show only the header.
    names.sorted = 1;
    list.SetUpNameList(&names);
    Shoot([&] {
        NetNetworkBg_Draw(NetBgView_Instance());
        // The header is not part of the panel's own drawing. It is placed at 170, above the list's
        // top at 200, and does not scroll with the rows.
        NetCharaNameRow::DrawHeader(170, kLayer);
        list.Draw(270, 200, kLayer);
    });
    picture = Picture();
    KeptScreenshots_Keep(shots, "profile_characters.png");
    EXPECT_GT(Bright(400, 205, 700, 250), 30) << "the first fighter's name";
    // This area is the first one moved down by the row height of 53. A third row would start at
    // about 311 and so reach into the area checked next.
    EXPECT_GT(Bright(400, 258, 700, 303), 30) << "the second fighter's name";
    EXPECT_LT(Bright(400, 320, 900, 380), 5) << "no third row";
}

TEST_F(ProfilePictures, PlayerWithoutBattles) {
    // A fresh log has no battles, which makes the sheet show its message in place of the rows.
    NetBattleLog empty;
    const int32_t mode = 0;
    panel.Open(&empty, &mode, NetActivity_MenuTexts());
    ShootSheet("profile_no_data.png");
    EXPECT_GT(Bright(440, 350, 840, 390), 30) << "the centred message";
    // This covers the same columns in which the first test finds the scroll bar, so a bar drawn
    // for an empty log would show up here.
    EXPECT_LT(Bright(960, 150, 1010, 600), 5) << "no scroll bar";
}

}  // namespace

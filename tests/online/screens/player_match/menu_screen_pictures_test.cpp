// The player-match menu screen in real pixels over the staged sample game,
// played with the menu pad: the list of eight found rooms with the cursor
// moved down onto the room of nine members and its rules in the info window,
// the row plates even under the owners' pictures (pm_search_results.png),
// the same room's rules turned to their second page with the seventh line
// (the note) alone (pm_room_info_page2.png), a
// room whose owner's long name is cut before the members' faces
// (pm_search_results_long_owner.png), and the root menu with its choices
// beside the search preview under its one key guide (pm_root_menu.png); and
// the key guides the settings menus show.
#include <gtest/gtest.h>

#include <algorithm>

#include "../../res/held_menu_pads.h"
#include "net/dialog/net_common_dialog.h"
#include "online/dialogs/search_result_relay.h"
#include "online/res/caption.h"
#include "online/screens/boards/board_windows.h"
#include "online/screens/player_match/menu_screen.h"
#include "online/ui/net_header_anim.h"
#include "replay/save/net_save_block.h"
#include "shell/scene_state.h"
#include "support/found_rooms_pictures.h"
#include "support/gl_picture.h"
#include "support/kept_screenshots.h"
#include "support/staged_screens.h"

namespace {

constexpr uint8_t kDown = 2, kRight = 6;

class MenuScreenPicture : public GlPictureTest<1280, 720> {
protected:
    void SetUp() override {
        GlPictureTest::SetUp();
        KeptScreenshots_Start(shots);
        StagedScreens_Start();
        savedLanguage = g_DisplaySettings.Language;
        FoundRoomsPictures_Start();
        ASSERT_TRUE(FoundRoomsPictures_UseLanguage(1));
        g_SceneState.scene = kSceneOnlineMenu;
        NetQuickFadeWindow_ClaimManager();
        NetHeaderAnim::Instance().state = 0;
        NetSaveData_Reset();
        NetCommonDlg_EnsureLoaded();
        NetSelectCursor_ActivateSets();
        g_PlayerMatchSearchResultSwitch.Open();
        g_NetRoomRowTable.Clear();
    }
    void TearDown() override {
        screen.Clear();
        g_NetRoomRowTable.Clear();
        g_PlayerMatchSearchResultSwitch.Close();
        NetSelectCursor_ReleaseSets();
        NetCommonDlg_CloseAndReset();
        NetSaveData_Reset();
        NetQuickFadeWindow_ReleaseManager();
        g_SceneState.scene = 0;
        FoundRoomsPictures_Stop(savedLanguage);
        StagedScreens_Stop();
        GlPictureTest::TearDown();
    }
    void Frame(std::initializer_list<int32_t> pressed = {}, uint8_t direction = 0) {
        HeldMenuPads_Set(pads, pressed, direction);
        screen.Update();
    }
    void Frames(int32_t n) {
        for (int32_t i = 0; i < n; ++i) Frame();
    }
    void Keep(const char* name) {
        Shoot([&] {
            NetNetworkBg_Draw(NetBgView_Instance());
            screen.Draw();
        });
        picture = Picture();
        KeptScreenshots_Keep(shots, name);
    }
    int32_t Lit(int32_t x0, int32_t y0, int32_t x1, int32_t y1) const {
        return PictureTest_Lit(picture, x0, y0, x1, y1);
    }

    const std::filesystem::path shots = TALVORIN_SCREENSHOT_DIR;
    ImagePixels picture;
    MenuPads pads;
    // The screen's guide caption, lent as the online screens lend theirs.
    NetCaption caption;
    NetPlayerMatchMenuScreen screen;
    int32_t savedLanguage = 1;
};

TEST_F(MenuScreenPicture, FoundRoomsWithTheHighlightedRoomsRulesOnTwoPages) {
    for (int32_t n = 0; n < kFoundRooms; ++n) g_NetRoomRowTable.Append(FoundRoom(n));
    screen.Open(kPmOpenResults, nullptr, nullptr);
    for (int32_t i = 0; i < 60 && screen.results.state != kPmResultInput; ++i) Frame();
    ASSERT_EQ(screen.results.state, kPmResultInput);
    Frame({}, kDown);
    Frames(30);
    ASSERT_EQ(screen.results.cursor, kFoundRoomBusy);
    ASSERT_EQ(screen.results.visual.info.state, kNetRoomInfoOpen);
    ASSERT_EQ(NetRoomInfoWindow::PageCount(screen.results.room), 2);
    Keep("pm_search_results.png");
    EXPECT_TRUE(screen.IsShowing(kPmItemResults));
    for (int32_t row = 0; row < kNetSearchResultRows; ++row)
        EXPECT_GT(Lit(440, 100 * row + 114, 600, 100 * row + 138), 60) << "the room's name on row " << row;
    EXPECT_GT(Lit(900, 120, 1270, 640), 3000) << "the info window";
    EXPECT_GT(Lit(870, 110, 874, 654), 200) << "the scroll bar";
    EXPECT_GT(PictureTest_White(picture, 928, 280, 1100, 600), 200) << "the rules under the first";
    // Under the owner's picture at a row's left end the plate is even: no
    // mark of the row cursor stands over the picture.
    for (const int32_t row : {0, 3}) {
        uint32_t lowest = 255, highest = 0;
        for (int32_t y = 100 * row + 138; y < 100 * row + 150; ++y)
            for (int32_t x = 396; x < 416; ++x) {
                const uint32_t c = picture.argb[size_t(y) * 1280 + size_t(x)];
                const uint32_t v = std::max({(c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF});
                lowest = std::min(lowest, v);
                highest = std::max(highest, v);
            }
        EXPECT_LT(highest - lowest, 12u) << "the plate under row " << row << "'s owner";
    }

    Frame({}, kRight);
    Frames(20);
    ASSERT_EQ(screen.results.visual.info.Page(), 1);
    Keep("pm_room_info_page2.png");
    EXPECT_GT(PictureTest_White(picture, 928, 245, 1180, 275), 100) << "the seventh line, the note";
    EXPECT_LT(PictureTest_White(picture, 928, 280, 1100, 600), 10) << "nothing under it";
}

// A room whose owner's name is longer than the row has room for: the name
// is cut before the members' faces, and nothing of it stands beyond them.
TEST_F(MenuScreenPicture, ALongOwnersNameEndsBeforeTheMembersFaces) {
    NetMenu_SetPersonaLookup([](uint64_t) { return std::string("Wilhelmina Ravenscroft"); });
    g_NetRoomRowTable.Append(FoundRoom(0));
    screen.Open(kPmOpenResults, nullptr, nullptr);
    for (int32_t i = 0; i < 60 && screen.results.state != kPmResultInput; ++i) Frame();
    ASSERT_EQ(screen.results.state, kPmResultInput);
    Frames(30);
    Keep("pm_search_results_long_owner.png");
    NetMenu_SetPersonaLookup(FoundRoomOwnerOf);
    // The owner's id line of the first row: the id from x 516, one face at
    // x 610.
    EXPECT_GT(PictureTest_White(picture, 516, 160, 600, 182), 40) << "the owner's name";
    EXPECT_EQ(PictureTest_White(picture, 604, 160, 610, 182), 0) << "a gap before the first face";
    EXPECT_EQ(PictureTest_White(picture, 645, 160, 775, 182), 0) << "nothing of the name past the face";
}

// The shipped key guides of the creation and search menus (caption messages
// 9 and 8) name the keys those menus answer, in both languages, and none
// they do not.
TEST_F(MenuScreenPicture, TheSettingsMenusKeyGuidesNameTheKeysTheyAnswerAndNoOther) {
    const struct {
        const char* menu;
        int32_t message;
    } menus[] = {{"create", 9}, {"search", 8}};
    const char* const answered[] = {"%DPAD_V%", "%DPAD_H%", "%OK%", "%START%", "%CANCEL%"};
    const char* const unanswered[] = {"%TRIANGLE%", "%SQUARE%", "%SELECT%", "%L1%", "%R1%"};
    for (const int32_t language : {1, 0}) {
        ASSERT_TRUE(FoundRoomsPictures_UseLanguage(language));
        for (const auto& m : menus) {
            const std::string guide = NetCaption_GetMessageText(m.message);
            for (const char* key : answered)
                EXPECT_NE(guide.find(key), std::string::npos) << m.menu << " " << key << " in " << language;
            for (const char* key : unanswered)
                EXPECT_EQ(guide.find(key), std::string::npos) << m.menu << " " << key << " in " << language;
        }
    }
}

TEST_F(MenuScreenPicture, TheRootMenuBesideTheSearchPreview) {
    screen.Open(kPmOpenMenu, &caption, nullptr);
    for (int32_t i = 0; i < 200 && screen.rootMenu.state != kPmRootChoosing; ++i) Frame();
    ASSERT_EQ(screen.rootMenu.state, kPmRootChoosing);
    Frames(20);
    Keep("pm_root_menu.png");
    EXPECT_TRUE(screen.IsShowing(kPmItemRootMenu));
    EXPECT_GT(Lit(40, 80, 360, 240), 100) << "the choices";
    EXPECT_GT(Lit(410, 115, 700, 141), 30) << "the search preview's title row";
    // One guide on the guide bar, the screen's caption, with the keys the
    // choices answer: the previewed menu's own guide stays out of sight.
    const std::string guide = NetCaption_GetMessageText(caption.messageId);
    for (const char* key : {"%TRIANGLE%", "%L1%", "%R1%", "%DPAD_H%", "%START%"})
        EXPECT_EQ(guide.find(key), std::string::npos) << key << " in " << guide;
    EXPECT_TRUE(screen.rootMenu.search.panel.caption.hidden) << "the search preview's guide";
    EXPECT_GT(Lit(960, 694, 1220, 716), 100) << "the caption's keys";
    EXPECT_EQ(Lit(600, 694, 900, 716), 0) << "nothing of a second guide left of the caption";
}

}  // namespace

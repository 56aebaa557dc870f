// The music window as a player sees it over the staged sample game: opened
// by a stand-in for the online root menu (which is not in the game yet) on
// the sample's music list, the cursor moved one step to "Random", kept as
// the screenshot online-music-window.png. The window's texts, the list's
// names and the record's sheets come from the staged files.
#include <gtest/gtest.h>

#include <filesystem>

#include "online/dialogs/music_select_window.h"
#include "online/res/music_choice.h"
#include "online/res/music_list.h"
#include "online/res/resource_record.h"
#include "online/ui/net_font.h"
#include "scene/online_sheets.h"
#include "shell/scene_state.h"
#include "sound/bgm_table.h"
#include "support/gl_picture.h"
#include "support/menu_pads.h"
#include "support/staged_screens.h"

namespace fs = std::filesystem;

namespace {

class MusicWindowPicture : public GlPictureTest<1280, 720> {
protected:
    void SetUp() override {
        GlPictureTest::SetUp();
        shots = TALVORIN_SCREENSHOT_DIR;
        user = PictureTest_UseOwnUserFolder(shots);
        StagedScreens_Start();
        NetFont_ResetState();
        g_SceneState.scene = kSceneOnlineMenu;
        // The list keeps only the pieces the BGM table holds.
        ASSERT_EQ(Bgm_LoadTable(), 1);
        g_NetMenuRes.loadSteps = {kNetStepMusicList, kNetStepIconSheet0, kNetStepIconSheet0 + 1,
                                  kNetStepIconSheet0 + 2, kNetStepIconSheet0 + 3, kNetStepListSheet,
                                  kNetStepSystemFont, kNetStepWindowPattern, kNetStepCsvTables};
        g_NetMenuRes.LoadNow(true, true);
        g_NetMenuRes.PollLoaded();
        g_NetMenuBgm = NetMenuBgmState{};
        g_NetMenuBgm.choice = kNetBgmTheme;
        g_NetSelectWindow.Reset();
    }
    void TearDown() override {
        g_NetSelectWindow.Reset();
        g_NetMenuRes.Release(kNetReleaseAll);
        g_SceneState.scene = 0;
        NetFont_ResetState();
        StagedScreens_Stop();
        GlPictureTest::TearDown();
    }

    fs::path shots;
    fs::path user;
    ImagePixels picture;
    MenuPads pads;
};

TEST_F(MusicWindowPicture, TheWindowShowsTheChosenPieceBetweenItsArrows) {
    ASSERT_TRUE(g_NetBgmList.built);
    ASSERT_GE(g_NetBgmList.entries.size(), 5u) << "the theme, random, silence and the sample's two pieces";
    EXPECT_STREQ(NetMusic_GetEntryName(1), "Random");
    // The stand-in for the root menu's music row.
    g_NetSelectWindow.Open(1);
    for (int32_t frame = 0; frame < 20; ++frame) {
        pads.Set({});
        g_NetSelectWindow.Update();
    }
    ASSERT_EQ(g_NetSelectWindow.state, kNetMusicWindowChoosing);
    EXPECT_EQ(g_NetSelectWindow.title, "Menu Music");
    pads.Set({}, 6);
    g_NetSelectWindow.Update();
    pads.Set({});
    g_NetSelectWindow.Update();
    ASSERT_EQ(g_NetSelectWindow.cursor.top + g_NetSelectWindow.cursor.row, 1);

    Shoot([] { g_NetSelectWindow.Draw(); });
    picture = Picture();
    PictureTest_Keep(user, shots, "online-music-window.png");
    EXPECT_GT(PictureTest_Lit(picture, 540, 280, 740, 320), 100) << "the title";
    EXPECT_GT(PictureTest_Lit(picture, 700, 330, 850, 370), 100) << "the piece's name";
    EXPECT_EQ(PictureTest_Lit(picture, 0, 0, 1280, 200), 0) << "nothing above the window";
}

}  // namespace

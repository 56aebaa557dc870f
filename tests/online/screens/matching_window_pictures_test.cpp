// The matching message windows in real pixels over the staged sample game
// and the online background, with the shipped pattern and texts: a window
// of two lines slid fully in (matching-window.png) and the training wait's
// window with its shipped texts (training-wait-window.png).
#include <gtest/gtest.h>

#include "online/res/resource_record.h"
#include "online/screens/matching_window.h"
#include "online/ui/net_network_bg.h"
#include "shell/scene_state.h"
#include "support/gl_picture.h"
#include "support/kept_screenshots.h"
#include "support/staged_screens.h"

namespace {

// Draws each matching window over the online background and checks the picture for bright text.
// SetUp loads the menu pattern and tables that the background and texts come from, each test steps
// its window until it is fully in, and Keep shoots and stores the result before the pixels are
// counted.
class MatchingWindowPicture : public GlPictureTest<1280, 720> {
protected:
    void SetUp() override {
        GlPictureTest::SetUp();
        KeptScreenshots_Start(shots);
        StagedScreens_Start();
        g_SceneState.scene = kSceneOnlineMenu;
        g_NetMenuRes.loadSteps = {kNetStepMenuPattern, kNetStepCsvTables};
        g_NetMenuRes.LoadNow(false, true);
        // Must come before the background is built, which takes the pattern data out of the loaded
        // record.
        g_NetMenuRes.PollLoaded();
        ASSERT_TRUE(NetNetworkBg_Build(&g_NetMenuRes.patMenu.data));
    }
    void TearDown() override {
        // The text window is a global, so a test that leaves it open would hand it on to the next
        // one.
        g_NetMatchTextWindow.Reset();
        NetNetworkBg_Release();
        g_NetMenuRes.Release(kNetReleaseAll);
        g_SceneState.scene = 0;
        StagedScreens_Stop();
        GlPictureTest::TearDown();
    }
    template <typename DrawWindow>
    void Keep(const char* name, DrawWindow drawWindow) {
        // Background first, so that the window lies over it in the same shot.
        Shoot([&] {
            NetNetworkBg_Draw(NetBgView_Instance());
            drawWindow();
        });
        picture = Picture();
        KeptScreenshots_Keep(shots, name);
    }
    int32_t Bright(int32_t x0, int32_t y0, int32_t x1, int32_t y1) const {
        return PictureTest_White(picture, x0, y0, x1, y1);
    }

    const std::filesystem::path shots = TALVORIN_SCREENSHOT_DIR;
    ImagePixels picture;
};

TEST_F(MatchingWindowPicture, TheWindowSlidesInWithItsTwoLines) {
    NetMatchingWindow window;
    window.Open(2, "Looking for a room...", "Please wait.", 600);
    // Drawing advances the slide, not only Update: seven draws here and the one in Keep make the
    // eight that revealCount reaches.
    for (int32_t frame = 0; frame < 7; ++frame) {
        window.Update();
        Shoot([&] { window.DrawIfVisible(); });
    }
    Keep("matching-window.png", [&] { window.DrawIfVisible(); });
    EXPECT_EQ(window.revealCount, 8);
    EXPECT_GT(Bright(884, 512, 1240, 540), 40) << "the title";
    EXPECT_GT(Bright(884, 552, 1240, 580), 20) << "the second line";
    EXPECT_EQ(Bright(0, 0, 840, 480), 0) << "nothing outside the window";
}

TEST_F(MatchingWindowPicture, TheTrainingWaitWindowShowsTheShippedTexts) {
    NetMatchTextWindow& window = g_NetMatchTextWindow;
    window.OpenWaiting();
    ASSERT_STREQ(window.title, "A challenger has come!");
    // The slide starts at 8 and loses 2 a step: 6, 4, 2, 0.
    for (int32_t frame = 0; frame < 4; ++frame) window.Step();
    EXPECT_EQ(window.slide, 0);
    Keep("training-wait-window.png", [&] { window.Draw(0); });
    EXPECT_GT(Bright(884, 512, 1240, 540), 40) << "the title";
    EXPECT_GT(Bright(884, 552, 1240, 580), 20) << "line A";
}

}  // namespace

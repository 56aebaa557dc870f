// The network-mode banner in real pixels over the online background, with
// the shipped pattern and battle words: a room member's banner with its
// turning icon (banner-room.png) and a guest's training banner whose
// connection is down (banner-stopped.png), both centred at the top, and none during an online
// match (banner-online-match.png).
#include <gtest/gtest.h>

#include "online/res/resource_record.h"
#include "online/screens/network_banner.h"
#include "online/ui/net_font.h"
#include "online/ui/net_network_bg.h"
#include "shell/scene_state.h"
#include "support/gl_picture.h"
#include "support/kept_screenshots.h"
#include "support/staged_screens.h"

namespace {

// Each test fills in the banner's inputs, shoots background and banner together through Keep, and
// counts coloured pixels in rectangles of the kept picture. SetUp loads the menu pattern that both
// the background and the icons are built from, so it must be loaded before either is built.
class NetworkBannerPicture : public GlPictureTest<1280, 720> {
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
        NetModeBanner_BuildIcons(&g_NetMenuRes.patMenu.data);
    }
    void TearDown() override {
        // Icons and background were built from the menu pattern, so they go before the record that
        // holds it.
        NetModeBanner_ReleaseIcons();
        NetNetworkBg_Release();
        g_NetMenuRes.Release(kNetReleaseAll);
        g_SceneState.scene = 0;
        StagedScreens_Stop();
        GlPictureTest::TearDown();
    }
    void Keep(const char* name, const NetModeBannerInputs& in) {
        Shoot([&] {
            NetNetworkBg_Draw(NetBgView_Instance());
            NetMenu_DrawNetworkModeBanner(in);
        });
        // The next Keep replaces this picture, so a check must come before the following shot.
        picture = Picture();
        KeptScreenshots_Keep(shots, name);
    }
    // Pixels of the banner's amber text colour.
    int32_t Amber(int32_t x0, int32_t y0, int32_t x1, int32_t y1) const {
        // The rectangle leaves out x1 and y1 and must lie inside the picture, as nothing clips it.
        // Blue has to stay below 90, which keeps white pixels out of the count.
        int32_t n = 0;
        for (int32_t y = y0; y < y1; ++y)
            for (int32_t x = x0; x < x1; ++x) {
                const uint32_t c = picture.argb[size_t(y) * size_t(picture.width) + size_t(x)];
                n += ((c >> 16) & 0xFF) > 200 && ((c >> 8) & 0xFF) > 170 && (c & 0xFF) < 90;
            }
        return n;
    }

    const std::filesystem::path shots = TALVORIN_SCREENSHOT_DIR;
    ImagePixels picture;
};

TEST_F(NetworkBannerPicture, ARoomMembersBannerShowsItsIconAndWordCentredAtTheTop) {
    NetModeBannerInputs in;
    in.roomFlag = true;
    ASSERT_NE(NetModeBanner_Text(kBannerRoom, true), nullptr);
    ASSERT_NE(NetModeBanner_Icon(true), nullptr);
    // The icon turns a picture every half second.
    for (int32_t frame = 0; frame < 30; ++frame) NetModeBanner_UpdateIfShown(in);
    Keep("banner-room.png", in);
    // The expected left edge follows from the measured text, so it moves with the words and font;
    // the first 32 pixels from it belong to the icon and the words come after.
    const int32_t left = NetModeBanner_X(NetFont_MeasureText(NetModeBanner_Text(kBannerRoom, true)));
    EXPECT_GT(Amber(left + 32, 10, 880, 42), 40) << "the word after the icon";
    EXPECT_GT(Amber(left, 12, left + 32, 40), 0) << "the icon's lit dot";
    EXPECT_EQ(Amber(0, 0, left, 60), 0) << "nothing left of the banner";
    EXPECT_EQ(Amber(0, 60, 1280, 720), 0) << "nothing below the banner";
}

TEST_F(NetworkBannerPicture, AGuestsTrainingBannerWithTheConnectionDownShowsTheStopIcon) {
    NetModeBannerInputs in;
    in.networkMode = 1;
    in.trainingWait = true;
    Keep("banner-stopped.png", in);
    const int32_t left = NetModeBanner_X(NetFont_MeasureText(NetModeBanner_Text(kBannerTrainingGuest, false)));
    EXPECT_GT(Amber(left + 32, 10, 1280 - left, 42), 40) << "the words after the icon";
    // This icon is looked for in white, since Amber would not count its bar.
    EXPECT_GT(PictureTest_White(picture, left, 12, left + 32, 40), 0) << "the stop icon's bar";
    // Only networkBattle differs from the shot before, so the banner's absence comes from that
    // flag alone.
    NetModeBannerInputs match = in;
    match.networkBattle = true;
    Keep("banner-online-match.png", match);
    // Neither count can be negative, so a sum of zero means both are zero.
    EXPECT_EQ(Amber(0, 0, 1280, 60) + PictureTest_White(picture, 0, 0, 1280, 60), 0)
        << "no banner during an online match";
}

}  // namespace

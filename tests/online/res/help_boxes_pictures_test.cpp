// The player-match menus' help boxes in real pixels over the staged sample
// game, with the online background, the shipped menu-info tables and the
// info box's frame: the room creation box following its cursor to the
// second setting (create-menu-help.png), and the root-menu box on the
// owner's layer describing the search item (room-search-help.png). An
// invisible creation box leaves the screen bare.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "online/res/help_boxes_menus.h"
#include "online/res/resource_record.h"
#include "online/ui/net_network_bg.h"
#include "support/gl_picture.h"
#include "support/kept_screenshots.h"
#include "support/staged_screens.h"

namespace {

class MenuHelpBoxPicture : public GlPictureTest<1280, 720> {
protected:
    void SetUp() override {
        GlPictureTest::SetUp();
        KeptScreenshots_Start(shots);
        StagedScreens_Start();
        g_NetMenuRes.loadSteps = {kNetStepMenuPattern, kNetStepCsvTables};
        g_NetMenuRes.LoadNow(false, true);
        g_NetMenuRes.PollLoaded();
        ASSERT_TRUE(NetNetworkBg_Build(&g_NetMenuRes.patMenu.data));
        NetHeaderAnim::Instance().Reset();
        NetMenuBg_Reset();
    }
    void TearDown() override {
        NetHeaderAnim::Instance().Reset();
        NetNetworkBg_Release();
        g_NetMenuRes.Release(kNetReleaseAll);
        StagedScreens_Stop();
        GlPictureTest::TearDown();
    }
    void Keep(const char* name, const std::function<void()>& draw) {
        Shoot([&] {
            NetNetworkBg_Draw(NetBgView_Instance());
            draw();
        });
        picture = Picture();
        if (name) KeptScreenshots_Keep(shots, name);
    }
    // Pixels of the rectangle bright enough to be text over the box.
    int32_t Bright(int32_t x0, int32_t y0, int32_t x1, int32_t y1) const {
        int32_t n = 0;
        for (int32_t y = y0; y < y1; ++y)
            for (int32_t x = x0; x < x1; ++x) {
                const uint32_t c = picture.argb[size_t(y) * 1280 + size_t(x)];
                n += std::min({(c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF}) > 200;
            }
        return n;
    }

    const std::filesystem::path shots = TALVORIN_SCREENSHOT_DIR;
    ImagePixels picture;
};

TEST_F(MenuHelpBoxPicture, TheCreationBoxFollowsItsCursorAndAnInvisibleOneDrawsNothing) {
    NetCreateMenuHelpBox<> help;
    help.Open(false, true, 0, 0);
    for (int32_t frame = 0; frame < 5; ++frame) help.Update(0, 0);
    const char* first = help.box.text;
    help.Update(1, 0);
    ASSERT_NE(help.box.text, nullptr);
    EXPECT_STRNE(help.box.text, first) << "the second setting's description";
    for (int32_t frame = 0; frame < 5; ++frame) help.Update(1, 0);
    Keep("create-menu-help.png", [&] { help.Draw(); });
    EXPECT_GT(Bright(210, 605, 800, 630), 100) << "the text at (210, 605)";

    NetCreateMenuHelpBox<> hidden;
    hidden.Open(false, false, 0, 0);
    for (int32_t frame = 0; frame < 5; ++frame) hidden.Update(0, 0);
    Keep(nullptr, [&] { hidden.Draw(); });
    EXPECT_EQ(Bright(210, 605, 800, 630), 0) << "an invisible box draws nothing";
}

TEST_F(MenuHelpBoxPicture, TheRootMenuBoxDrawsOnTheOwnersLayer) {
    NetRoomSearchHelpBox<> help;
    help.Open(1);
    for (int32_t frame = 0; frame < 5; ++frame) help.Update(1);
    Keep("room-search-help.png", [&] { help.Draw(200); });
    EXPECT_GT(Bright(210, 605, 800, 630), 100);
}

}  // namespace

// The options scene in a headless window on the sample game folder, entered
// through the scene switcher in Japanese and in English: the now-loading
// frame, the list once its fade has ended and the controller page open over
// it are saved as screenshots, and the list's plates, its cursor, the
// background and the help line are checked in real pixels.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "files/lang_path.h"
#include "gfx/bm_font.h"
#include "gfx/draw_list.h"
#include "gfx/screenshot.h"
#include "input/numpad_direction.h"
#include "input/pad_test_fixture.h"
#include "menu/menu_shell_hooks.h"
#include "menu/options_scene.h"
#include "scene/option_page.h"
#include "scene/option_text.h"
#include "scene/sys_string.h"
#include "scene/sys_window.h"
#include "shell/scene_state.h"
#include "shell/scene_switcher.h"
#include "shell/settings_file.h"
#include "menu/menu_screen_test.h"
#include "support/gl_picture.h"
#include "systext/replace_system_words.h"

namespace {

constexpr int32_t kShotDecide = 3;

int32_t Channel(uint32_t argb, int shift) { return int32_t(argb >> shift & 0xFF); }
int32_t Brightest(uint32_t argb) { return std::max({Channel(argb, 16), Channel(argb, 8), Channel(argb, 0)}); }

class OptionsScreenshot : public MenuScreenTest {
protected:
    void SetUp() override {
        MenuScreenTest::SetUp();
        Menu_InstallOptionPages();
        OptionsScene_Register();
    }
    void TearDown() override {
        OptionsScene_Reset();
        SceneProc_Reset();
        OptionPage_UnregisterAll();
        OptionText_Release();
        OptionHelp_Release();
        MenuScreenTest::TearDown();
    }

    // The texts and fonts of one language, as the wake-up load leaves them.
    static void LoadOptionLanguage(int32_t language) {
        LoadLanguage(language);
        OptionText_Load();
        OptionHelp_Load();
    }

    void Shoot() {
        Screenshot_Request();
        EXPECT_EQ(Screenshot_Save(nullptr), 1);
    }
};

TEST_F(OptionsScreenshot, ListAndControllerPageInEachLanguage) {
    const std::filesystem::path shots = TALVORIN_SCREENSHOT_DIR;
    std::filesystem::remove_all(shots);
    Os_SetUserFolder(shots.string());
    for (const int32_t language : {0, 1}) {
        SCOPED_TRACE("language " + std::to_string(language));
        LoadOptionLanguage(language);
        ASSERT_NE(OptionText_Get(kOptionRowReset), nullptr) << "the option texts are in the game folder";

        Scene_Change(kSceneOptions);
        Frame();
        Shoot();
        for (int i = 0; i < 5000 && OptionsScene_State() <= kOptionsLoading; ++i) {
            Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        for (int i = 0; i < kOptionsFadeFrames + 8; ++i) Frame();
        ASSERT_EQ(OptionsScene_State(), kOptionsList);
        Shoot();
        // The first plate's lettering, the warm cursor under it, the list's
        // dark glass, the lit backdrop and the help line below the list.
        EXPECT_GT(Brightest(Pixel(92, 112)), 60);
        EXPECT_GT(Channel(Pixel(250, 112), 16), Channel(Pixel(250, 152), 16) + 30) << "the cursor warms the first plate";
        EXPECT_GT(Brightest(Pixel(1000, 400)), 10) << "the backdrop is not black";
        bool help = false;
        // Past the first word: a line cut at a comma would end before x 300.
        for (int32_t x = 300; x < 460 && !help; x += 2)
            for (int32_t y = 580; y < 600 && !help; ++y) help = Brightest(Pixel(x, y)) > 200;
        EXPECT_TRUE(help) << "the first entry's help line is drawn whole";

        for (int32_t step = 0; step < kOptionPageController; ++step) {
            Frame(-1, kDirDown);
            for (int i = 0; i < 6; ++i) Frame();
        }
        ASSERT_EQ(OptionsScene_Cursor(), kOptionPageController);
        Frame(kShotDecide);
        for (int i = 0; i < 12; ++i) Frame();
        ASSERT_EQ(OptionsScene_State(), kOptionsPage);
        Shoot();

        OptionsScene_Reset();
        SceneState_Reset();
        SysWinSkin_Release();
        BMFont_ReleaseAll();
    }
    for (const char* name : {"00000000.png", "00000002.png", "00000005.png"})
        EXPECT_TRUE(std::filesystem::exists(shots / "ScreenShot" / name)) << name;
}

}  // namespace

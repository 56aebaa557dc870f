// The single-player menu on the sample game folder in a headless window,
// played with fake pads through the scene switcher as the game runs it:
// from the main menu into scene 47, over both fighters of the grid, through
// the colour select and the mode list to the notice of a row the game does
// not have yet and to the hand-over to the light select, back to the main
// menu, and in again. Screenshots of the grid on each fighter, the colour
// select and the mode list with its records panel are saved.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "battle/records/chara_table.h"
#include "boot/boot_services.h"
#include "boot/boot_shell_hooks.h"
#include "charaselect/colour_rules.h"
#include "charaselect/select_lite.h"
#include "charaselect/select_records.h"
#include "chara/state/battle_flow_state.h"
#include "flow/scene_fade.h"
#include "gfx/draw_list.h"
#include "gfx/screenshot.h"
#include "menu/main_menu.h"
#include "menu/menu_screen_test.h"
#include "menu/menu_shell_hooks.h"
#include "menu/options_scene.h"
#include "menu/single/single_result_record.h"
#include "menu/single/single_menu.h"
#include "menu/title_scene.h"
#include "scene/option_page.h"
#include "scene/option_text.h"
#include "scene/scene_resource_thread.h"
#include "script/scene_vm.h"
#include "shell/scene_state.h"
#include "shell/scene_switcher.h"

namespace {

// Decide and cancel swapped, as the game starts; 8 is START.
constexpr int32_t kPlayDecide = 3;
constexpr int32_t kPlayCancel = 2;
constexpr int32_t kPlayStart = 8;

bool FakeArcadeStep() { return true; }

class SingleMenuPlay : public MenuScreenTest {
protected:
    void SetUp() override {
        MenuScreenTest::SetUp();
        LoadLanguage(1);
        ASSERT_TRUE(BtlCharaTbl_LoadAll());
        Boot_RegisterScenes();
        Menu_InstallOptionPages();
        Menu_RegisterFrontEnd();
        SceneState_Reset();
        MainMenu_Reset();
        SingleMenuMemory = SingleMenuMemoryRecord{};
        g_SingleProfileTemplate = SingleProfile{};
        CharaSel_ResetColourCounts();
        // Every load ends at the poll that follows its start, and the
        // preview thread is waited for, so no frame depends on thread speed.
        SceneResourceThread_SetWaitOnPoll(true);
        Os_SetUserFolder(TALVORIN_SCREENSHOT_DIR);
    }
    void TearDown() override {
        SingleMenu_Release();
        OptionsScene_Reset();
        OptionText_Release();
        TitleScene_Reset();
        MainMenu_Reset();
        {
            SceneVmLock lock = SceneVm_Lock();
            SceneVm_Release();
        }
        SceneResourceThread_SetWaitOnPoll(false);
        BootServices boot = g_BootServices;
        boot.flow.arcadeMenuStep = nullptr;
        Boot_SetServices(boot);
        SceneProc_Reset();
        BtlCharaTbl_Reset();
        CharaSel_ResetColourCounts();
        MenuScreenTest::TearDown();
    }

    bool RunUntil(const std::function<bool()>& done, int32_t limit = 600) {
        for (int32_t i = 0; i < limit && !done(); ++i) Frame();
        return done();
    }
    void Shoot() {
        Screenshot_Request();
        EXPECT_EQ(Screenshot_Save(nullptr), 1);
    }
    static CSingleMenuCS& M() { return *SingleMenu_Get(); }
    // The menu at rest in the grid: loaded, faded in and every icon shown.
    static bool GridReady() {
        CSingleMenuCS* m = SingleMenu_Get();
        return m && m->outer == kSingleRunning && m->sub == kSingleGrid && m->phase == kSinglePhaseIdle &&
               m->visuals.introFrames >= m->visuals.introLength && !g_SceneFade.active;
    }
    static bool ModeListReady() {
        CSingleMenuCS* m = SingleMenu_Get();
        return m && m->outer == kSingleRunning && m->sub == kSingleModeList && m->phase == kSinglePhaseIdle;
    }
    void EnterFromMainMenu() {
        MainMenuCursorPos = 0;
        Scene_Change(kSceneMainMenu);
        ASSERT_TRUE(RunUntil([] { return MainMenu_State() == kMainMenuInput; }));
        Frame(kPlayDecide);
        ASSERT_TRUE(RunUntil([] { return g_SceneState.scene == kSceneSingleMenu; }));
        ASSERT_TRUE(RunUntil(GridReady));
    }
    // Decide on the row under the cursor after moving there.
    void ChooseRow(int32_t row) {
        while (M().row != row) Frame(-1, row > M().row ? 2 : 8);
        Frame(kPlayDecide);
    }
};

TEST_F(SingleMenuPlay, AFighterItsColourAndEachRowThenBackAndInAgain) {
    EnterFromMainMenu();
    EXPECT_EQ(M().cursor, 0);
    EXPECT_EQ(M().side, 0);
    Shoot();  // the grid on Kesra
    Frame(-1, 6);
    EXPECT_EQ(M().cursor, 1);
    Frame();
    Shoot();  // the grid on Ombrel
    Frame(-1, 4);
    ASSERT_EQ(M().cursor, 0);

    // START opens the colour select with the favourite colour; right twice,
    // then decide with START held keeps the colour as the favourite.
    Frame(kPlayStart);
    ASSERT_EQ(M().sub, kSingleColour);
    ASSERT_TRUE(RunUntil([] { return M().shared.previews[0].state.load() == kSinglePreviewLoaded; }));
    // Kesra's colours in order: 0, 1, 2, ...
    Frame(-1, 6);
    EXPECT_EQ(g_CharaSelSides[0].color, 1);
    Frame(-1, 6);
    EXPECT_EQ(g_CharaSelSides[0].color, 2);
    Frame(-1, 4);
    EXPECT_EQ(g_CharaSelSides[0].color, 1);
    for (int32_t i = 0; i < 8; ++i) Frame();
    Shoot();  // the colour select
    FramePressing({kPlayDecide, kPlayStart});
    EXPECT_EQ(M().sub, kSingleGrid);
    EXPECT_EQ(g_CharaSelSides[0].color, 1);
    EXPECT_EQ(SingleResult_FavouriteColour(g_SingleResults[0], 0), 1);

    // Decide opens the mode list at row 0 after 36 frames and the fade.
    Frame(kPlayDecide);
    EXPECT_EQ(M().chara, 0);
    EXPECT_EQ(M().phase, kSinglePhaseOpening);
    ASSERT_TRUE(RunUntil(ModeListReady, 100));
    EXPECT_EQ(M().row, 0);
    EXPECT_EQ(M().panel.values[1], "----") << "Kesra has no records yet";
    Shoot();  // the mode list with its records panel
    Frame(-1, 8);
    EXPECT_EQ(M().row, 5) << "up from the first row wraps to the last";
    Frame(-1, 2);
    EXPECT_EQ(M().row, 0);

    // Without the arcade menu rows 0-3 show the notice and stay (row 4, the
    // missions, is played in the tutorial's road tests).
    for (int32_t row : {0, 1, 2, 3}) {
        ChooseRow(row);
        EXPECT_TRUE(M().noticeOpen) << row;
        ASSERT_TRUE(RunUntil([] { return M().noticeOpen && M().dialog.phase == kDlgPhaseInput; }, 60));
        Frame(kPlayDecide);
        ASSERT_TRUE(RunUntil([] { return !M().noticeOpen; }, 60));
        EXPECT_EQ(M().sub, kSingleModeList) << row;
    }
    // Row 5 goes back to the grid.
    ChooseRow(5);
    EXPECT_EQ(M().sub, kSingleGrid);
    ASSERT_TRUE(RunUntil(GridReady));

    // With the arcade menu there, row 1 opens its option page, whose first
    // item goes ahead, and hands over to scene 42.
    BootServices boot = g_BootServices;
    boot.flow.arcadeMenuStep = FakeArcadeStep;
    Boot_SetServices(boot);
    OptionText_Load();
    Frame(kPlayDecide);
    ASSERT_TRUE(RunUntil(ModeListReady, 100));
    ChooseRow(1);
    ASSERT_TRUE(RunUntil([] { return OptionsScene_State() == kOptionsPage; }, 600));
    EXPECT_EQ(OptionsScene_GetOpenPageKind(), kOptionPageSingle);
    for (int32_t i = 0; i < 6; ++i) Frame();
    Frame(kPlayDecide);
    ASSERT_TRUE(RunUntil([] { return g_SceneState.scene != kSceneSingleMenu; }, 100));
    EXPECT_EQ(g_SceneState.scene, kSceneArcadeLoading);
    EXPECT_EQ(SingleMenu_Get(), nullptr);
    EXPECT_EQ(g_CharaSelectLite.side, 0);
    EXPECT_EQ(g_CharaSelectLite.entries[0].chara, 0);
    EXPECT_EQ(g_CharaSelectLite.entries[0].color, 0) << "row 5 forgot the colour";
    EXPECT_EQ(g_CharaSelectLite.pads[0], 0);
    EXPECT_EQ(g_CharaSelectLite.playKind, 1);

    // Back from play (the title's entry 17): the mode list of Kesra at row 1.
    Scene_Change(kSceneSingleMenu, 17);
    ASSERT_TRUE(RunUntil(ModeListReady));
    EXPECT_EQ(M().chara, 0);
    EXPECT_EQ(M().row, 1);
    // Cancel: the grid with the favourite colour, then the main menu.
    Frame(kPlayCancel);
    EXPECT_EQ(M().sub, kSingleGrid);
    EXPECT_EQ(g_CharaSelSides[0].color, 1);
    ASSERT_TRUE(RunUntil(GridReady));
    Frame(-1, 6);
    Frame(kPlayCancel);
    ASSERT_TRUE(RunUntil([] { return g_SceneState.scene == kSceneMainMenu; }, 100));
    EXPECT_EQ(SingleMenu_Get(), nullptr);

    // In again: the grid with the cursor where it was left.
    ASSERT_TRUE(RunUntil([] { return MainMenu_State() == kMainMenuInput; }));
    Frame(kPlayDecide);
    ASSERT_TRUE(RunUntil([] { return g_SceneState.scene == kSceneSingleMenu; }));
    ASSERT_TRUE(RunUntil(GridReady));
    EXPECT_EQ(M().cursor, 1);
}

}  // namespace

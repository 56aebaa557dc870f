// The pad button screen over the controller page the menus register for
// it: presses assigned to the settings record's row of the screen's pad, the
// settings applied on closing; a screen whose page kind has no page ends at
// once.
#include <gtest/gtest.h>

#include "input/pad_state.h"

#include <chrono>
#include <thread>

#include "input/pad_config.h"
#include "input/pad_test_fixture.h"
#include "menu/menu_shell_hooks.h"
#include "menu/option_controller_page.h"
#include "menu/system_setting_record.h"
#include "platform/os/folders.h"
#include "replay/save/system_save.h"
#include "scene/pad_set_screen.h"
#include "support/temp_folder.h"

namespace {

class PadSetScreenTest : public PadViewTest {
protected:
    // The services and pages are installed before a screen is built, and the save record is reset
    // so the button rows start from known values.
    void SetUp() override {
        PadViewTest::SetUp();
        Menu_InstallSettingServices();
        Menu_InstallOptionPages();
        Os_SetGameFolder(folder.Path().string());
        Os_SetUserFolder(folder.Path().string());
        PadConfigSys_Get().Init();
        SystemSave_Reset();
    }
    // Empty services replace the test's own, so later tests do not reach its hook.
    void TearDown() override {
        PadConfig_SetServices({});
        OptionPage_UnregisterAll();
        OptionPage_SetServices({});
        PadViewTest::TearDown();
    }
    // Runs one update with any number of buttons pressed together, then clears the input so each
    // press lasts one frame.
    void Step(CPadSetCS& screen, std::initializer_list<int32_t> buttons = {}, uint8_t dir = 0) {
        for (int32_t button : buttons) menu.pads[0].buttons[button] = kPressedNow;
        // Menus read the direction with key repeat.
        if (dir) menu.pads[0].dir = menu.pads[0].repeatDir = Dir(dir, dir, 0);
        screen.Update();
        std::fill(std::begin(menu.pads[0].buttons), std::end(menu.pads[0].buttons), 0);
        menu.pads[0].dir = menu.pads[0].repeatDir = PadDirWord{};
    }
    TempFolder folder;
};

TEST_F(PadSetScreenTest, ButtonsPressedOnThePageGoToThePadsSettingsRowAndApplyOnClosing) {
    // The rows and the flag are static so the lambda can use them without captures and they
    // outlive the test body.
    static int8_t settingsRows[4][kSettingsRowButtons];
    for (auto& row : settingsRows)
        std::copy_n(std::begin({0, 1, 2, 3, 6, 5, 4, 7, -1, 9, 10, 11}), kSettingsRowButtons, row);
    static bool applied = false;
    PadConfigServices services;
    // Any request for a row marks the settings as applied. Pads outside 0 to 3 get null.
    services.settingsPadRow = [](int32_t pad) -> const int8_t* {
        applied = true;
        return pad >= 0 && pad < 4 ? settingsRows[pad] : nullptr;
    };
    PadConfig_SetServices(services);

    CPadSetCS screen(0);
    screen.StartLoad();
    // The sleep gives loading real time; 2000 rounds bound the wait.
    for (int i = 0; i < 2000 && screen.state == kPadSetLoading; ++i) {
        screen.Update();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(screen.state, kPadSetRunning) << "missing cursor art does not stop the screen";
    ASSERT_TRUE(screen.Page());
    EXPECT_EQ(screen.Page()->layer, kPadSetLayer);

    // The cursor starts on row 14, the exit row, and this down must leave it there.
    Step(screen, {}, 2);
    EXPECT_EQ(static_cast<COptionController*>(screen.Page())->Panel(0).row, 14)
        << "a move while the page opens is not taken";
    // Starts at 1 because the step above already used the first opening frame.
    for (int i = 1; i < kOptionPageFadeSteps; ++i) Step(screen);
    // Decide makes a row wait for the button pressed next.
    const int32_t kDecide = __builtin_ctz(PadState_DecideMask(menu));
    // Down wraps from row 14 to row 0, which takes button 5. Two more downs reach row 2, which
    // takes button 1, so row 1 gets row 2's old button 2.
    Step(screen, {}, 2);
    Step(screen, {kDecide});
    Step(screen, {5});
    Step(screen, {}, 2);
    Step(screen, {}, 2);
    Step(screen, {kDecide});
    Step(screen, {1});
    const int8_t* row = SystemSetting_Live().PadRow(0);
    EXPECT_EQ(row[0], 5);
    EXPECT_EQ(row[2], 1);
    EXPECT_EQ(row[1], 2) << "row 1 had button 1: it takes row 2's old one";
    EXPECT_EQ(SystemSetting_Live().PadRow(1)[0], 0) << "the other pads' rows stay";
    // The record changes with each press, but the pad maps are not rebuilt until closing.
    EXPECT_FALSE(applied) << "the pad maps wait for the screen to close";

    Step(screen, {kSubButton});
    EXPECT_EQ(screen.state, kPadSetClosing);
    // Closing takes as many steps as opening; the state is done after the last one, and IsDone is
    // checked one update later.
    for (int i = 0; i < kOptionPageFadeSteps; ++i) Step(screen);
    EXPECT_EQ(screen.state, kPadSetDone);
    EXPECT_TRUE(applied) << "the settings record's rows apply once the page has closed";
    Step(screen);
    EXPECT_TRUE(screen.IsDone());
    screen.Release();
}

TEST_F(PadSetScreenTest, AScreenWhosePageKindHasNoPageIsDoneAtOnce) {
    OptionPage_Register(kOptionPageKeyboard, nullptr);
    CKeyboardSetCS screen;
    EXPECT_FALSE(screen.Page()) << "no keyboard page registered";
    // With no page to load, the state goes straight to done without an update.
    screen.StartLoad();
    EXPECT_EQ(screen.state, kPadSetDone);
    // Update and Draw must both cope with the absent page.
    screen.Update();
    EXPECT_TRUE(screen.IsDone());
    screen.Draw();
}

}  // namespace

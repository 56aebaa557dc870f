// The pad button screen over the page the menus register for it: presses
// assigned, the pad setting file saved, the settings applied on closing; a
// screen whose page kind has no page ends at once.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "input/pad_config.h"
#include "input/pad_test_fixture.h"
#include "menu/menu_shell_hooks.h"
#include "platform/os/folders.h"
#include "scene/pad_set_screen.h"
#include "support/temp_folder.h"

namespace {

constexpr uint8_t kPressedNow = kPadHeld | kPadPressed;
// With the swap flag the fixture sets, cancel is button 2.
constexpr int32_t kCancel = 2;

class PadSetScreenTest : public PadViewTest {
protected:
    void SetUp() override {
        PadViewTest::SetUp();
        Menu_InstallOptionPages();
        Os_SetGameFolder(folder.Path().string());
        Os_SetUserFolder(folder.Path().string());
        PadConfigSys_Get().Init();
    }
    void TearDown() override {
        PadConfig_SetServices({});
        OptionPage_UnregisterAll();
        OptionPage_SetServices({});
        PadViewTest::TearDown();
    }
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

TEST_F(PadSetScreenTest, ButtonsPressedOnThePageAreAssignedSavedAndTheSettingsAppliedOnClosing) {
    static int8_t settingsRow[kSettingsRowButtons] = {7, 1, 2, 3, -1, -1, -1, -1, -1, 9, 11, 10};
    static bool applied = false;
    PadConfigServices services;
    services.settingsPadRow = [](int32_t pad) -> const int8_t* {
        applied = true;
        return pad == 3 ? settingsRow : nullptr;
    };
    PadConfig_SetServices(services);

    CPadSetCS screen(0);
    screen.StartLoad();
    for (int i = 0; i < 2000 && screen.state == kPadSetLoading; ++i) {
        screen.Update();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(screen.state, kPadSetRunning) << "missing cursor art does not stop the screen";
    ASSERT_TRUE(screen.Page());
    EXPECT_EQ(screen.Page()->layer, kPadSetLayer);
    EXPECT_EQ(screen.Page()->height, 600);

    Step(screen, {5});
    EXPECT_EQ(PadConfig_GetRecord(0)->assignment[0], 0) << "a press while the page opens is not taken";
    for (int i = 1; i < kOptionPageFadeSteps; ++i) Step(screen);
    Step(screen, {5});
    EXPECT_EQ(PadConfig_GetRecord(0)->assignment[0], 5);
    Step(screen, {}, 2);
    Step(screen, {}, 2);
    Step(screen, {1});
    EXPECT_EQ(PadConfig_GetRecord(0)->assignment[2], 1);
    EXPECT_FALSE(applied);

    Step(screen, {kCancel});
    EXPECT_EQ(screen.state, kPadSetClosing);
    for (int i = 0; i < kOptionPageFadeSteps; ++i) Step(screen);
    EXPECT_EQ(screen.state, kPadSetDone);
    EXPECT_TRUE(applied) << "the settings record's rows apply once the page has closed";
    EXPECT_EQ(PadConfig_GetRecord(3)->assignment[0], 7);
    Step(screen);
    EXPECT_TRUE(screen.IsDone());
    screen.Release();

    PadConfigSys_Get().Init();
    EXPECT_EQ(PadConfig_GetRecord(0)->assignment[0], 5) << "the page saved the pad setting file";
    EXPECT_EQ(PadConfig_GetRecord(0)->assignment[2], 1);
    EXPECT_EQ(PadConfig_GetRecord(1)->assignment[0], 0);
}

TEST_F(PadSetScreenTest, AScreenWhosePageKindHasNoPageIsDoneAtOnce) {
    CKeyboardSetCS screen;
    EXPECT_FALSE(screen.Page()) << "the keyboard page is not registered yet";
    screen.StartLoad();
    EXPECT_EQ(screen.state, kPadSetDone);
    screen.Update();
    EXPECT_TRUE(screen.IsDone());
    screen.Draw();
}

}  // namespace

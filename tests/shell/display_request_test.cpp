/*
 * Checks how a wanted display mode travels from a key press to the graphics device, with hooks
 * that record what they are told. SetUp installs one ShellHooks object whose lambdas append to
 * g_requestCalls or answer from g_lost, g_ready and g_resetWorks, so a test steers the device by
 * setting a flag and reads the result from the order of the recorded strings. Alt+Enter only
 * leaves a request pending; Display_ApplyRequest is what turns a request into device calls, stored
 * settings and a cleared in-progress flag.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/frame_step.h"
#include "shell/main_loop.h"
#include "shell/settings_file.h"
#include "shell/shell_hooks.h"

namespace {
std::vector<std::string> g_requestCalls;
bool g_lost = false;
bool g_ready = false;
bool g_resetWorks = true;
// Registered by address, so it has to outlive SetUp. The lambdas below capture nothing, which is
// why the state they use sits at namespace scope too.
ShellHooks g_device;

class DisplayRequestTest : public ::testing::Test {
protected:
    void SetUp() override {
        Settings_Reset();
        g_requestCalls.clear();
        g_lost = false;
        g_ready = false;
        g_resetWorks = true;
        Frame_SetDisplayChangeInProgress(false);
        g_device = ShellHooks{};
        g_device.name = "device";
        g_device.resetDevice = [] {
            g_requestCalls.push_back("reset");
            return g_resetWorks;
        };
        DisplayHooks& h = g_device.display;
        h.deviceLost = [] { return g_lost; };
        h.deviceReadyForReset = [] { return g_ready; };
        h.setVSync = [](bool on) { g_requestCalls.push_back(on ? "vsync on" : "vsync off"); };
        h.setWindowed = [](bool windowed) { g_requestCalls.push_back(windowed ? "windowed" : "exclusive"); };
        // In this lambda h is the height and hides the hooks reference of the same name.
        h.setBackBufferSize = [](int32_t w, int32_t h) {
            g_requestCalls.push_back("size " + std::to_string(w) + "x" + std::to_string(h));
        };
        h.setAntialias = [](int32_t samples) { g_requestCalls.push_back("aa " + std::to_string(samples)); };
        // The one object serves both as a subsystem and as the provider of resetDevice. An empty
        // string means the hooks were accepted; otherwise the test stops here.
        ASSERT_EQ(Shell_SetHooks({.subsystems = {&g_device}, .resetDevice = {&g_device}}), "");
    }
    void TearDown() override { Shell_ClearHooks(); }
};
}  // namespace

TEST_F(DisplayRequestTest, AltEnterTogglesBetweenWindowAndExclusiveFullScreen) {
    EXPECT_EQ(Display_ToggledFullScreen(0), 1);
    EXPECT_EQ(Display_ToggledFullScreen(2), 1);
    // Modes 0 and 2 both go to 1, but 1 goes back to 0, so toggling twice from 2 does not return
    // to 2.
    EXPECT_EQ(Display_ToggledFullScreen(1), 0);

    // Only a fresh press of Enter with Alt held asks for the change.
    const struct {
        uint8_t key;
        bool alt, repeat, asks;
    } presses[] = {
        {0x0D, true, false, true},
        {0x0D, true, true, false},
        {0x0D, false, false, false},
        {0x20, true, false, false},
    };
    for (const auto& press : presses) {
        // The request outlives a round, so it is emptied first; otherwise the first press, which
        // asks, would make the later ones look as if they asked too.
        DisplayRequest_Set(DisplayRequest{});
        WindowEvent event;
        event.kind = WindowEventKind::KeyDown;
        event.virtualKey = press.key;
        event.alt = press.alt;
        event.repeat = press.repeat;
        MainWnd_HandleEvent(event);
        EXPECT_EQ(DisplayRequest_Get().Pending(), press.asks) << int(press.key) << press.alt << press.repeat;
        if (press.asks) EXPECT_EQ(DisplayRequest_Get().fullScreen, 1) << "from the window to full screen";
    }
    DisplayRequest_Set(DisplayRequest{});
}

TEST_F(DisplayRequestTest, ModeChangeAppliesOnlyWhatChangedAndResetsTheDevice) {
    Frame_SetDisplayChangeInProgress(true);
    // Resolution type 5 becomes 1920x1080 and antialias type 2 becomes 4 samples. The window mode
    // already matches the reset settings, so neither "windowed" nor "exclusive" is recorded, and
    // the reset comes after the setters.
    EXPECT_TRUE(Display_ApplyRequest({0, 5, 0, 2}));
    EXPECT_EQ(g_requestCalls, (std::vector<std::string>{"vsync off", "size 1920x1080", "aa 4", "reset"}));
    EXPECT_FALSE(Frame_DisplayChangeInProgress());
    EXPECT_EQ(g_DisplaySettings.ResolutionType, 5);
    EXPECT_EQ(g_DisplaySettings.UseVSync, 0);
    EXPECT_EQ(g_DisplaySettings.Antialias, 2);

    // The same request again changes nothing and needs no reset.
    g_requestCalls.clear();
    // Raised again because the call must lower it even when there is nothing to apply.
    Frame_SetDisplayChangeInProgress(true);
    EXPECT_TRUE(Display_ApplyRequest({0, 5, 0, 2}));
    EXPECT_TRUE(g_requestCalls.empty());
    EXPECT_FALSE(Frame_DisplayChangeInProgress());
}

TEST_F(DisplayRequestTest, LostDeviceKeepsTheRequestPendingUntilItCanBeReset) {
    g_lost = true;
    Frame_SetDisplayChangeInProgress(true);
    // Lost and not ready: the call gives up before any setter, so the settings stay as they were.
    EXPECT_FALSE(Display_ApplyRequest({1, 0, 1, 0}));
    EXPECT_TRUE(g_requestCalls.empty());
    EXPECT_EQ(g_DisplaySettings.FullScreen, 0);  // nothing applied yet

    // The device still counts as lost, but being ready lets the request go on as far as the reset.
    g_ready = true;
    g_resetWorks = false;  // a failed reset keeps the change pending
    EXPECT_FALSE(Display_ApplyRequest({1, 0, 1, 0}));
    EXPECT_TRUE(Frame_DisplayChangeInProgress());

    g_resetWorks = true;
    // Emptied so that the last entry can only come from this third try.
    g_requestCalls.clear();
    EXPECT_TRUE(Display_ApplyRequest({1, 0, 1, 0}));
    EXPECT_EQ(g_requestCalls.back(), "reset");
    EXPECT_FALSE(Frame_DisplayChangeInProgress());
}

TEST_F(DisplayRequestTest, CentredRectStartsAtTheOriginWhenTheDesktopIsSmaller) {
    // Plain centring would put the corner at a negative place: on a 1920 wide desktop, (1920 -
    // 100000) / 2 = -49040.
    const WindowRect huge = Window_CenteredRect(100000, 100000);
    EXPECT_EQ(huge.x, 0);
    EXPECT_EQ(huge.y, 0);
}

// The device start-up: window placement from the display settings, the
// device request, failures reported once, and the search paths it sets.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "files/dx_file.h"
#include "files/file_test_support.h"
#include "files/system_info.h"
#include "platform/os/message_box.h"
#include "shell/command_line.h"
#include "shell/direct3d_startup.h"
#include "shell/launcher.h"
#include "shell/main_loop.h"
#include "shell/settings_file.h"
#include "shell/shell_hooks.h"

namespace {
// The recorded names of the hooks in the order they ran. The hooks are lambdas without captures,
// so what they record and what they answer has to live at file level.
std::vector<std::string> g_steps;
bool g_initWorks = true;
bool g_createWorks = true;
ShellDeviceRequest g_request;

// Replaces the device layer with recording hooks, so the whole start-up runs without a graphics
// device. The settings, launcher values and hooks are global, so they are reset before and after
// each test.
class Direct3DStartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        Settings_Reset();
        Launcher_SetDefaults();
        // With the boxes off, a failing start does not wait for a user, and the tests read its
        // message from stderr.
        Os_SetMessageBoxesEnabled(false);
        g_steps.clear();
        g_initWorks = g_createWorks = true;
        // Emptied so that a path found in slot 0 later can only come from the start-up under test.
        for (int slot = 0; slot < kDxFileSearchSlots; ++slot) DxFile_SetSearchPath(slot, "");
        auto& h = g_Direct3DStartHooks;
        h.systemSaveDefaults = [] { g_steps.push_back("saveDefaults"); };
        h.clearPadRecords = [] { g_steps.push_back("clearPads"); };
        h.initDeviceLayer = [] {
            g_steps.push_back("init");
            return g_initWorks;
        };
        h.initDefaultDrawList = [] { g_steps.push_back("drawList"); };
        // Not recorded in g_steps, so the expected step lists leave it out.
        h.readyToCreate = [] { return true; };
        h.createDevice = [](const ShellDeviceRequest& request) {
            g_steps.push_back("create");
            g_request = request;
            return g_createWorks;
        };
        h.terminateDevice = [] { g_steps.push_back("terminate"); };
    }
    void TearDown() override {
        g_Direct3DStartHooks = Direct3DStartHooks{};
        Settings_Reset();
        Launcher_SetDefaults();
    }
};

TEST_F(Direct3DStartupTest, WindowPlacementFollowsTheFullScreenKind) {
    const struct {
        // One negative coordinate is enough to centre the window on both axes: -1, 200 does not
        // keep the 200. Only the windowed kind, 0, uses the saved position; the other two start at
        // 0, 0.
        int32_t fullScreen, posX, posY;
        GpuWindowMode mode;
        bool centred;
        // Compared only when centred is false, so the zeros in the centred rows carry no meaning.
        int32_t x, y;
        bool cursor;
    } cases[] = {
        {2, 300, 200, GpuWindowMode::FullScreenWindow, false, 0, 0, true},
        {0, 300, 200, GpuWindowMode::Windowed, false, 300, 200, true},
        {0, -1, 200, GpuWindowMode::Windowed, true, 0, 0, true},
        {0, 300, -5, GpuWindowMode::Windowed, true, 0, 0, true},
        {1, 300, 200, GpuWindowMode::Exclusive, false, 0, 0, false},
    };
    for (const auto& c : cases) {
        g_DisplaySettings.FullScreen = c.fullScreen;
        g_DisplaySettings.PosX = c.posX;
        g_DisplaySettings.PosY = c.posY;
        const ShellWindowPlacement p = Shell_WindowPlacement(960, 540);
        // Taken from the same helper as the expected position, so the test does not depend on the
        // size of the screen it runs on.
        const WindowRect centre = Window_CenteredRect(960, 540);
        EXPECT_EQ(p.mode, c.mode) << c.fullScreen;
        EXPECT_EQ(p.x, c.centred ? centre.x : c.x) << c.fullScreen << " " << c.posX;
        EXPECT_EQ(p.y, c.centred ? centre.y : c.y) << c.fullScreen << " " << c.posY;
        EXPECT_EQ(p.cursorShown, c.cursor);
        EXPECT_EQ(p.width, 960);
    }
}

TEST_F(Direct3DStartupTest, TheDeviceRequestComesFromTheSettingsAndTheLauncher) {
    g_DisplaySettings.FullScreen = 1;
    g_DisplaySettings.UseVSync = 2;
    g_DisplaySettings.Antialias = 2;
    g_DisplaySettings.Brightness = 7;
    ShellDeviceRequest request = Shell_DeviceRequest(800, 600);
    EXPECT_EQ(request.windowed, 0);
    // The word is the reverse of launcher option 1064: 1 while the option is off, 0 once it is set
    // below.
    EXPECT_EQ(request.thirdWord, 1);
    EXPECT_EQ(request.vsync, 0) << "only UseVSync 1 asks for it";
    EXPECT_EQ(request.antialias, 2);
    EXPECT_EQ(request.brightness, 7);
    EXPECT_EQ(request.colorDepth, 32);
    ASSERT_TRUE(Launcher_ApplySetting("option1064=1"));
    EXPECT_EQ(Shell_DeviceRequest(800, 600).thirdWord, 0);
}

TEST_F(Direct3DStartupTest, StartUpRunsItsStepsInOrderAndEachFailureReportsOnce) {
    // GoogleTest allows one stderr capture at a time, so each capture here is fetched before the
    // next begins.
    testing::internal::CaptureStderr();
    EXPECT_EQ(Shell_StartDirect3D(), 1);
    // Only the language path lists, which this test has no game data for, are missing.
    const std::string quiet = testing::internal::GetCapturedStderr();
    // Looks for the three failure texts only, since other lines may reach stderr in a good run.
    for (const char* failure : {kShellDeviceInitFailure, kShellDeviceCreateFailure, kShellInputFailureLog})
        EXPECT_EQ(quiet.find(failure), std::string::npos) << quiet;
    EXPECT_EQ(g_steps, (std::vector<std::string>{"saveDefaults", "clearPads", "init", "drawList", "create"}));
    EXPECT_EQ(DxFile_GetSearchPath(0), "___St/") << "the search paths are set last";

    // The later runs carry on in the same process, with what the first one left behind. That is
    // why the draw list, already made, must not appear again.
    g_steps.clear();
    g_createWorks = false;
    testing::internal::CaptureStderr();
    EXPECT_EQ(Shell_StartDirect3D(), 0);
    std::string messages = testing::internal::GetCapturedStderr();
    EXPECT_NE(messages.find(kShellDeviceCreateFailure), std::string::npos) << messages;
    // The first and the last place of the text are the same, so it was reported exactly once.
    EXPECT_EQ(messages.find(kShellDeviceCreateFailure), messages.rfind(kShellDeviceCreateFailure));
    EXPECT_EQ(g_steps.back(), "terminate") << "a failed device tears the device layer down";
    EXPECT_EQ(std::count(g_steps.begin(), g_steps.end(), "drawList"), 0) << "the draw list is made once";

    g_steps.clear();
    g_initWorks = false;
    testing::internal::CaptureStderr();
    EXPECT_EQ(Shell_StartDirect3D(), 0);
    messages = testing::internal::GetCapturedStderr();
    EXPECT_NE(messages.find(kShellDeviceInitFailure), std::string::npos) << messages;
    // The device layer never came up, so nothing follows: no create, although g_createWorks is
    // still false from the run before, and no terminate.
    EXPECT_EQ(g_steps.back(), "init");

    // Until now this hook was unset and the start-up passed without it. Once it reports failure,
    // the run ends after saveDefaults, so the input devices start before the pad records are
    // cleared.
    g_Direct3DStartHooks.startInputDevices = [] { return false; };
    g_steps.clear();
    testing::internal::CaptureStderr();
    EXPECT_EQ(Shell_StartDirect3D(), 0);
    messages = testing::internal::GetCapturedStderr();
    EXPECT_NE(messages.find(kShellInputFailureLog), std::string::npos) << messages;
    EXPECT_EQ(g_steps, std::vector<std::string>{"saveDefaults"});
}

TEST_F(Direct3DStartupTest, LauncherModeListAndSettings) {
    EXPECT_EQ(Launcher_Title(), "Talvorin Ver.0.10.0 Launcher");
    // Five modes go in and three stay: 640 x 400 is dropped, and so is the second 800 x 600. The
    // order is kept, and the launcher's own size is added at the end for window use only.
    const LauncherModeList list =
        Launcher_FillDisplayModes({{640, 400}, {800, 600}, {1920, 1080}, {800, 600}, {1366, 768}});
    EXPECT_EQ(list.labels, (std::vector<std::string>{"800 x 600", "1920 x 1080", "1366 x 768",
                                                     "1280 x 720 (Window Mode only)"}));
    EXPECT_EQ(list.defaultIndex, 2) << "1366 x 768 is nearest to the reference screen";
    EXPECT_EQ(list.selected, 3) << "the launcher's own 1280 x 720";
    // The launcher counts differently from the display settings: a screenMode of 1 is a window,
    // while a FullScreen of 0 is. Accepting entry 3 returns a message and also changes the mode.
    g_LauncherSettings.screenMode = 0;
    EXPECT_NE(Launcher_AcceptMode(list, 3), "");
    EXPECT_EQ(g_LauncherSettings.screenMode, 1) << "a window-only mode starts in a window";
    EXPECT_EQ(Launcher_AcceptMode(list, 1), "");
    EXPECT_EQ(g_LauncherSettings.displayWidth, 1920);

    // The rows build on each other, because accepted settings stay in g_LauncherSettings. The
    // checks after the loop therefore also prove that refused rows changed nothing: screen=3 comes
    // after screen=2 and the 2 remains.
    const struct {
        const char* setting;
        const char* refusal;  // a piece of the message, or null when taken
    } cases[] = {
        {"screen=2", nullptr},          {"screen=3", "screen takes 0, 1 or 2"},
        {"display=10x10", "640x480"},   {"display=99999999999x768", "16384x16384"},
        {"display=1024x768", nullptr},  {"option1085=0", nullptr},
        {"option999=1", "check boxes"}, {"option1085=2", "takes 0 or 1"},
        {"radio=1", nullptr},           {"radio=x", "radio takes 0 or 1"},
        {"value=0", nullptr},           {"value=ten", "whole number"},
        {"nonsense", "NAME=VALUE"},     {"speed=3", "the settings are"},
    };
    for (const auto& c : cases) {
        // New for each row, so a message from an earlier refusal cannot satisfy a later check.
        std::string problem;
        EXPECT_EQ(Launcher_ApplySetting(c.setting, &problem), c.refusal == nullptr) << c.setting;
        if (c.refusal) EXPECT_NE(problem.find(c.refusal), std::string::npos) << c.setting << ": " << problem;
    }
    // value=0 is accepted but stored as 300, unlike screen=3, which is refused. The later
    // value=ten leaves the 300 in place.
    EXPECT_EQ(g_LauncherSettings.value1081, 300) << "outside 1-300 becomes 300";
    // Options are stored by position, so the control number has to go through Launcher_OptionIndex
    // first.
    EXPECT_EQ(g_LauncherSettings.options[Launcher_OptionIndex(1085)], 0);
    EXPECT_NE(Launcher_Describe().find("display=1024x768\nscreen=2\n"), std::string::npos);

    const char* argv[] = {"talvorin", "--launcher", "--launcher-set", "radio=0"};
    const CommandLine commandLine = CommandLine_Parse(4, argv);
    EXPECT_TRUE(commandLine.launcher);
    // The text after --launcher-set is taken as its value and kept unsplit, so it does not turn up
    // among the unknown options.
    EXPECT_EQ(commandLine.launcherSettings, std::vector<std::string>{"radio=0"});
    EXPECT_TRUE(commandLine.unknown.empty());
    EXPECT_NE(std::string(CommandLine_HelpText()).find("Window Mode"), std::string::npos);
}

// Built on the file fixture because the end of the program writes the settings into the user
// folder. Its own clean-up runs before the base class's.
class Direct3DEndTest : public FileLayerTest {
protected:
    void TearDown() override {
        Shell_ClearHooks();
        Settings_Reset();
        FileLayerTest::TearDown();
    }
};

TEST_F(Direct3DEndTest, TheEndReleasesTheDeviceThenTheInputDevicesAndWritesTheSettings) {
    // Static because a lambda without captures can reach static locals but not ordinary ones. The
    // hook lists also hold the address of layer, which therefore has to stay valid.
    static std::vector<std::string> steps;
    static ShellHooks layer;
    layer.name = "layer";
    layer.teardownDevice = [] { steps.push_back("device"); };
    layer.releaseInputDevices = [] { steps.push_back("input"); };
    // An empty string means the hooks were accepted. The layer is named once as a subsystem and
    // again in the list of each step it takes part in.
    ASSERT_EQ(Shell_SetHooks({.subsystems = {&layer}, .teardownDevice = {&layer}, .releaseInputDevices = {&layer}}),
              "");
    Settings_Read();
    // Changed in memory only, so finding 77 in the file proves that the end wrote the current
    // settings.
    g_DisplaySettings.PosX = 77;

    steps.clear();
    EXPECT_EQ(Shell_ReleaseDirect3D(), 1);
    // Releasing alone touches neither the input devices nor the settings file. Both are left to
    // Shell_EndDirect3D, which runs the device step again.
    EXPECT_EQ(steps, std::vector<std::string>{"device"});
    EXPECT_FALSE(std::filesystem::exists(userFolder / "Save/zevor.ini"));

    steps.clear();
    Shell_EndDirect3D();
    EXPECT_EQ(steps, (std::vector<std::string>{"device", "input"}));
    EXPECT_NE(ReadDiskFile(userFolder / "Save/zevor.ini").find("PosX= 77"), std::string::npos);
}

TEST_F(Direct3DEndTest, TheSystemReportEndsWithTheTextureFormatTable) {
    EXPECT_EQ(Launcher_SystemInfoReport().find("[TextureFormat"), std::string::npos) << "no graphics layer";
    g_Direct3DStartHooks.appendTextureFormats = [](std::string* text) { *text += "[TextureFormat]\r\n"; };
    const std::string report = Launcher_SystemInfoReport();
    // Searching backwards from position 0 can only match at the very start, so this is a
    // starts-with check.
    EXPECT_EQ(report.rfind("- SystemInformation -\r\n", 0), 0u);
    // 19 is the length of the expected ending: 2 for the first line break, 15 for the bracketed
    // name and 2 for the last break.
    EXPECT_EQ(report.substr(report.size() - 19), "\r\n[TextureFormat]\r\n");
    // Put back here because this fixture's TearDown does not assign these hooks.
    g_Direct3DStartHooks = Direct3DStartHooks{};
}

// The device's limits follow the driver lines once the graphics layer told
// them; programs below version 3 get the framed warning first.
SystemDisplayCaps g_reportCaps;
// Reads g_reportCaps on each call, so a test can change the limits between two reports without
// setting the provider again.
bool ProvideReportCaps(SystemDisplayInfo* out) {
    *out = SystemDisplayInfo{"driver", "1280 x 720", "", "OpenGL 3.3", g_reportCaps};
    return true;
}

TEST_F(Direct3DEndTest, TheSystemReportNamesTheDeviceLimitsOnceKnown) {
    // Built by appending, because the mark takes more than one byte in UTF-8 and std::string's
    // repeat constructor repeats a single char.
    const std::string marks = [] {
        std::string line;
        for (int i = 0; i < 23; ++i) line += "※";
        return line;
    }();
    const std::string warning = marks + "\r\nThe video card supports less than Shader Model 3.0.\r\n" + marks + "\r\n";
    // The one version pair fills both shader lines, with major and minor joined by a point: 3 and
    // 30 give 3.30, and 2 and 0 give 2.0 further down.
    const std::string limits = "VertexShader 3.30\r\nPixelShader 3.30\r\nMaxTextureSize : 8192x8192\r\n"
                               "MaxTextureBlendStages : 16\r\nMaxPointSize : 64\r\nMaxPrimitiveCount : 3000\r\n";
    DxDiagInfo_SetDisplayProvider(ProvideReportCaps);

    g_reportCaps = SystemDisplayCaps{};
    std::string report = Launcher_SystemInfoReport();
    EXPECT_EQ(report.find("VertexShader"), std::string::npos) << "unknown limits are left out";
    // Unknown limits must not count as a version below 3, so the warning stays away as well.
    EXPECT_EQ(report.find("Shader Model"), std::string::npos);

    g_reportCaps = SystemDisplayCaps{3, 30, 8192, 8192, 16, 64, 3000};
    report = Launcher_SystemInfoReport();
    EXPECT_NE(report.find("Driver Version : driver\r\n\r\n" + limits + "\r\n"), std::string::npos) << report;
    EXPECT_EQ(report.find("Shader Model"), std::string::npos);

    g_reportCaps.shaderMajor = 2;
    g_reportCaps.shaderMinor = 0;
    report = Launcher_SystemInfoReport();
    // The warning goes between the blank line after the driver lines and the first limit.
    EXPECT_NE(report.find("\r\n\r\n" + warning + "VertexShader 2.0\r\nPixelShader 2.0\r\n"), std::string::npos)
        << report;
    // The provider is global, so it is taken out again before other tests ask for a report.
    DxDiagInfo_SetDisplayProvider(nullptr);
}
}  // namespace

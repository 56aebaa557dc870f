#include "support/game_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <vector>

#include "boot/global_resources.h"
#include "game/game_order.h"
#include "menu/main_menu.h"
#include "menu/options_scene.h"
#include "menu/title_scene.h"
#include "scene/pad_select.h"
#include "platform/gpu/window.h"
#include "platform/input/scripted_input.h"
#include "platform/os/clock.h"
#include "platform/os/folders.h"
#include "platform/os/log.h"
#include "platform/os/message_box.h"
#include "platform/os/process_random.h"
#include "platform/store/store.h"
#include "scene/scene_resource_thread.h"
#include "shell/command_line.h"
#include "shell/frame_step.h"
#include "shell/game_thread.h"
#include "shell/hook_call.h"
#include "shell/main_loop.h"
#include "shell/scene_state.h"
#include "shell/shell_hooks.h"
#include "shell/startup.h"

namespace {

// A test's own part of each frame (GameRun::EachFrame), which acts in the
// flush before the sprites' and the screen's, over what the scene and the
// save flow queued.
std::function<void()> g_eachFrame;

void RunEachFrame() {
    if (g_eachFrame) g_eachFrame();
}

const ShellOrder& TestShellOrder() {
    static const ShellHooks test = [] {
        ShellHooks hooks;
        hooks.name = "test";
        hooks.flushScreen = RunEachFrame;
        return hooks;
    }();
    static const ShellOrder order = [] {
        ShellOrder copy = Game_ShellOrder();
        copy.subsystems.push_back(&test);
        const auto sprites = std::find_if(copy.flushScreen.begin(), copy.flushScreen.end(),
                                          [](const ShellHooks* hooks) { return std::string(hooks->name) == "sprite"; });
        copy.flushScreen.insert(sprites, &test);
        return copy;
    }();
    return order;
}

// Virtual time: it moves only when the game sleeps, so frame pacing costs
// nothing and loader threads still see time pass while they wait.
std::atomic<int64_t> g_now{1000000000000};

void UseVirtualTime() {
    Os_SetClockSource([] { return g_now.load(); });
    Os_SetSleepHook([](int ms) { g_now += ms > 0 ? int64_t(ms) * 1000000 : 100000; });
}

void UseRealTime() {
    Os_SetClockSource(nullptr);
    Os_SetSleepHook(nullptr);
}

// The real start-up and shutdown, with the game thread and the main loop
// replaced by the test's body on this thread.
class TestThreadPlatform final : public AppPlatform {
public:
    TestThreadPlatform(GameRun& run, const GameRun::Body& body) : run_(run), body_(body) {}

    bool ClaimSingleInstance() override { return real_.ClaimSingleInstance(); }
    void ShowMessage(const char* text) override { real_.ShowMessage(text); }
    void SetDecideCancelSwap(int32_t swap) override { real_.SetDecideCancelSwap(swap); }
    bool OpenPackIndex(std::string* problem) override { return real_.OpenPackIndex(problem); }
    void ReadSettings() override { real_.ReadSettings(); }
    bool StartStore() override { return real_.StartStore(); }
    bool StoreIsBetaBranch() override { return real_.StoreIsBetaBranch(); }
    void JoinLobby(uint64_t lobbyId) override { real_.JoinLobby(lobbyId); }
    bool CreateMainWindow() override { return real_.CreateMainWindow(); }
    bool StartDirect3D() override { return real_.StartDirect3D(); }
    void LoadGlobalResources() override { real_.LoadGlobalResources(); }
    bool StartGameThread() override {
        g_GameThread.framesRun = 0;
        return GpuWindow_MakeCurrent();
    }
    void RunMainLoop() override { body_(run_); }
    void StopGameThread() override { GpuWindow_ReleaseCurrent(); }
    void ReleaseGlobalResources() override { real_.ReleaseGlobalResources(); }
    void FreeGraphicsTemps() override { real_.FreeGraphicsTemps(); }
    void TeardownDevice() override { real_.TeardownDevice(); }
    void ReleaseInputDevices() override { real_.ReleaseInputDevices(); }
    void WriteSettings() override { real_.WriteSettings(); }
    void DestroyMainWindow() override { real_.DestroyMainWindow(); }
    void ClosePackIndex() override { real_.ClosePackIndex(); }
    void ReleaseAchievements() override { real_.ReleaseAchievements(); }

private:
    AppPlatform& real_ = AppPlatform_Real();
    GameRun& run_;
    const GameRun::Body& body_;
};

}  // namespace

int GameRun::Play(const GameRunOptions& options, const Body& body) {
    static bool played = false;
    if (played) {
        ADD_FAILURE() << "the game runs once per process: run its tests one at a time, as ctest does";
        return -1;
    }
    played = true;
    Os_SetGameFolder(options.gameFolder.empty() ? std::string(TALVORIN_GAME_FOLDER) : options.gameFolder.string());
    Os_SetUserFolder(options.userFolder.string());
    const std::string problem = Shell_SetHooks(TestShellOrder());
    EXPECT_EQ(problem, "");
    if (!problem.empty()) return -1;
    // The scripted pads stand in for the real ones from the start.
    ScriptedInput script;
    std::string error;
    EXPECT_TRUE(ScriptedInput_Parse(options.inputScript, &script, &error)) << error;
    ScriptedInput_Start(std::move(script));
    UseVirtualTime();
    Os_SetMessageBoxesEnabled(false);
    EXPECT_TRUE(GpuVideo_Init(true));
    GameRun run;
    TestThreadPlatform platform(run, body);
    CommandLine commandLine;
    commandLine.seed = options.seed;
    if (!options.gameLine.empty()) CommandLine_ParseGameLine(options.gameLine, &commandLine);
    // The pinned seed as the game's start pins it: generators, loads waited
    // for at their first poll, the key guide counted in frames.
    GlobalResources_PinSeed(options.seed);
    Os_SeedRandom(uint64_t(uint32_t(options.seed)));
    SceneResourceThread_SetWaitOnPoll(true);
    KeyGuide_CountFrames(true);
    const int status = App_Run(commandLine, platform);
    KeyGuide_CountFrames(false);
    SceneResourceThread_SetWaitOnPoll(false);
    Store_Shutdown();
    GpuVideo_Shutdown();
    Log_StopFile();
    UseRealTime();
    Shell_ClearHooks();
    g_eachFrame = nullptr;
    return status;
}

bool GameRun::Step() {
    MainWnd_KeyboardPoll();
    // A frame nobody looks at draws nothing. The battle and the character
    // episode, which plays its talk over battle frames, drop theirs as a
    // frame dropped to catch up does; any other runs as a frame of a run
    // without drawing (--no-draw) does, its flush run into nothing, and
    // still sleeps its frame's time, which moves the virtual clock.
    const bool draw = drawEveryFrame_ || drawNext_;
    drawNext_ = false;
    const bool battleFrames = g_SceneState.scene == kSceneBattle || g_SceneState.scene == kSceneMemoryEpisode;
    const int32_t always = g_FrameLoop.skipAlways;
    if (!draw && battleFrames) g_FrameLoop.skipMode = kSkipDrawAndPace;
    else if (!draw) g_FrameLoop.skipAlways = kSkipDraw;
    const bool goOn = GameFrameStep() != 0;
    g_FrameLoop.skipAlways = always;
    ++g_GameThread.framesRun;
    return goOn;
}

bool GameRun::StepUntil(const std::function<bool()>& done, int64_t limit) {
    for (int64_t frame = 0; frame < limit; ++frame) {
        if (done()) return true;
        if (!Step()) return done();
    }
    return done();
}

void GameRun::Input(const std::string& script) {
    ScriptedInput parsed;
    std::string error;
    EXPECT_TRUE(ScriptedInput_Parse(script, &parsed, &error)) << error;
    ScriptedInput_Start(std::move(parsed));
}

void GameRun::Screenshot() {
    Hook_Call(g_FrameServices.requestScreenshot);
    drawNext_ = true;
}

int64_t GameRun::Frames() const { return g_GameThread.framesRun; }

void GameRun::EachFrame(std::function<void()> step) { g_eachFrame = std::move(step); }

void GameRun::Press(const std::string& input) {
    const std::string device = input.substr(0, input.find(' '));
    Input("1 " + input + "\n3 " + device + "\n");
    for (int32_t i = 0; i < 10; ++i) Step();
}

bool GameRun::WalkToMainMenu(const std::string& decide) {
    const auto inMenu = [] { return g_SceneState.scene == kSceneMainMenu && MainMenu_State() == kMainMenuInput; };
    const auto atTitle = [] { return g_SceneState.scene == kSceneTitle; };
    if (!StepUntil([&] { return inMenu() || atTitle() || g_SceneState.scene == kSceneBoot; }, 2000)) return false;
    for (int32_t i = 0; i < 200 && !atTitle() && !inMenu(); ++i) Press(decide);
    // A title that goes on to the menu by itself needs no press.
    if (!StepUntil([&] { return inMenu() || g_TitleScene.state == kTitleRunning; }, 600)) return false;
    if (!inMenu()) Press(decide);
    return StepUntil(inMenu, 600);
}

bool GameRun::WalkToMode(const std::string& decide, const std::string& down, int32_t top, int32_t sub,
                         const std::string& partner) {
    return WalkToMainMenu(decide) && ChooseMode(decide, down, top, sub, partner);
}

bool GameRun::ChooseMode(const std::string& decide, const std::string& down, int32_t top, int32_t sub,
                         const std::string& partner) {
    for (int32_t i = 0; i < top; ++i) Press(down);
    Press(decide);
    if (sub >= 0) {
        for (int32_t i = 0; i < sub; ++i) Press(down);
        Press(decide);
    }
    // A versus mode first shows its rule page, whose cursor starts on the
    // item that goes ahead with the rules as they are.
    if (MainMenu_State() == kMainMenuOptionPage) {
        if (!StepUntil([] { return OptionsScene_State() == kOptionsPage; }, 600)) return false;
        for (int32_t i = 0; i < 6; ++i) Step();
        Press(decide);
    }
    // Versus play then asks who plays on which controller: a decide takes
    // the free side, a second one confirms it.
    if (MainMenu_State() == kMainMenuPadSelect) {
        if (!StepUntil([] { return PadSelect_Get().state == kPadSelectChoosing; }, 600)) return false;
        const bool both = PadSelect_Get().mode == kPadSelectBothSides;
        const std::string second = !partner.empty()                 ? partner
                                   : decide.rfind("pad1 ", 0) == 0 ? "pad2 " + decide.substr(5)
                                                                    : "pad2 a";
        for (const std::string& player : both ? std::vector<std::string>{decide, second} : std::vector<std::string>{decide})
            for (int32_t i = 0; i < 2; ++i) Press(player);
    }
    return StepUntil([] { return g_SceneState.scene == kSceneCharaSelect; }, 120);
}

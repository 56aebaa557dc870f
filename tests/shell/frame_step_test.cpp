/*
 * Drives GameFrameStep one frame at a time and checks which phases run, in which order, and
 * whether the frame was paced. Each hook logs a word into g_log, so a phase that ran is a word
 * that is present, and the tests empty the log between steps they want to tell apart. The loop,
 * scene, settings and pacer state is global, so SetUp resets it before it installs the hooks and a
 * main menu scene. Pacing is judged by FakeClock: if its time has not moved, the step did not
 * sleep.
 */
#include "shell/frame_step.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "files/frame_pacer.h"
#include "shell/app_options.h"
#include "shell/scene_state.h"
#include "shell/scene_switcher.h"
#include "shell/settings_file.h"
#include "shell/shell_hooks.h"
#include "support/fake_clock.h"

namespace {
std::vector<std::string> g_log;
int32_t g_twoPlayerKeyboard = 0;
// A copy of what the present hook was given, so that a test can look at it once the step is over.
ScreenPresentParams g_presented{};
ShellHooks g_hooks;

// Tells only that a word was logged, not how often or where; tests that need the count or the
// order walk g_log themselves.
bool Has(const char* name) {
    for (const std::string& entry : g_log)
        if (entry == name) return true;
    return false;
}

class FrameStepTest : public ::testing::Test {
protected:
    void SetUp() override {
        FrameStep_Reset();
        SceneProc_Reset();
        SceneState_Reset();
        Settings_Reset();
        FramePacer_Reset();
        g_log.clear();
        g_twoPlayerKeyboard = 0;
        g_ToolMode = 0;
        // A plain pointer that one test aims at a local object, so each test starts with it null.
        g_AppOptions = nullptr;
        g_hooks = ShellHooks{};
        g_hooks.name = "test";
        g_hooks.flushScreen = [] { g_log.push_back("flush"); };
        FrameServices& s = g_hooks.frame;
        s.pollInputDevices = [](bool) { g_log.push_back("poll"); };
        // Two different words, so finding "pads" also proves that the step was reported as taken.
        s.padUpdate = [](bool stepped) { g_log.push_back(stepped ? "pads" : "pads-unstepped"); };
        s.networkPacing = [] { g_log.push_back("net"); };
        s.lobbyUpdate = [] { g_log.push_back("lobby"); };
        s.present = [](const ScreenPresentParams& p) {
            g_presented = p;
            g_log.push_back("present");
        };
        s.twoPlayerKeyboardOption = [] { return g_twoPlayerKeyboard; };
        s.resetDrawLists = [] { g_log.push_back("reset"); };
        ASSERT_EQ(Shell_SetHooks({.subsystems = {&g_hooks}, .flushScreen = {&g_hooks}}), "");
        // The scene procedure belongs to the same scene that is made current below, so an ordinary
        // step runs it and logs "scene".
        SceneProc_Register(kSceneMainMenu, [] {
            g_log.push_back("scene");
            return int32_t(1);
        });
        g_SceneState.scene = kSceneMainMenu;
    }
    void TearDown() override {
        FrameStep_Reset();
        SceneProc_Reset();
        Shell_ClearHooks();
    }
    FakeClock clock;
};
}  // namespace

// The room's session steps once a frame right after the pads, also while
// the scene block is held back (a room lives on whatever the scene).
TEST_F(FrameStepTest, TheRoomSessionStepsOnceEveryFrameAfterThePads) {
    // Holds the scene block back in the first step and lets it run in the second, so both
    // situations are covered.
    g_FrameLoop.sceneDelay = 1;
    for (int step = 0; step < 2; ++step) {
        g_log.clear();
        GameFrameStep();
        int lobbies = 0;
        for (const std::string& entry : g_log) lobbies += entry == "lobby";
        EXPECT_EQ(lobbies, 1) << step;
        const auto pads = std::find(g_log.begin(), g_log.end(), "pads");
        ASSERT_NE(pads, g_log.end()) << step;
        // Makes sure something follows the pads before the next line reads it.
        ASSERT_NE(pads + 1, g_log.end()) << step;
        EXPECT_EQ(*(pads + 1), "lobby") << step;
    }
}

TEST_F(FrameStepTest, SceneDelaySkipsTheSceneBlockForExactlyThatManySteps) {
    // Steps 0, 1 and 2 use up the delay and step 3 is the first to run the scene. Device polling
    // belongs to the delayed block, while pads, network, flush and present go on every time.
    g_FrameLoop.sceneDelay = 3;
    for (int step = 0; step < 4; ++step) {
        g_log.clear();
        EXPECT_EQ(GameFrameStep(), 1);
        const bool sceneRan = step == 3;
        EXPECT_EQ(Has("scene"), sceneRan) << step;
        EXPECT_EQ(Has("poll"), sceneRan) << step;
        EXPECT_TRUE(Has("pads") && Has("net") && Has("flush") && Has("present")) << step;
    }
}

// A frame skipped before its scene runs binds (and clears) no screen target.
TEST_F(FrameStepTest, SkipModeTwoNeitherBindsDrawsNorPacesAndLastsOneFrame) {
    // Put straight into g_FrameServices because the hooks were already installed in SetUp.
    g_FrameServices.bindScreenTarget = [](bool) { g_log.push_back("bind"); };
    g_FrameLoop.skipMode = kSkipDrawAndPace;
    const int64_t before = clock.NowNs();
    GameFrameStep();
    EXPECT_TRUE(Has("scene"));
    EXPECT_FALSE(Has("bind") || Has("flush") || Has("present"));
    EXPECT_EQ(clock.NowNs(), before);  // no sleep at all
    // The mode is used up by the step, so the next frame binds, flushes and presents again.
    EXPECT_EQ(g_FrameLoop.skipMode, kSkipNone);
    g_log.clear();
    GameFrameStep();
    EXPECT_TRUE(Has("bind") && Has("flush") && Has("present"));
}

// The flush phase still runs: parts of the game step in it.
TEST_F(FrameStepTest, SkippingAlwaysRunsEveryScenePassButBindsAndPresentsNothing) {
    g_FrameServices.bindScreenTarget = [](bool) { g_log.push_back("bind"); };
    g_FrameLoop.skipAlways = kSkipDrawAndPace;
    const int64_t before = clock.NowNs();
    for (int step = 0; step < 3; ++step) {
        g_log.clear();
        GameFrameStep();
        EXPECT_TRUE(Has("poll") && Has("pads") && Has("scene") && Has("reset") && Has("flush")) << step;
        EXPECT_FALSE(Has("bind") || Has("present")) << step;
    }
    EXPECT_EQ(clock.NowNs(), before);
    // Unlike skipMode, this one is not cleared by a step and holds until someone changes it.
    EXPECT_EQ(g_FrameLoop.skipAlways, kSkipDrawAndPace);
}

TEST_F(FrameStepTest, ToolModePresentsEveryFrameButRunsNoScene) {
    g_ToolMode = 1;
    GameFrameStep();
    EXPECT_FALSE(Has("scene"));
    EXPECT_TRUE(Has("present"));
}

TEST_F(FrameStepTest, QuitRequestLeadsThroughTheExitSceneToTheEnd) {
    g_FrameServices.quitRequested = [] { return true; };
    // One step is enough: the request moves the scene to the exit scene, and the return value of
    // 0, where a normal step gives 1, ends the loop.
    EXPECT_EQ(GameFrameStep(), 0);
    EXPECT_EQ(g_SceneState.scene, kSceneExit);
    EXPECT_EQ(g_SceneEntered, kEnteredExit);
}

TEST_F(FrameStepTest, PresentParametersFollowTheAspectSettingAndArcadeFlag) {
    // The expected values are two flags, then the source rectangle, then the destination
    // rectangle, both as x, y, width, height.
    struct Case {
        int32_t aspect;
        bool arcade;
        ScreenPresentParams expect;
    } cases[] = {
        {0, false, {0, 0, 0, 0, 1280, 720, 0, 0, 1280, 720}},
        {1, false, {1, 1, 0, 0, 1280, 720, 0, 90, 1280, 540}},
        {3, false, {1, 1, 0, 0, 1280, 720, 152, 0, 975, 720}},  // 21:9 monitor: pillarbox
        {9, false, {0, 0, 0, 0, 1280, 720, 0, 0, 1280, 720}},  // unknown: taken as 16:9
        {1, true, {0, 0, 0, 0, 1280, 720, 0, 0, 1280, 720}},
    };
    for (const Case& c : cases) {
        // The picture is squeezed along one side and centred. For aspect 1 a height of 540 leaves
        // 180 rows, 90 of them above; for aspect 3 a width of 975 leaves 305 columns, and half of
        // that is cut down to 152. The arcade flag overrides the aspect and fills the whole
        // buffer.
        const ScreenPresentParams p = ScreenPresent_BuildParams(1280, 720, c.aspect, c.arcade, false);
        EXPECT_EQ(p.linearFilter, c.expect.linearFilter) << c.aspect;
        EXPECT_EQ(p.clearFirst, c.expect.clearFirst) << c.aspect;
        EXPECT_EQ(p.dstX, c.expect.dstX) << c.aspect;
        EXPECT_EQ(p.dstY, c.expect.dstY) << c.aspect;
        EXPECT_EQ(p.dstWidth, c.expect.dstWidth) << c.aspect;
        EXPECT_EQ(p.dstHeight, c.expect.dstHeight) << c.aspect;
    }
}

TEST_F(FrameStepTest, ArcadeFlagHoldsDemoPlayAndPresentsOneToOne) {
    AppOptions options{};
    options.arcadeFlag = 1;
    g_AppOptions = &options;
    // A size other than 1280x720, so the presented rectangles can only match if they were taken
    // from this back buffer.
    g_FrameServices.backBufferSize = [](int32_t* w, int32_t* h) {
        *w = 1024;
        *h = 768;
    };
    GameFrameStep();
    EXPECT_EQ(g_SceneState.demoPlay, 1);
    EXPECT_EQ(g_presented.dstWidth, 1024);
    EXPECT_EQ(g_presented.srcHeight, 768);
    EXPECT_EQ(g_presented.linearFilter, 0);
    // options dies at the end of this test, before TearDown runs, so the global pointer must let
    // go of it here.
    g_AppOptions = nullptr;
}

TEST_F(FrameStepTest, KeyGuideCounterAlternatesOnlyAfterFourSeconds) {
    // The counter is looked at only inside a step, so time is moved first and then one step is
    // run.
    auto counterAfter = [&](double ms) {
        clock.AdvanceMs(ms);
        GameFrameStep();
        return g_FrameLoop.keyGuideCounter;
    };
    GameFrameStep();  // the first step on a long-running clock starts a cycle
    const int32_t first = g_FrameLoop.keyGuideCounter;
    EXPECT_EQ(counterAfter(3900), first);  // not yet (a step itself takes ~17 ms)
    EXPECT_NE(counterAfter(4001), first);

    // With the two-player keyboard option the menus cycle 0 -> 1 -> 2 -> 0.
    g_twoPlayerKeyboard = 1;
    // Set by hand so the expected 1, 2, 0 does not depend on where the first half of the test left
    // the counter.
    g_FrameLoop.keyGuideCounter = 0;
    std::vector<int32_t> seen;
    for (int i = 0; i < 3; ++i) seen.push_back(counterAfter(4001));
    EXPECT_EQ(seen, (std::vector<int32_t>{1, 2, 0}));
}

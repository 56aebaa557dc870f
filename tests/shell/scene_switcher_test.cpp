/*
 * Checks the dispatcher that runs one step of the current scene per call. A test puts a scene into
 * g_SceneState, directly or through Scene_Change, calls SceneProc_Dispatch, and then looks at the
 * result, the shared state and the hooks that ran. An argument of 0 is a quit, and a result of 0
 * means the game ends. The debug menu's result takes a path of its own, which either changes the
 * scene or starts a play through hooks. Handlers and scene state are global, so the fixture resets
 * them before each test.
 */
#include "shell/scene_switcher.h"

#include <gtest/gtest.h>

#include <string>

#include "shell/scene_state.h"

namespace {
int g_joins = 0;
int g_releases = 0;
int g_runs = 0;

class SceneSwitcherTest : public ::testing::Test {
protected:
    void SetUp() override {
        SceneProc_Reset();
        SceneState_Reset();
        g_joins = g_releases = g_runs = 0;
        g_SceneSwitcherHooks.joinWakeUpLoader = [] { ++g_joins; };
        g_SceneSwitcherHooks.releaseBattleResources = [] { ++g_releases; };
    }
    void TearDown() override { SceneProc_Reset(); }
};
}  // namespace

TEST_F(SceneSwitcherTest, QuitDuringWakeUpJoinsItsLoaderThenEnds) {
    Scene_Change(kSceneWakeUp, kEnteredJust);
    EXPECT_EQ(SceneProc_Dispatch(0), 0);
    EXPECT_EQ(g_joins, 1);
    EXPECT_EQ(g_SceneState.scene, kSceneExit);
    EXPECT_EQ(g_SceneEntered, kEnteredExit);

    // A quit from any other scene ends without touching the loader.
    Scene_Change(kSceneMainMenu, kEnteredJust);
    EXPECT_EQ(SceneProc_Dispatch(0), 0);
    // Still 1 from the first quit, so this one made no join.
    EXPECT_EQ(g_joins, 1);
}

TEST_F(SceneSwitcherTest, LeavingTheBattleReleasesItsResourcesOnceExceptForTheWinnerDemo) {
    g_SceneState.scene = kSceneBattle;
    // Battle has to be dispatched once so that it counts as the previous scene; the change that
    // follows is then a departure from battle.
    SceneProc_Dispatch(1);
    Scene_Change(kSceneWinDemo);
    SceneProc_Dispatch(1);
    EXPECT_EQ(g_releases, 0);

    Scene_Change(kSceneBattle);
    SceneProc_Dispatch(1);
    Scene_Change(kSceneMainMenu);
    SceneProc_Dispatch(1);
    // By now the menu is its own previous scene, so a second step in it must not release again.
    SceneProc_Dispatch(1);
    EXPECT_EQ(g_releases, 1);
    EXPECT_EQ(SceneProc_PreviousScene(), kSceneMainMenu);
}

TEST_F(SceneSwitcherTest, RegisteredScenesRunAndUnknownNumbersRunNothing) {
    SceneProc_Register(kSceneTitle, [] {
        ++g_runs;
        return int32_t(0);
    });
    // 99 is not a number the dispatcher runs: the loop below dispatches it after this registration
    // and g_runs stays at 1.
    SceneProc_Register(99, [] {
        ++g_runs;
        return int32_t(0);
    });
    g_SceneState.scene = kSceneTitle;
    EXPECT_EQ(SceneProc_Dispatch(1), 0);
    EXPECT_EQ(g_runs, 1);

    // A number with nothing to run answers 1 and not 0, so a bad scene number does not end the
    // game.
    for (int32_t scene : {0, 14, 54, 99, -1}) {
        g_SceneState.scene = scene;
        EXPECT_EQ(SceneProc_Dispatch(1), 1) << scene;
        EXPECT_EQ(g_SceneState.scene, scene);  // the game stays where it is
    }
    EXPECT_EQ(g_runs, 1);

    // The exit scene has no handler registered here either, but unlike the numbers above it
    // answers 0.
    g_SceneState.scene = kSceneExit;
    EXPECT_EQ(SceneProc_Dispatch(1), 0);
}

namespace {
// The hooks append to one string, so a single comparison covers which of them ran, with what
// arguments and in what order.
std::string g_switchCalls;
int32_t g_kind = 0;
}  // namespace

TEST_F(SceneSwitcherTest, TheDebugMenuResultGoesToItsSceneOrStartsTheChosenPlay) {
    g_SceneSwitcherHooks.clearExtraModeWords = [] { g_switchCalls += "clear "; };
    g_SceneSwitcherHooks.markCustomizeDebugEntry = [] { g_switchCalls += "customize "; };
    g_SceneSwitcherHooks.debugMenuKind = [] { return g_kind; };
    g_SceneSwitcherHooks.prepareDebugPlay = [](int32_t playKind) { g_switchCalls += "play" + std::to_string(playKind) + " "; };
    g_SceneSwitcherHooks.startMode = [](int32_t subMode, int32_t players) {
        g_switchCalls += "mode" + std::to_string(subMode) + "x" + std::to_string(players) + " ";
    };
    // Results such as -8 or -1 choose a scene and ignore the kind, while -11, -9, -5 and -2 stay
    // in the menu. Other results, even the negative -12, start the play that the kind selects:
    // kind 3 gives startMode(3, 1), logged as "mode3x1 ". Kinds 1 and 2 also change the scene and
    // clear demoPlay; kind 6 does nothing.
    const struct Case {
        int32_t result, kind;
        int32_t scene, entered, titleReturn, demoPlay;
        const char* calls;
    } cases[] = {
        {-11, 1, kSceneDebugMenu, kEnteredNone, 0, 1, ""},
        {-9, 1, kSceneDebugMenu, kEnteredNone, 0, 1, ""},
        {-5, 1, kSceneDebugMenu, kEnteredNone, 0, 1, ""},
        {-2, 1, kSceneDebugMenu, kEnteredNone, 0, 1, ""},
        {-8, 1, kSceneMainMenu, kEnteredJust, 0, 1, ""},
        {-7, 1, kSceneCustomize, kEnteredJust, 0, 1, "customize "},
        {-6, 1, kSceneGallery, kEnteredJust, 0, 1, ""},
        {-1, 1, kSceneTitle, kEnteredJust, 1, 1, "clear "},
        {0, 1, kSceneTutorialStart, kEnteredJust, 0, 0, "play4 "},
        {7, 2, kSceneCharaSelect, kEnteredJust, 0, 0, "play5 "},
        {-12, 3, kSceneDebugMenu, kEnteredNone, 0, 1, "mode3x1 "},
        {0, 4, kSceneDebugMenu, kEnteredNone, 0, 1, "mode2x1 "},
        {0, 5, kSceneDebugMenu, kEnteredNone, 0, 1, "mode4x1 "},
        {0, 6, kSceneDebugMenu, kEnteredNone, 0, 1, ""},
    };
    for (const Case& c : cases) {
        SceneState_Reset();
        g_SceneState.scene = kSceneDebugMenu;
        // Set to 1 so that the rows expecting 0 show that the play itself cleared it.
        g_SceneState.demoPlay = 1;
        g_switchCalls.clear();
        g_kind = c.kind;
        SceneProc_DebugMenuResult(c.result);
        EXPECT_EQ(g_SceneState.scene, c.scene) << c.result << " kind " << c.kind;
        EXPECT_EQ(g_SceneEntered, c.entered) << c.result << " kind " << c.kind;
        EXPECT_EQ(g_SceneState.titleReturnValue, c.titleReturn) << c.result << " kind " << c.kind;
        EXPECT_EQ(g_SceneState.demoPlay, c.demoPlay) << c.result << " kind " << c.kind;
        EXPECT_EQ(g_switchCalls, c.calls) << c.result << " kind " << c.kind;
    }
}

TEST_F(SceneSwitcherTest, TheStartValuesLeaveAPendingEntryAlone) {
    // The fields start away from the values expected below, so a field that SceneState_Init forgot
    // would show.
    g_SceneState = SceneState{1, kSceneTitle, 2, 10};
    Scene_Change(kSceneOptions, 90);
    const SceneState& state = SceneState_Init();
    EXPECT_EQ(&state, &g_SceneState);
    EXPECT_EQ(state.scene, kSceneBattle);
    EXPECT_EQ(state.demoPlay, 0);
    EXPECT_EQ(state.pendingStartRequest, 0);
    EXPECT_EQ(state.titleReturnValue, 0);
    EXPECT_EQ(g_SceneEntered, 90) << "the entered value belongs to the switch under way";
}

TEST_F(SceneSwitcherTest, APausePollRunsBeforeTheSceneAndTheSoundTailAfterIt) {
    // Static so that lambdas without captures can use it. It outlives the test body, hence the
    // clear for a repeated run.
    static std::string order;
    order.clear();
    g_SceneSwitcherHooks.beforeScene = [] { order += "before,"; };
    g_SceneSwitcherHooks.pausePoll = [] { order += "pause,"; };
    g_SceneSwitcherHooks.afterScene = [] { order += "tail"; };
    SceneProc_Register(kSceneMainMenu, [] {
        order += "scene,";
        return int32_t(1);
    });
    g_SceneState.scene = kSceneMainMenu;
    // The handler's 1 comes back as the result even though afterScene runs in between.
    EXPECT_EQ(SceneProc_Dispatch(1), 1);
    EXPECT_EQ(order, "before,pause,scene,tail");
}

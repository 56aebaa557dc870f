#include "shell/scene_switcher.h"

#include <gtest/gtest.h>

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
    EXPECT_EQ(g_joins, 1);
}

TEST_F(SceneSwitcherTest, LeavingTheBattleReleasesItsResourcesOnceExceptForTheWinnerDemo) {
    g_SceneState.scene = kSceneBattle;
    SceneProc_Dispatch(1);
    Scene_Change(kSceneWinDemo);
    SceneProc_Dispatch(1);
    EXPECT_EQ(g_releases, 0);

    Scene_Change(kSceneBattle);
    SceneProc_Dispatch(1);
    Scene_Change(kSceneMainMenu);
    SceneProc_Dispatch(1);
    SceneProc_Dispatch(1);
    EXPECT_EQ(g_releases, 1);
    EXPECT_EQ(SceneProc_PreviousScene(), kSceneMainMenu);
}

TEST_F(SceneSwitcherTest, RegisteredScenesRunAndUnknownNumbersRunNothing) {
    SceneProc_Register(kSceneTitle, [] {
        ++g_runs;
        return int32_t(0);
    });
    SceneProc_Register(99, [] {
        ++g_runs;
        return int32_t(0);
    });
    g_SceneState.scene = kSceneTitle;
    EXPECT_EQ(SceneProc_Dispatch(1), 0);
    EXPECT_EQ(g_runs, 1);

    for (int32_t scene : {0, 14, 54, 99, -1}) {
        g_SceneState.scene = scene;
        EXPECT_EQ(SceneProc_Dispatch(1), 1) << scene;
        EXPECT_EQ(g_SceneState.scene, scene);  // the game stays where it is
    }
    EXPECT_EQ(g_runs, 1);

    g_SceneState.scene = kSceneExit;
    EXPECT_EQ(SceneProc_Dispatch(1), 0);
}

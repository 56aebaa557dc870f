/*
 * Checks when a scene must be abandoned for the title and where the return leads. The code under
 * test asks its services for the state, and here those read and count in the global w, which each
 * test fills before calling. Scene_MustReturnToTitle only answers whether a reason exists, while
 * Scene_ReturnToTitle makes the change and clears match data on the way.
 */
#include "scene/scene_leave.h"

#include <gtest/gtest.h>

#include "input/input_services.h"
#include "shell/scene_state.h"

namespace {

// The state the services read, set per case.
struct World {
    int32_t connectionLost = 0, signedOut = 0, abortCode = 0, serviceFault = 0;
    int32_t storeOverlay = 0, replayPlaying = 0, boardKind = 0, onlineHost = 0;
    int32_t matchCleared = 0, choiceCleared = 0, returnsCleared = 0;
};
// Global because the service lambdas capture nothing and can reach only state outside the fixture.
World w;

class SceneLeaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        w = World{};
        SceneState_Reset();
        SceneLeaveAllowed = 1;
        // The services are given by position: the first seven read the state and the last three
        // count clearing calls. Their order must follow the struct's fields, since two swapped
        // entries would still compile.
        SceneLeave_SetServices({
            [] { return w.connectionLost; }, [] { return w.signedOut; },
            [] { return w.abortCode; },      [] { return w.serviceFault; },
            [] { return w.replayPlaying; },  [] { return w.boardKind; },
            [] { return w.onlineHost; },     [] { ++w.matchCleared; },
            [] { ++w.choiceCleared; },       [] { ++w.returnsCleared; },
        });
        Input_SetServices({.storeOverlayActive = [] { return w.storeOverlay; }});
    }
    void TearDown() override {
        SceneLeave_SetServices({});
        Input_SetServices({});
        SceneLeaveAllowed = 0;
    }
};

// Any nonzero reason, here 7, gives exactly 1. Each is set back to 0 before the next, so every one
// is proved to be enough alone.
TEST_F(SceneLeaveTest, EachReasonAsksToLeaveOnlyWhileLeavingIsAllowed) {
    EXPECT_EQ(Scene_MustReturnToTitle(), 0);
    for (int32_t* reason : {&w.connectionLost, &w.signedOut, &w.abortCode, &w.serviceFault, &w.storeOverlay}) {
        *reason = 7;
        SceneLeaveAllowed = 1;
        EXPECT_EQ(Scene_MustReturnToTitle(), 1);
        SceneLeaveAllowed = 0;
        EXPECT_EQ(Scene_MustReturnToTitle(), 0);
        *reason = 0;
    }
}

// Without services no reason can be seen, yet an explicit return must still reach the title.
TEST_F(SceneLeaveTest, EmptyServicesNeverAskToLeave) {
    SceneLeave_SetServices({});
    Input_SetServices({});
    EXPECT_EQ(Scene_MustReturnToTitle(), 0);
    g_SceneState.scene = kSceneOptions;
    EXPECT_EQ(Scene_ReturnToTitle(), 1);
    EXPECT_EQ(g_SceneState.scene, kSceneTitle);
}

// Only a battle showing a replay goes back to the replay list, and with board kind 2 even that
// goes to the title, with its own entered value. The choice is cleared only for an online host
// whose battle is not a replay.
TEST_F(SceneLeaveTest, ReturnToTitleBranches) {
    struct Case {
        int32_t scene, replayPlaying, boardKind, onlineHost;
        int32_t wantScene, wantEntered, wantChoiceCleared;
    };
    const Case cases[] = {
        {kSceneBattle, 0, 0, 0, kSceneTitle, 1, 0},
        {kSceneBattle, 0, 0, 1, kSceneTitle, 1, 1},
        {kSceneBattle, 1, 0, 0, kSceneReplayList, 1, 0},
        {kSceneBattle, 1, 1, 1, kSceneReplayList, 1, 0},
        {kSceneBattle, 1, 2, 0, kSceneTitle, kEnteredTitleFromReplay, 0},
        {kSceneReplayList, 1, 0, 0, kSceneTitle, 1, 0},
        {kSceneOnlineMenu, 1, 2, 0, kSceneTitle, 1, 0},
    };
    for (const Case& c : cases) {
        // Run again for each case, so the counters start at 0 and the expected 1 means one call.
        SetUp();
        g_SceneState.scene = c.scene;
        w.replayPlaying = c.replayPlaying;
        w.boardKind = c.boardKind;
        w.onlineHost = c.onlineHost;
        SCOPED_TRACE(testing::Message() << "scene " << c.scene << " replay " << c.replayPlaying << " kind "
                                        << c.boardKind);
        EXPECT_EQ(Scene_ReturnToTitle(), 1);
        EXPECT_EQ(g_SceneState.scene, c.wantScene);
        EXPECT_EQ(g_SceneEntered, c.wantEntered);
        EXPECT_EQ(w.matchCleared, 1);
        EXPECT_EQ(w.choiceCleared, c.wantChoiceCleared);
        const bool toTitle = c.wantScene == kSceneTitle;
        // Going to the replay list must leave the stored returns and the title's return value
        // untouched.
        EXPECT_EQ(w.returnsCleared, toTitle ? 1 : 0);
        EXPECT_EQ(g_SceneState.titleReturnValue, toTitle ? 1 : 0);
    }
}

}  // namespace

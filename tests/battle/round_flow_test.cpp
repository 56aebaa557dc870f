// A whole match through the battle scene with the round flow installed: two
// CPU fighters, scripted KOs, each round's opening phases and finish states
// in order, the next-round exit after the first KO and the scene the match
// leaves to.
#include <gtest/gtest.h>

#include <vector>

#include "battle/hud/announce.h"
#include "battle/loop/battle_frame_services.h"
#include "battle/loop/battle_loop.h"
#include "battle/loop/round_flow_install.h"
#include "battle/loop/round_intro.h"
#include "battle/loop/round_state.h"
#include "battle/records/win_marks.h"
#include "battle_mode_fixture.h"
#include "chara/battle_object_fixture.h"
#include "shell/scene_state.h"

namespace {

// What one round went through.
struct RoundTrace {
    std::vector<int32_t> phases;
    std::vector<int32_t> finishStates;
    int32_t battleOver = 0;
};

// Records changes rather than frames: 0, 0, 1, 1, 2 becomes {0, 1, 2}. A value that comes back
// after another one is added again, so a step backwards would show in the trace.
void Follow(std::vector<int32_t>& trace, int32_t value) {
    if (trace.empty() || trace.back() != value) trace.push_back(value);
}

// Sets up two CPU fighters in a versus match and marks the battle scene as just entered, so the
// first BtlProc_Loop call begins the match as a scene entry would. The services are globals, so
// TearDown empties them again for the tests that follow.
class RoundFlowMatch : public BattleModeTest {
protected:
    void SetUp() override {
        BattleModeTest::SetUp();
        ResetBattleObjects();
        SceneState_Reset();
        BtlProc_Reset();
        BtlFrame_SetServices({});
        BtlRoundFlow_InstallServices();
        g_BtlModeInfo.playKind = kPlayKindVersusCpu;
        BtlWinMark_Reset();
        for (int32_t side : {0, 1}) {
            PLAYER_DATA& fighter = TestFighter(side, uint8_t(side));
            fighter.isCpu = 1;
            fighter.charaNo = -1;  // no cockpit art to load
            g_BtlPlayerRecords[side].chara = side;
        }
        g_SceneState.scene = kSceneBattle;
        g_SceneEntered = kEnteredJust;
    }
    void TearDown() override {
        BtlFrame_SetServices({});
        BtlRound_SetServices({});
        BtlRoundIntro_SetServices({});
        BtlProc_Reset();
        ResetBattleObjects();
        BattleModeTest::TearDown();
    }
};

TEST_F(RoundFlowMatch, TwoRoundsRunFromTheirOpeningToTheExitOfTheMatch) {
    std::vector<RoundTrace> rounds(1);
    for (int32_t frame = 0; frame < 20000 && g_SceneState.scene == kSceneBattle; ++frame) {
        // A set entered word marks a new round's entry. On the first frame it is set too, but the
        // trace is still empty, so no second round is added.
        if (g_SceneEntered != 0 && !rounds.back().finishStates.empty()) rounds.emplace_back();
        BtlProc_Loop();
        // Taken after the possible emplace_back, which may move the vector's elements and would
        // leave an earlier reference dangling.
        RoundTrace& round = rounds.back();
        Follow(round.phases, g_BtlRoundFlowRecord.phase);
        Follow(round.finishStates, g_BtlRoundState.finishState);
        // Copied while the round is in its leave state, because the next round's start may
        // overwrite the record before the loop ends.
        if (g_BtlRoundState.finishState == kFinishLeave) round.battleOver = g_BtlRoundState.battleOver;
        // Side 1 is knocked out once the fight runs.
        if (g_BtlRoundIntroState == 0 && g_BtlRoundFlowRecord.phase == kFlowFight) g_BtlPlayerPool[1].koFlag = 1;
    }
    // A match that never leaves runs into the 20000 frame limit and fails here or at the scene
    // check, instead of hanging.
    ASSERT_EQ(rounds.size(), 2u);
    for (const RoundTrace& round : rounds) {
        EXPECT_EQ(round.phases, (std::vector<int32_t>{0, 1, 2, 3, 6, 14}));
        EXPECT_EQ(round.finishStates.front(), kFinishFighting);
        EXPECT_EQ(round.finishStates.back(), kFinishLeave);
    }
    // The two finishes differ in one state: the first round passes 209 between 208 and 253, while
    // the round that decides the match goes straight from 208 to 253.
    EXPECT_EQ(rounds[0].finishStates, (std::vector<int32_t>{0, 199, 2, 201, 203, 208, 209, 253, 255, 200}));
    EXPECT_EQ(rounds[0].battleOver, kExitNextRound);
    EXPECT_EQ(rounds[1].finishStates, (std::vector<int32_t>{0, 199, 2, 201, 203, 208, 253, 255, 200}));
    EXPECT_EQ(rounds[1].battleOver, 1);
    // The index counts from 0, so 1 is the second round. Side 1 was knocked out in both, which
    // gives side 0 its count of 2.
    EXPECT_EQ(g_BtlWinMarks.roundWords[kWinWordRoundIndex], 1);
    EXPECT_EQ(g_BtlWinMarks.sides[0].count, 2);
    EXPECT_EQ(g_SceneState.scene, kSceneWinDemo);
    EXPECT_EQ(g_BtlExitRequest, 0);
}

}  // namespace

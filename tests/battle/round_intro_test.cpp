// The round's opening: the fade steps, the phases to the fight, the
// entrance wait and its skip, the round-intro gate with the round call and
// "Fight", and the snapshot blocks.
#include "battle/loop/round_intro.h"

#include <gtest/gtest.h>

#include <vector>

#include "battle/hud/announce.h"
#include "battle/records/win_marks.h"
#include "chara/state/battle_flow_state.h"
#include "battle_mode_fixture.h"

namespace {

int32_t g_entering = 0;
bool g_skip = false;

class RoundIntro : public BattleModeTest {
protected:
    void SetUp() override {
        BattleModeTest::SetUp();
        g_entering = 0;
        g_skip = false;
        g_BtlWinMarks = BtlWinMarkRecord{};
        BtlAnnounce_ResetAll();
        BtlRoundIntroServices services;
        services.countEntering = [] { return g_entering; };
        services.entranceSkipPressed = [] { return g_skip; };
        BtlRoundIntro_SetServices(services);
        BtlRoundFlow_Reset();
        g_BtlRoundIntroState = 2;
    }
    void TearDown() override {
        BtlRoundIntro_SetServices(BtlRoundIntroServices{});
        BattleModeTest::TearDown();
    }
    // The phases in the order they came, over at most `frames` update
    // steps of the round flow.
    static std::vector<int32_t> RunPhases(int32_t frames) {
        std::vector<int32_t> phases{g_BtlRoundFlowRecord.phase};
        for (int32_t i = 0; i < frames && g_BtlRoundFlowRecord.phase != kFlowFight; ++i) {
            BtlRoundFlow_Step(true, false);
            if (g_BtlRoundFlowRecord.phase != phases.back()) phases.push_back(g_BtlRoundFlowRecord.phase);
        }
        return phases;
    }
};

TEST_F(RoundIntro, FadeStepsReachFullAndStayThere) {
    struct Case {
        int32_t kind, step, steps;
    } const cases[] = {{kFadeInFixed, 333, 31}, {kFadeInScreen, 1000, 10}};
    for (const Case& c : cases) {
        BtlRoundFlow_Reset();
        g_BtlRoundFlowRecord.phase = kFlowFight;  // nothing but the fade runs
        g_BtlRoundFlowRecord.fadeKind = c.kind;
        g_BtlRoundFlowRecord.fadeStep = c.step;
        for (int32_t i = 1; i <= c.steps; ++i) {
            EXPECT_FALSE(BtlRoundFlow_IsFadeDone(0)) << i;
            BtlRoundFlow_Run();
        }
        EXPECT_TRUE(BtlRoundFlow_IsFadeDone(0));
        BtlRoundFlow_Run();
        BtlRoundFlow_Run();
        EXPECT_EQ(g_BtlRoundFlowRecord.fadeLevel, 10000);
        EXPECT_TRUE(BtlRoundFlow_IsFadeDone(2));
    }
}

TEST_F(RoundIntro, ALaterRoundCallsFightDuringTheEntrance) {
    g_BtlWinMarks.roundWords[kWinWordRoundIndex] = 1;
    g_entering = 1;
    std::vector<int32_t> phases = RunPhases(40);
    EXPECT_EQ(phases, (std::vector<int32_t>{0, 1, 2, 3}));
    EXPECT_EQ(g_BtlAnnounce.round.roundIndex, 1);
    EXPECT_EQ(g_BtlRoundFlow.phase, kFlowEntrance);  // the fighters' view follows
    EXPECT_EQ(g_BtlRoundIntroState, 1);               // "Fight" shows
    EXPECT_EQ(g_BtlAnnounce.fight.active, 1);
    // The entrance wait ends at 900 frames even while someone still enters.
    phases = RunPhases(1000);
    EXPECT_EQ(phases, (std::vector<int32_t>{3, 6, 14}));
    EXPECT_EQ(g_BtlRoundIntroState, 0);
    EXPECT_TRUE(BtlRoundFlow_IsPastFadeIn());
}

TEST_F(RoundIntro, TheFirstRoundRevealsItsCallAfterTheOpening) {
    int32_t callStart = -1, shown = -1, fight = -1;
    for (int32_t step = 0; step < 400 && fight < 0; ++step) {
        BtlRoundFlow_Step(true, false);
        if (callStart < 0 && g_BtlAnnounce.round.active) callStart = step;
        if (shown < 0 && g_BtlRoundIntroState == 1) shown = step;
        if (g_BtlRoundIntroState == 0) fight = step;
    }
    EXPECT_EQ(g_BtlRoundFlowRecord.phase, kFlowFight);
    EXPECT_EQ(g_BtlAnnounce.round.versionState, CBtlAnnounce_Round::kReady);
    // The round text shows after 91 frames of the opening, for 80 frames;
    // "Fight" then reaches its frame 40.
    EXPECT_EQ(shown - callStart, 91);
    EXPECT_EQ(fight - callStart, 91 + 80 + 41);
}

TEST_F(RoundIntro, AFirstRoundEntranceMayBeSkipped) {
    g_entering = 2;
    g_skip = true;
    EXPECT_EQ(RunPhases(60), (std::vector<int32_t>{0, 1, 2, 3, 4}));
    g_entering = 0;
    EXPECT_EQ(RunPhases(60), (std::vector<int32_t>{4, 6, 14}));
}

TEST_F(RoundIntro, TrainingGoesStraightToTheFight) {
    g_BtlModeInfo.playKind = kPlayKindTraining;
    RunPhases(100);
    EXPECT_EQ(g_BtlAnnounce.round.roundIndex, CBtlAnnounce_Round::kFightOnly);
    EXPECT_EQ(g_BtlRoundFlowRecord.phase, kFlowFight);
    EXPECT_EQ(g_BtlRoundIntroState, 0);
}

TEST_F(RoundIntro, SnapshotBlocksRoundTrip) {
    g_BtlRoundFlowRecord.fadeLevel = 4321;
    g_BtlRoundFlowRecord.musicRequest = 1;
    g_BtlStartFrames = 1;
    g_BtlRepeatFrame = 1;
    uint8_t flow[kRoundFlowSnapshotBytes];
    uint8_t repeat[kRoundRepeatSnapshotBytes];
    ASSERT_EQ(BtlRoundFlow_Save(flow, sizeof flow), kRoundFlowSnapshotBytes);
    ASSERT_EQ(BtlRoundRepeat_Save(repeat, sizeof repeat), kRoundRepeatSnapshotBytes);
    BtlRoundFlow_Reset();
    g_BtlStartFrames = 0;
    ASSERT_EQ(BtlRoundFlow_Load(flow, sizeof flow), kRoundFlowSnapshotBytes);
    ASSERT_EQ(BtlRoundRepeat_Load(repeat, sizeof repeat), kRoundRepeatSnapshotBytes);
    EXPECT_EQ(g_BtlRoundFlowRecord.fadeLevel, 4321);
    EXPECT_EQ(g_BtlRoundFlowRecord.musicRequest, 1);
    EXPECT_EQ(g_BtlStartFrames, 1);
    EXPECT_EQ(g_BtlRepeatFrame, 1);
    EXPECT_EQ(BtlRoundFlow_Load(flow, sizeof flow - 1), 0u);
    EXPECT_EQ(BtlRoundRepeat_Load(repeat, sizeof repeat - 1), 0u);
}

}  // namespace

// The round's opening: the fade steps, the phases to the fight, the
// entrance wait and its skip, and the snapshot blocks.
#include "battle/round_intro.h"

#include <gtest/gtest.h>

#include <vector>

#include "battle/win_marks.h"
#include "battle_mode_fixture.h"

namespace {

int32_t g_entering = 0;
bool g_skip = false;
std::vector<int32_t> g_roundCalls;

class RoundIntro : public BattleModeTest {
protected:
    void SetUp() override {
        BattleModeTest::SetUp();
        g_entering = 0;
        g_skip = false;
        g_roundCalls.clear();
        g_BtlWinMarks = BtlWinMarkRecord{};
        BtlRoundIntroServices services;
        services.countEntering = [] { return g_entering; };
        services.entranceSkipPressed = [] { return g_skip; };
        services.startRoundCall = [](int32_t kind) { g_roundCalls.push_back(kind); };
        BtlRoundIntro_SetServices(services);
        BtlRoundFlow_Reset();
        g_BtlRoundIntroState = 2;
    }
    void TearDown() override {
        BtlRoundIntro_SetServices(BtlRoundIntroServices{});
        BattleModeTest::TearDown();
    }
    // The phases in the order they came, over at most `frames` steps.
    static std::vector<int32_t> RunPhases(int32_t frames) {
        std::vector<int32_t> phases{g_BtlRoundFlowRecord.phase};
        for (int32_t i = 0; i < frames && g_BtlRoundFlowRecord.phase != kFlowFight; ++i) {
            BtlRoundFlow_Run();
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

TEST_F(RoundIntro, TheOpeningRunsToTheFight) {
    g_BtlWinMarks.roundWords[kWinWordRoundIndex] = 1;
    g_entering = 1;
    std::vector<int32_t> phases = RunPhases(40);
    EXPECT_EQ(phases, (std::vector<int32_t>{0, 1, 2, 3}));
    EXPECT_EQ(g_roundCalls, std::vector<int32_t>{1});
    EXPECT_EQ(g_BtlRoundIntroState, 2);
    // The entrance wait ends at 900 frames even while someone still enters.
    phases = RunPhases(1000);
    EXPECT_EQ(phases, (std::vector<int32_t>{3, 6, 14}));
    EXPECT_EQ(g_BtlRoundIntroState, 0);
    EXPECT_TRUE(BtlRoundFlow_IsFighting());
}

TEST_F(RoundIntro, AFirstRoundEntranceMayBeSkipped) {
    g_entering = 2;
    g_skip = true;
    EXPECT_EQ(RunPhases(60), (std::vector<int32_t>{0, 1, 2, 3, 4}));
    g_entering = 0;
    EXPECT_EQ(RunPhases(60), (std::vector<int32_t>{4, 6, 14}));
}

TEST_F(RoundIntro, TrainingGoesStraightToTheFightCall) {
    g_BtlModeInfo.playKind = kPlayKindTraining;
    RunPhases(100);
    EXPECT_EQ(g_roundCalls, std::vector<int32_t>{-3});
    EXPECT_EQ(g_BtlRoundFlowRecord.phase, kFlowFight);
}

TEST_F(RoundIntro, SnapshotBlocksRoundTrip) {
    g_BtlRoundFlowRecord.fadeLevel = 4321;
    g_BtlRoundFlowRecord.musicRequest = 1;
    g_BtlStartFrames = 1;
    g_BtlRepeatFrame = 1;
    uint8_t flow[kRoundFlowSnapshotBytes];
    uint8_t repeat[kRoundRepeatSnapshotBytes];
    ASSERT_EQ(BtlRoundFlow_Serialize(flow, sizeof flow), kRoundFlowSnapshotBytes);
    ASSERT_EQ(BtlRoundFlow_SaveRepeat(repeat, sizeof repeat), kRoundRepeatSnapshotBytes);
    BtlRoundFlow_Reset();
    g_BtlStartFrames = 0;
    ASSERT_EQ(BtlRoundFlow_Deserialize(flow, sizeof flow), kRoundFlowSnapshotBytes);
    ASSERT_EQ(BtlRoundFlow_LoadRepeat(repeat, sizeof repeat), kRoundRepeatSnapshotBytes);
    EXPECT_EQ(g_BtlRoundFlowRecord.fadeLevel, 4321);
    EXPECT_EQ(g_BtlRoundFlowRecord.musicRequest, 1);
    EXPECT_EQ(g_BtlStartFrames, 1);
    EXPECT_EQ(g_BtlRepeatFrame, 1);
    EXPECT_EQ(BtlRoundFlow_Deserialize(flow, sizeof flow - 1), 0u);
    EXPECT_EQ(BtlRoundFlow_LoadRepeat(repeat, sizeof repeat - 1), 0u);
}

}  // namespace

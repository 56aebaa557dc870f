// What training hands the battle: the settings the fighters' scripts read,
// answered through the gauge natives' query, and the dummy-control value the
// fighters' input reads, answered through its own query once installed.
#include <gtest/gtest.h>

#include "chara/input/fighter_input.h"
#include "chara/natives/gauge_natives.h"
#include "chara/state/battle_flow_state.h"
#include "training/dummy_recorder.h"
#include "training/training_battle_facts.h"
#include "training/training_settings.h"

namespace {

class TrainingBattleFactsTest : public testing::Test {
protected:
    void SetUp() override {
        TrainingSettings_Reset();
        DummyRec_SetHooks(DummyRecorderHooks{});
        TrainingFacts_Install();
    }
    void TearDown() override {
        DummyRec_Detach();
        g_BtlModeInfo = BtlModeInfo{};
        TrainingSettings_Reset();
    }
    static BtlTrainingFacts Asked() { return BtlGaugeNatives_Services().training(); }
};

TEST_F(TrainingBattleFactsTest, TheScriptsReadTheMenusSettingsOnlyInTraining) {
    TrainingSettings_Set(kTrainingSurgeModeOffset, 4);
    TrainingSettings_Set(kTrainingGuardShieldOffset, 1);
    TrainingSettings_Set(kTrainingShieldEveryHitOffset, 1);
    TrainingSettings_Set(kTrainingGaugeRowsOffset, 50);
    TrainingSettings_Set(kTrainingGaugeRowsOffset + 4 * 19, 7);
    g_BtlModeInfo.playKind = kPlayKindVersusCpu;
    EXPECT_EQ(Asked().active, 0) << "a versus battle is no training battle";
    EXPECT_EQ(Asked().gauges[0], 0);

    g_BtlModeInfo.playKind = kPlayKindTraining;
    g_BtlModeInfo.side = 1;
    const BtlTrainingFacts facts = Asked();
    EXPECT_EQ(facts.active, 1);
    EXPECT_EQ(facts.playerSide, 1);
    EXPECT_EQ(facts.surgeMode, 4);
    EXPECT_EQ(facts.shieldOn, 1);
    EXPECT_EQ(facts.shieldAll, 1);
    EXPECT_EQ(facts.gauges[0], 50);
    EXPECT_EQ(facts.gauges[19], 7);
}

// The quick recovery the scripts see is the one the dummy takes: the
// all-bound row overrides the separate rows.
TEST_F(TrainingBattleFactsTest, QuickRecoveryIsTheOneTheDummyTakes) {
    g_BtlModeInfo.playKind = kPlayKindTraining;
    const struct { int32_t all, quick, seen; } cases[] = {{-1, 1, 1}, {-1, 0, 0}, {3, 0, 1}, {0, 1, 0}};
    for (const auto& c : cases) {
        TrainingSettings_Set(kTrainingAllRecoveryOffset, c.all);
        TrainingSettings_Set(kTrainingQuickRecoveryOffset, c.quick);
        EXPECT_EQ(Asked().quickRecover, c.seen) << "all " << c.all << ", quick " << c.quick;
    }
}

// The CPU reader's training side is the side the player's pad drives: the
// player's own, or the dummy's while the pad is handed to it.
TEST_F(TrainingBattleFactsTest, TheTrainingSideFollowsThePadsHandOver) {
    g_BtlModeInfo.playKind = kPlayKindSingle;
    g_BtlModeInfo.subMode = kSubModeArcadeTraining;
    g_BtlModeInfo.side = 1;
    EXPECT_EQ(BtlInput_GetTrainingSide(), 1) << "before any hand-over: the player's side";
    DummyRec_SetDummyControl(1, 0);
    EXPECT_EQ(BtlInput_GetTrainingSide(), 0);
    DummyRec_SetDummyControl(1, 1);
    EXPECT_EQ(BtlInput_GetTrainingSide(), 1);
    DummyRec_SetDummyControl(1, 0);
    g_BtlModeInfo.subMode = kSubModeNormal;
    EXPECT_EQ(BtlInput_GetTrainingSide(), 0) << "an arcade battle has no dummy";
    g_BtlModeInfo.subMode = kSubModeSurvival;
    EXPECT_EQ(BtlInput_GetTrainingSide(), -1);
}

}  // namespace

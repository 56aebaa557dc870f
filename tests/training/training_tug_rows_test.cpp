// Training's TUG rows on the battle's TUG gauge: which side each mode puts
// out of play (its gauge kept empty, out of the judge, the judge wins held),
// the start cells on the round's first frame, and the judge that the side
// left in play then wins.
#include "training/training_tug_rows.h"

#include <gtest/gtest.h>

#include "battle/records/tug_judge.h"
#include "chara/state/battle_flow_state.h"
#include "training/training_settings.h"

namespace {

class TrainingTugRowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (BtlTugRecord& r : g_BtlTugSides) r.params = CharaStatusTug{};
        BtlTug_Start();
    }
    void TearDown() override {
        BtlTug_Start();
        TrainingSettings_Reset();
        g_BtlModeInfo = BtlModeInfo{};
    }
    static void Fill(int32_t side, int32_t cells) {
        g_BtlTugSides[side].cells = cells;
        g_BtlTugSides[side].fraction = 0;
    }
};

TEST_F(TrainingTugRowsTest, EachModePutsTheSideWhoseStartRowIsDimmedOutOfPlay) {
    const struct {
        int32_t mode, out;
    } cases[] = {{kTrainingTugNormal, -1},      {kTrainingTugOut2P, 1},          {kTrainingTugOut1P, 0},
                 {kTrainingTugPlayerSurge, 1},  {kTrainingTugDummySurge, 0},     {kTrainingTugBothSurge, -1},
                 {kTrainingTugPlayerAstral, 1}, {kTrainingTugDummyAstral, 0},    {9, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        EXPECT_EQ(TrainingTug_OutSide(c.mode), c.out);
        Fill(0, 5);
        Fill(1, 4);
        TrainingTugRows rows;
        rows.mode = c.mode;
        rows.startCells = {2, 3};
        TrainingTug_Apply(rows, false);
        for (int32_t side = 0; side < 2; ++side) {
            const BtlTugRecord& r = g_BtlTugSides[side];
            EXPECT_EQ(r.disabled, side == c.out ? 1 : 0) << "side " << side;
            EXPECT_EQ(r.winsHold, c.out >= 0 ? 1 : 0) << "side " << side;
            // Past the first frame only the out side's gauge is touched.
            EXPECT_EQ(r.cells, side == c.out ? 0 : side == 0 ? 5 : 4) << "side " << side;
        }
    }
}

TEST_F(TrainingTugRowsTest, TheRoundsFirstFrameSetsTheSidesInPlayToTheirStartCells) {
    const struct {
        const char* what;
        int32_t mode, start[2], cells[2];
    } cases[] = {
        {"both sides start at their rows", kTrainingTugNormal, {4, 3}, {4, 3}},
        {"the out side starts empty whatever its row", kTrainingTugPlayerSurge, {5, 6}, {5, 0}},
        {"the shared track cuts the second side's start", kTrainingTugBothSurge, {10, 10}, {10, 2}},
        {"rows outside 0 to 12 are kept within", kTrainingTugNormal, {-3, 40}, {0, 12}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Fill(0, 7);
        g_BtlTugSides[0].fraction = 2500;
        Fill(1, 5);
        TrainingTugRows rows;
        rows.mode = c.mode;
        rows.startCells = {c.start[0], c.start[1]};
        TrainingTug_Apply(rows, true);
        for (int32_t side = 0; side < 2; ++side) {
            EXPECT_EQ(g_BtlTugSides[side].cells, c.cells[side]) << "side " << side;
            EXPECT_EQ(g_BtlTugSides[side].fraction, 0) << "side " << side;
        }
    }
}

// The upkeep reads the menu's rows from the settings record: with the
// default mode the dummy (2P) is out, so the player wins the judge and
// surges, and the win is not counted.
TEST_F(TrainingTugRowsTest, TheSideLeftInPlayWinsTheJudgeUncounted) {
    TrainingSettings_Reset();
    ASSERT_EQ(TrainingSettings_Get(kTrainingTugModeOffset), kTrainingTugPlayerSurge);
    TrainingSettings_Set(kTrainingTugStart1POffset, 1);
    TrainingSettings_Set(kTrainingTugStart2POffset, 6);
    g_BtlModeInfo.frameAdvanced = 1;
    g_BtlModeInfo.fightFrameCounter = 1;
    TrainingTug_Upkeep();
    EXPECT_EQ(g_BtlTugSides[0].cells, 1);
    EXPECT_EQ(g_BtlTugSides[1].cells, 0) << "the out side's row is not used";
    g_BtlModeInfo.fightFrameCounter = 2;
    int32_t frames = 0;
    while (BtlTug_JudgeStep() != kTugJudgeFrame && ++frames < 100000) TrainingTug_Upkeep();
    EXPECT_EQ(g_BtlTugSides[0].share, 10000);
    EXPECT_EQ(g_BtlTugSides[0].judgeResult, kTugJudgeSurge);
    EXPECT_EQ(g_BtlTugSides[1].judgeResult, kTugJudgeLost);
    EXPECT_EQ(g_BtlTugSides[0].judgeWins, 0);
    EXPECT_EQ(g_BtlTugSides[0].cells, 1) << "the gauge in play is left to the battle after the first frame";
}

}  // namespace

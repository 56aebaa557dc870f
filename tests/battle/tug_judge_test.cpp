/*
 * Checks the rules of the TUG records: gains on a shared track, timed judge cycles, breaks, and
 * the shown value that trails the real one. Tests set up the global side records, call one step or
 * change function, and read the same records back. A side's value is its cells times 10000 points
 * plus a fraction. The battle settings are read when the gauges are initialised, so a test that
 * changes them must initialise again afterwards.
 */
#include "battle/records/tug_judge.h"

#include <gtest/gtest.h>

#include "battle/hud/battle_notice.h"
#include "battle/records/battle_info.h"

namespace {

class TugJudgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedInfo = g_BtlInfo;
        for (BtlTugRecord& r : g_BtlTugSides) r.params = CharaStatusTug{};
        BtlPcGauge_InitBattle();
    }
    void TearDown() override {
        // The settings go back before the gauges are initialised, so that the records left behind
        // are not built from a test's cycle lengths.
        g_BtlInfo = savedInfo;
        for (BtlTugRecord& r : g_BtlTugSides) r.params = CharaStatusTug{};
        BtlPcGauge_InitBattle();
    }
    // Writes the record directly, past the track limit and the lock that BtlTug_AddValue applies,
    // and leaves the shown value as it was.
    static void Set(int32_t side, int32_t cells, int32_t fraction) {
        g_BtlTugSides[side].cells = cells;
        g_BtlTugSides[side].fraction = fraction;
    }
    // Runs the judge until a cycle ends; the frames it took.
    static int32_t FramesToJudge() {
        // The bound turns a judge that never ends into a failed comparison with -1 instead of a
        // hang.
        for (int32_t frame = 1; frame < 100000; ++frame)
            if (BtlTug_JudgeStep() == 2) return frame;
        return -1;
    }
    BtlInfo savedInfo;
};

TEST_F(TugJudgeTest, GainsShareTheTwelveCellTrack) {
    struct Case {
        const char* what;
        int32_t cells[2], fraction[2];
        int32_t side, amount;
        bool locked;
        int32_t wantCells, wantFraction;
    };
    // A started cell takes a whole place on the track. With side 0 at 7 cells, side 1 may hold 12
    // - 7 = 5, so 45000 + 30000 stops at 50000. Side 1's 4 cells and 5000 points likewise take 5
    // places, which leaves side 0 no room beyond its 7. The plain gain is 29000 + 3000 = 32000, or
    // 3 cells and 2000.
    const Case cases[] = {
        {"side 1 behind a 7-cell side 0 gets at most 5 whole cells", {7, 4}, {0, 5000}, 1, 30000, false, 5, 0},
        {"side 0 cannot take what side 1 holds", {7, 4}, {0, 5000}, 0, 20000, false, 7, 0},
        {"a gain past the end stops at 12", {11, 0}, {5000, 0}, 0, 25000, false, 12, 0},
        {"a drain past empty stops at 0", {1, 0}, {2000, 0}, 0, -15000, false, 0, 0},
        {"a plain gain carries into the next cell", {2, 0}, {9000, 0}, 0, 3000, false, 3, 2000},
        {"a locked side gains nothing", {2, 0}, {0, 0}, 0, 30000, true, 2, 0},
        {"a gain larger than any track fills it once", {0, 0}, {0, 0}, 1, 2000000000, false, 12, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BtlPcGauge_InitBattle();
        Set(0, c.cells[0], c.fraction[0]);
        Set(1, c.cells[1], c.fraction[1]);
        g_BtlTugSides[c.side].lockCounter = c.locked ? 1 : 0;
        BtlTug_AddValue(g_BtlTugSides[c.side], c.amount, false);
        EXPECT_EQ(g_BtlTugSides[c.side].cells, c.wantCells);
        EXPECT_EQ(g_BtlTugSides[c.side].fraction, c.wantFraction);
        // Whatever the amount, the two stocks together must fit the track.
        EXPECT_LE(BtlTug_GetStock(g_BtlTugSides[0]) + BtlTug_GetStock(g_BtlTugSides[1]), kTugCells);
    }
}

TEST_F(TugJudgeTest, PressureWeighsTheGainByThePlaceOnScreen) {
    BtlTugRecord& r = g_BtlTugSides[0];
    r.params.PressureVal_Min = 50;
    r.params.PressureVal_Max = 150;
    r.positionPercent = 100;
    BtlTug_AddValue(r, 1000, true);
    // At 100 percent the maximum weight of 150 percent applies: 1000 becomes 1500. At 0 percent
    // the minimum of 50 adds 500 more, and the cycle's total counts the weighted gains, not the
    // raw ones.
    EXPECT_EQ(r.fraction, 1500);
    r.positionPercent = 0;
    BtlTug_AddValue(r, 1000, true);
    EXPECT_EQ(r.fraction, 2000);
    EXPECT_EQ(r.gainedThisCycle, 2000);
    // 300 lies 200 into a range of 1000, so 20 percent from the low end and 80 from the high end.
    // In the last call it lies outside a range only 50 wide, and the result is 0 rather than 100.
    EXPECT_EQ(BtlTug_PositionPercent(300, true, 100, 1100), 20);
    EXPECT_EQ(BtlTug_PositionPercent(300, false, 100, 1100), 80);
    EXPECT_EQ(BtlTug_PositionPercent(300, true, 100, 150), 0);
}

TEST_F(TugJudgeTest, CycleLengthsStartFirstThenGrowByTheStepUpToTheLimit) {
    g_BtlInfo.judgeFirstTime = 10;
    g_BtlInfo.judgeDefaultTime = 20;
    g_BtlInfo.judgeAdd = 5;
    g_BtlInfo.judgeLimit = 30;
    // Initialising takes up the first cycle's length, so it has to follow the settings. The
    // default of 20 then grows by 5 to 25 and 30, where the limit holds it.
    BtlPcGauge_InitBattle();
    EXPECT_EQ(FramesToJudge(), 10);
    EXPECT_EQ(FramesToJudge(), 20);
    EXPECT_EQ(FramesToJudge(), 25);
    EXPECT_EQ(FramesToJudge(), 30);
    EXPECT_EQ(FramesToJudge(), 30);
    EXPECT_EQ(g_BtlTugState.cycleIndex, 5);
}

TEST_F(TugJudgeTest, JudgeResultsFollowTheShares) {
    struct Case {
        const char* what;
        int32_t cells[2];
        int32_t breakState[2];
        int32_t closeCall[2];
        int32_t fraction1;
        int32_t wantShare0, wantResult0, wantResult1;
    };
    // Shares are parts of 10000: 6 cells against 2 give 60000 / 80000, or 7500. With 900 extra
    // points on side 1, 50000 / 100900 cuts to 4955, enough to lose unless side 0's close call
    // forces the tie. Two broken sides also split 5000 each, yet both lose, so the result cannot
    // be read from the share alone.
    const Case cases[] = {
        {"the larger share surges", {6, 2}, {0, 0}, {0, 0}, 0, 7500, kTugJudgeSurge, kTugJudgeLost},
        {"both broken are both out", {6, 2}, {kTugBroken, kTugBroken}, {0, 0}, 0, 5000, kTugJudgeLost, kTugJudgeLost},
        {"a broken side hands the judge over", {6, 2}, {kTugBroken, 0}, {0, 0}, 0, 0, kTugJudgeLost, kTugJudgeSurge},
        {"a close call on side 0 makes a tie", {5, 5}, {0, 0}, {1, 0}, 900, 5000, kTugJudgeEven, kTugJudgeEven},
        {"a close call on side 1 alone does nothing", {5, 5}, {0, 0}, {0, 1}, 900, 4955, kTugJudgeLost,
         kTugJudgeSurge},
        {"an empty track is even", {0, 0}, {0, 0}, {0, 0}, 0, 5000, kTugJudgeEven, kTugJudgeEven},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BtlPcGauge_InitBattle();
        for (int32_t side = 0; side < 2; ++side) {
            Set(side, c.cells[side], 0);
            g_BtlTugSides[side].breakState = c.breakState[side];
            g_BtlTugSides[side].closeCall = c.closeCall[side];
        }
        g_BtlTugSides[1].fraction = c.fraction1;
        // One frame short of the end, so a single step completes the cycle and judges it.
        g_BtlTugState.judgeProgress = g_BtlTugState.cycleLength - 1;
        EXPECT_EQ(BtlTug_JudgeStep(), 2);
        EXPECT_EQ(g_BtlTugSides[0].share, c.wantShare0);
        EXPECT_EQ(g_BtlTugSides[1].share, 10000 - c.wantShare0);
        EXPECT_EQ(g_BtlTugSides[0].judgeResult, c.wantResult0);
        EXPECT_EQ(g_BtlTugSides[1].judgeResult, c.wantResult1);
        EXPECT_EQ(g_BtlTugState.judgeProgress, 0);
    }
}

TEST_F(TugJudgeTest, BreaksCutTheGaugeAndAThirdIsIgnored) {
    BtlTugRecord& r = g_BtlTugSides[0];
    r.params.BreakTime = 120;
    r.params.OverBreakTime = 60;
    Set(0, 9, 500);
    r.judgeResult = kTugJudgeSurge;
    // With -1 for the times, the lengths come from the side's parameters: BreakTime for the first
    // break, OverBreakTime for the second.
    EXPECT_EQ(BtlTug_SetBreak(r, -1, -1), 1);
    EXPECT_EQ(r.breakState, kTugBroken);
    // The started tenth cell counts as a whole one here.
    EXPECT_EQ(r.cellsAtBreak, 10);
    EXPECT_EQ(r.cells, 6);
    EXPECT_EQ(r.fraction, 0);
    EXPECT_EQ(r.breakTimer, 120);
    EXPECT_EQ(r.judgeResult, kTugJudgeLost);
    EXPECT_EQ(g_BtlTugState.breakMarks[0][5], 1);
    EXPECT_EQ(g_BtlNotices[0].hitLabel.kind, kHitNoticeTugBreak);
    // A second break inside the first one's flash shows no label again.
    g_BtlNotices[0].hitLabel.frames = 7;
    EXPECT_EQ(BtlTug_SetBreak(r, -1, -1), 1);
    EXPECT_EQ(g_BtlNotices[0].hitLabel.frames, 7);
    EXPECT_EQ(r.breakState, kTugBrokenTwice);
    EXPECT_EQ(r.cells, 0);
    EXPECT_EQ(r.breakTimer, 60);
    // Cells are put back and new times passed so that a third break, if it took effect, would show
    // in both the cells and the timer.
    Set(0, 3, 0);
    EXPECT_EQ(BtlTug_SetBreak(r, 10, 10), 0);
    EXPECT_EQ(r.cells, 3);
    EXPECT_EQ(r.breakTimer, 60);
}

TEST_F(TugJudgeTest, ShownValueRisesByAQuarterOfTheGapButAtLeast2000) {
    BtlTugRecord& r = g_BtlTugSides[0];
    Set(0, 4, 0);
    BtlTug_StepSide(r);
    // The gap of 40000 closes by a quarter, 10000; the remaining 30000 then gives 7500.
    EXPECT_EQ(r.shownCells * kTugCellPoints + r.shownFraction, 10000);
    BtlTug_StepSide(r);
    EXPECT_EQ(r.shownCells * kTugCellPoints + r.shownFraction, 17500);
    Set(0, 1, 8000);
    r.shownCells = 2;
    r.shownFraction = 0;
    BtlTug_StepSide(r);
    // Downwards, the gap of 2000 from 20000 to 18000 closes in one step.
    EXPECT_EQ(r.shownCells * kTugCellPoints + r.shownFraction, 18000);
}

TEST_F(TugJudgeTest, BreakMarksGoOnceTheOtherSideCoversThem) {
    BtlTug_SetBreak(g_BtlTugSides[0], 100, 100);
    Set(1, 7, 0);
    // Setting side 1's cells does not touch the marks; the step compares them with the cells and
    // clears the covered ones.
    BtlTug_Step(false);
    // Side 1's seven cells cover positions 5..11: mark 5 of side 0 goes.
    EXPECT_EQ(g_BtlTugState.breakMarks[0][4], 1);
    EXPECT_EQ(g_BtlTugState.breakMarks[0][5], 0);
}

}  // namespace

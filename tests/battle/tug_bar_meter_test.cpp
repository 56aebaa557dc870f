// The forward-pressure meter with the battle's side gauges installed: its
// gains and losses land on the side's TUG gauge, scaled by the cells the
// side holds, halved after a won or tied judge, and refused while the side
// is locked or broken.
#include <gtest/gtest.h>

#include "battle/impact/gauge_natives_install.h"
#include "battle/records/tug_judge.h"
#include "chara/battle_state_fixture.h"
#include "chara/moves/object_frame_steps.h"
#include "chara/natives/gauge_natives.h"
#include "chara/natives/move_table_services.h"
#include "chara/state/pressure_meter.h"
#include "chara/state/side_gauge_services.h"

namespace {

class TugBarMeterTest : public BattleStepTest {
protected:
    void SetUp() override {
        BattleStepTest::SetUp();
        savedMoveTable = MoveTable_Services();
        BtlSideGauge_SetServices({});
        BtlGaugeNatives_InstallServices();
        // Gains weighted by the screen position would show against these.
        for (BtlTugRecord& r : g_BtlTugSides) {
            r.params = CharaStatusTug{};
            r.params.PressureVal_Min = 10;
            r.params.PressureVal_Max = 30;
        }
        BtlTug_Start();
        PressureMeter_Reset();
        g_BtlRoundPhase = 0;
    }
    void TearDown() override {
        BtlSideGauge_SetServices({});
        BtlGaugeNatives_SetServices({});
        MoveTable_SetServices(savedMoveTable);
        for (BtlTugRecord& r : g_BtlTugSides) r.params = CharaStatusTug{};
        BtlTug_Start();
        PressureMeter_Reset();
        BattleStepTest::TearDown();
    }

    MoveTableServices savedMoveTable;
};

TEST_F(TugBarMeterTest, PressingForwardAndBackingOffChangeTheSidesTugGauge) {
    struct Case {
        const char* what;
        int32_t cells, fraction;
        int32_t judge, lock, breakState;
        bool forward;  // else backing off
        int32_t wantCells, wantFraction;
    };
    // The centre 8000 units from the midpoint: a delta of 100 a frame.
    const Case cases[] = {
        {"an empty gauge counts as one bar: nine times the delta, halved", 0, 0, 0, 0, 0, true, 0, 450},
        {"a partial sixth cell counts as a bar", 5, 5000, 0, 0, 0, true, 5, 5050},
        {"six whole cells gain the delta halved", 6, 0, 0, 0, 0, true, 6, 50},
        {"a gain carries into the next cell", 0, 9800, 0, 0, 0, true, 1, 250},
        {"a won judge halves the gain", 0, 0, kTugJudgeSurge, 0, 0, true, 0, 225},
        {"a tied judge halves the gain", 0, 0, kTugJudgeEven, 0, 0, true, 0, 225},
        {"a lost judge does not", 0, 0, kTugJudgeLost, 0, 0, true, 0, 450},
        {"a locked side gains nothing", 0, 0, 0, 1, 0, true, 0, 0},
        {"a broken side gains nothing", 2, 0, 0, 0, kTugBroken, true, 2, 0},
        {"a convert break does not stop the gain", 2, 0, 0, 0, kTugConvertBreak, true, 2, 200},
        {"backing off with six cells loses three quarters of the bars", 6, 0, 0, 0, 0, false, 5, 9800},
        {"a broken side still loses", 6, 0, 0, 0, kTugBroken, false, 5, 9800},
        {"a locked gauge takes no loss either", 6, 0, 0, 1, 0, false, 6, 0},
        {"one bar loses nothing", 1, 0, 0, 0, 0, false, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PLAYER_DATA& me = FacingFighters(40000);
        BtlTug_Start();
        BtlTugRecord& tug = g_BtlTugSides[0];
        tug.cells = c.cells;
        tug.fraction = c.fraction;
        tug.judgeResult = c.judge;
        tug.lockCounter = c.lock;
        tug.breakState = c.breakState;
        BtlPressureRecord& record = g_BtlPressureRecords[0];
        record = c.forward ? BtlPressureRecord{12000, -32000, 0, 0, 20, 0} : BtlPressureRecord{28000, -32000, 0, 0, -50, 0};
        ASSERT_EQ(PressureMeter_Update(me, record), 1);
        EXPECT_EQ(tug.cells, c.wantCells);
        EXPECT_EQ(tug.fraction, c.wantFraction);
        EXPECT_EQ(g_BtlTugSides[1].cells + g_BtlTugSides[1].fraction, 0) << "the other side's gauge stays";
    }
}

// A fighter walking at the other one through the frame step: nothing for
// fifteen frames, then nine times the clamped delta of 100, halved, each
// frame while the gauge holds less than one cell.
TEST_F(TugBarMeterTest, AWalkTowardsTheOpponentFillsTheGaugeFromTheSixteenthFrame) {
    PLAYER_DATA& me = FacingFighters(400000);
    g_BtlPressureRecords[0] = {200000, -32000, 0, 0, 0, 0};
    const BtlTugRecord& tug = g_BtlTugSides[0];
    for (int32_t frame = 1; frame <= 30; ++frame) {
        me.posX += 3000;
        me.animStepCount = 1;
        BtlPlayer_FrameStep(me, false);
        const int32_t want = frame < 16 ? 0 : (frame - 15) * 450;
        ASSERT_EQ(tug.cells * kTugCellPoints + tug.fraction, want) << "frame " << frame;
    }
    EXPECT_EQ(g_BtlPressureRecords[0].pressCounter, 30);
}

}  // namespace

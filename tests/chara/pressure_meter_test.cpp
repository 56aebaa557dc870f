/*
 * Checks how a side's pressure record follows the fighters' midpoint and turns a sustained shift
 * into meter gain or loss. The fixture replaces the gauge services with ones that report g_bars
 * and log each amount in g_added, so a test sets the bars, fills a record, runs an update and
 * reads the log. Updates run in round phase 0, which SetUp selects. The last tests cover the frame
 * step that leads to the update and the byte snapshot of both records.
 */
#include <cstring>

#include "battle_state_fixture.h"
#include "chara/moves/object_frame_steps.h"
#include "chara/state/pressure_meter.h"
#include "chara/state/side_gauge_services.h"

namespace {

// The service lambdas capture nothing, so the bars they report and the amounts they log live at
// file scope and are reset for each test.
int32_t g_bars = 0;
std::vector<int32_t> g_added;

class PressureMeterTest : public BattleStepTest {
protected:
    void SetUp() override {
        BattleStepTest::SetUp();
        PressureMeter_Reset();
        g_BtlRoundPhase = 0;
        g_bars = 0;
        g_added.clear();
        BtlSideGaugeServices services;
        services.meterBars = [](int32_t) { return g_bars; };
        services.addMeter = [](int32_t, int32_t amount) { g_added.push_back(amount); };
        BtlSideGauge_SetServices(services);
    }
    void TearDown() override {
        // Puts empty services back so that later tests do not log into g_added.
        BtlSideGauge_SetServices({});
        g_BtlRoundPhase = 0;
        PressureMeter_Reset();
        BattleStepTest::TearDown();
    }
};

TEST_F(PressureMeterTest, StandingStillKeepsTheCounterAtZeroAndChangesNoMeter) {
    PLAYER_DATA& me = FacingFighters(40000);
    BtlPressureRecord& record = g_BtlPressureRecords[0];
    // The centre already lies on the midpoint, 40000 / 2 = 20000, so there is no shift to count
    // and the old 30 has to be gone by the end.
    record.centre = 20000;
    record.heightMark = -32000;
    record.pressCounter = 30;
    for (int32_t frame = 0; frame < 60; ++frame) ASSERT_EQ(PressureMeter_Update(me, record), 1);
    EXPECT_EQ(record.pressCounter, 0);
    EXPECT_EQ(record.centre, 20000);
    EXPECT_TRUE(g_added.empty());
}

TEST_F(PressureMeterTest, SustainedMovesGainOrLoseByTheBarsHeld) {
    struct Case {
        const char* what;
        int32_t bars;
        int32_t centreOffset;  // the centre against the fighters' midpoint
        int32_t counter;
        int32_t added;  // 0: no meter change
    };
    // A centre 8000 behind the midpoint: q = 800, delta clamped to 100.
    const Case cases[] = {
        {"pressing with six bars", 6, -8000, 20, 50},
        {"pressing with nine bars", 9, -8000, 20, 50},
        {"pressing with one bar", 1, -8000, 20, 450},
        {"pressing before the 16th frame", 6, -8000, 10, 0},
        {"backing off with six bars", 6, 8000, -50, -200},
        {"backing off with no bar", 0, 8000, -50, 0},
        {"backing off for under 45 frames", 6, 8000, -40, 0},
        {"a small move", 6, -1000, 20, 0},
    };
    for (const Case& c : cases) {
        PLAYER_DATA& me = FacingFighters(40000);
        g_bars = c.bars;
        g_added.clear();
        BtlPressureRecord& record = g_BtlPressureRecords[0];
        // The centre closes a tenth of its gap per update: from 12000 it moves 8000 / 10 = 800 to
        // 12800, even in the cases that change no meter.
        record = {20000 + c.centreOffset, -32000, 0, 0, c.counter, 0};
        ASSERT_EQ(PressureMeter_Update(me, record), 1) << c.what;
        // An empty log means addMeter was not called, which is stricter than a logged 0.
        EXPECT_EQ(g_added, c.added ? std::vector<int32_t>{c.added} : std::vector<int32_t>{}) << c.what;
        EXPECT_EQ(record.centre, 20000 + c.centreOffset - c.centreOffset / 10) << c.what;
    }
}

TEST_F(PressureMeterTest, AnOpponentInAHitReactionGivesNothingAndHalvesTheLoss) {
    PLAYER_DATA& me = FacingFighters(40000);
    g_BtlPlayerPool[1].boundPending.kind = kReactionPlain;
    g_bars = 6;
    BtlPressureRecord& record = g_BtlPressureRecords[0];
    record = {12000, -32000, 0, 0, 20, 0};
    PressureMeter_Update(me, record);
    record = {28000, -32000, 0, 0, -50, 0};
    PressureMeter_Update(me, record);
    // One entry answers for both updates: the press added nothing, and the retreat cost 100 where
    // the table above has 200.
    EXPECT_EQ(g_added, std::vector<int32_t>{-100});
}

TEST_F(PressureMeterTest, OutsideAFightTheRecordWaitsOnTheMidpoint) {
    PLAYER_DATA& me = FacingFighters(40000);
    g_BtlRoundPhase = 3;
    BtlPressureRecord& record = g_BtlPressureRecords[0];
    record = {5, 6, 7, 8, 9, 10};
    EXPECT_EQ(PressureMeter_Update(me, record), 0);
    EXPECT_EQ(record.centre, 20000);
    EXPECT_EQ(record.heightMark, -32000);
    EXPECT_EQ(record.pressCounter, 0);

    me.animStepCount = 2;  // only the first animation step of a frame counts
    // Back in phase 0, so the 0 comes from animStepCount and not from the phase.
    g_BtlRoundPhase = 0;
    EXPECT_EQ(PressureMeter_Update(me, record), 0);
}

TEST_F(PressureMeterTest, TheFrameStepRunsTheMeterOnTheRecordOfTheFightersSide) {
    PLAYER_DATA& me = FacingFighters(40000);
    g_BtlPressureRecords[0] = {12000, -32000, 0, 0, 0, 0};
    const BtlPressureRecord before = g_BtlPressureRecords[1];
    BtlPlayer_FrameStep(me, false);
    EXPECT_EQ(g_BtlPressureRecords[0].centre, 12800);
    me.side = 5;  // no such side: nothing runs
    BtlPlayer_FrameStep(me, false);
    // Another update of this record would have moved it by 7200 / 10 = 720.
    EXPECT_EQ(g_BtlPressureRecords[0].centre, 12800);
    EXPECT_EQ(g_BtlPressureRecords[1].centre, before.centre);
}

TEST_F(PressureMeterTest, TheSnapshotIsFortyEightBytesAndRoundTrips) {
    g_BtlPressureRecords[0] = {1, -32000, 3, 0, -5, 100};
    g_BtlPressureRecords[1] = {-7, 8, -9, 10, 11, -100};
    uint8_t first[64];
    // Two records of six 4-byte words make the 48 bytes.
    ASSERT_EQ(PressureMeter_Save(first, sizeof first), kPressureSnapshotBytes);
    EXPECT_EQ(PressureMeter_Save(first, kPressureSnapshotBytes - 1), 0u);
    PressureMeter_Reset();
    EXPECT_EQ(PressureMeter_Load(first, kPressureSnapshotBytes - 1), 0u);
    // The reset zeroed the records, and the refused load has to leave them so.
    EXPECT_EQ(g_BtlPressureRecords[1].centre, 0);
    ASSERT_EQ(PressureMeter_Load(first, kPressureSnapshotBytes), kPressureSnapshotBytes);
    uint8_t second[64];
    ASSERT_EQ(PressureMeter_Save(second, sizeof second), kPressureSnapshotBytes);
    EXPECT_EQ(std::memcmp(first, second, kPressureSnapshotBytes), 0);
    EXPECT_EQ(first[0], 0);
    EXPECT_EQ(first[3], 1);  // big-endian
}

}  // namespace

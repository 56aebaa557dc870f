// The SP gauge record: gains and spends, liberation from a part-full and a
// full gauge, its drain and settling, the bar crossing and the snapshot.
#include <gtest/gtest.h>

#include <vector>

#include "battle/records/sp_gauge.h"

namespace {

// Builds a gauge at the start of a round. The amounts are set after the reset, and both alike, so
// the first step does not take the starting amount for a bar crossing.
BtlSpGaugeRecord Gauge(int32_t maximum, int32_t amount) {
    BtlSpGaugeRecord g;
    g.maximum = maximum;
    BtlPcGauge_ResetRound(g);
    g.amount = g.previousAmount = amount;
    return g;
}

// The result is the signed change that was asked for, not what the gauge could take: spending 1200
// from 100 returns -1200 and leaves 0. The percentage applies to corrected gains only, 500 * 80 /
// 100 = 400; a corrected spend stays at 1200. A gain of -1 stands for the whole maximum.
TEST(SpGauge, GainsAndSpendsStayInTheGauge) {
    struct Case {
        const char* name;
        int32_t amount, change, direction;
        bool corrected;
        int32_t result, after;
    } cases[] = {
        {"corrected gain at 80 percent", 0, 500, kSpGain, true, 400, 400},
        {"uncorrected gain", 0, 500, kSpGain, false, 500, 500},
        {"spend", 5000, 1200, kSpSpend, true, -1200, 3800},
        {"spend below empty", 100, 1200, kSpSpend, false, -1200, 0},
        {"gain the maximum", 10, -1, kSpGain, false, 30000, 30000},
        {"unknown direction", 700, 500, 7, false, 0, 700},
    };
    for (const Case& c : cases) {
        BtlSpGaugeRecord g = Gauge(30000, c.amount);
        g.gainPercent = 80;
        EXPECT_EQ(BtlPcGauge_ChangeSp(g, c.change, c.direction, c.corrected), c.result) << c.name;
        EXPECT_EQ(g.amount, c.after) << c.name;
    }
    // Pending amounts settle as an ordinary change outside liberation.
    BtlSpGaugeRecord g = Gauge(30000, 1000);
    g.pending = 700;
    // The settle amount makes the call use the pending value instead: 1000 + 700 = 1700, and
    // pending is emptied.
    EXPECT_EQ(BtlPcGauge_ChangeSp(g, kSpAmountSettle, kSpGain, false), 700);
    EXPECT_EQ((std::vector<int32_t>{g.amount, g.pending}), (std::vector<int32_t>{1700, 0}));
}

TEST(SpGauge, LiberationStartsDrainsAndSettles) {
    // Starting moves the whole amount into liberationRemaining and leaves the gauge at 0. 20000 is
    // already strong, but only the filled gauge is also full.
    struct Case {
        int32_t amount, remaining, strong, full;
    } cases[] = {{15000, 15000, 0, 0}, {20000, 20000, 1, 0}, {30000, 30000, 1, 1}};
    for (const Case& c : cases) {
        BtlSpGaugeRecord g = Gauge(30000, c.amount);
        BtlPcGauge_LiberateStart(g);
        EXPECT_EQ((std::vector<int32_t>{g.state, g.liberationRemaining, g.strongLiberation, g.fullLiberation, g.amount}),
                  (std::vector<int32_t>{1, c.remaining, c.strong, c.full, 0}))
            << c.amount;
    }

    BtlSpGaugeRecord g = Gauge(30000, 15000);
    g.drainRate = 10;
    BtlPcGauge_LiberateStart(g);
    // Gains are refused during liberation; spends still lower the amount.
    EXPECT_EQ(BtlPcGauge_ChangeSp(g, 500, kSpGain, false), 0);
    // The minus value acts as a percentage of the drain rate: 50 percent of 10 takes 5 this frame.
    BtlPcGauge_SetMinusValue(g, 50);
    BtlPcGauge_Step(g);
    EXPECT_EQ(g.liberationRemaining, 14995);
    // At 0 percent the drain does not stop; one point still goes each frame.
    BtlPcGauge_SetMinusValue(g, 0);
    BtlPcGauge_Step(g);
    EXPECT_EQ(g.liberationRemaining, 14994);

    // 250 pending at factor 100 and rate 100: 250 / -100 = -2, so 200 less.
    g.settleFactor = 100;
    g.drainRate = 100;
    g.pending = 250;
    EXPECT_EQ(BtlPcGauge_ChangeSp(g, kSpAmountSettle, kSpGain, false), 0);
    // 14994 - 200 = 14794. The call itself returns 0, since during liberation the settling changes
    // the remaining time and not the amount.
    EXPECT_EQ(g.liberationRemaining, 14794);
    // Mode 2 takes its percentage from what remains: half of 14794 leaves 7397. The return value
    // tells whether the liberation has run out.
    EXPECT_FALSE(BtlPcGauge_LiberateCalc(g, 50, 2));
    EXPECT_EQ(g.liberationRemaining, 7397);
    EXPECT_TRUE(BtlPcGauge_LiberateCalc(g, 100, 1));
    EXPECT_EQ(g.liberationRemaining, 0);
    // The step after the remaining amount has reached 0 brings the state back to 0.
    BtlPcGauge_Step(g);
    EXPECT_EQ(g.state, 0);
}

TEST(SpGauge, CrossingIntoAHigherBarFlashesOnce) {
    BtlSpGaugeRecord g = Gauge(30000, 9999);
    // Only the amount moves; previousAmount stays at 9999, and the step finds the crossing by
    // comparing the two.
    g.amount = 10000;
    BtlPcGauge_Step(g);
    EXPECT_EQ((std::vector<int32_t>{g.barCrossed, g.barFlashTimer}), (std::vector<int32_t>{1, 29}));
    // 19999 is still inside the second bar, so the crossing mark clears while the flash timer runs
    // on from 29 to 28.
    g.amount = 19999;
    BtlPcGauge_Step(g);
    EXPECT_EQ(g.barCrossed, 0);
    // A copy takes the running state but keeps its own tuning.
    BtlSpGaugeRecord copy = Gauge(10000, 0);
    copy.drainRate = 3;
    BtlPcGauge_CopyState(copy, g);
    EXPECT_EQ((std::vector<int32_t>{copy.amount, copy.barFlashTimer, copy.maximum, copy.drainRate}),
              (std::vector<int32_t>{19999, 28, 10000, 3}));
    // Liberation needs half of the maximum, 15000 of 30000; one point less is refused.
    EXPECT_FALSE(BtlPcGauge_CanLiberate(Gauge(30000, 14999)));
    EXPECT_TRUE(BtlPcGauge_CanLiberate(Gauge(30000, 15000)));
}

TEST(SpGauge, TheSnapshotIs114BytesAndRoundTrips) {
    BtlSpGaugeRecord g = Gauge(20000, 12345);
    g.flagC = 1;
    g.valueD = -7;
    g.timerF = 9;
    g.liberationMaximum = 20000;
    std::vector<uint8_t> saved(kSpGaugeSnapshotBytes);
    ASSERT_EQ(BtlPcGauge_SaveState(g, saved.data(), saved.size()), kSpGaugeSnapshotBytes);
    // 22 words of 4 bytes take up 88 bytes, so the flag lies at index 88.
    EXPECT_EQ(saved[88], 1);  // flag C right after the 22 words
    BtlSpGaugeRecord loaded;
    EXPECT_EQ(BtlPcGauge_LoadState(loaded, saved.data(), saved.size() - 1), 0u);
    ASSERT_EQ(BtlPcGauge_LoadState(loaded, saved.data(), saved.size()), kSpGaugeSnapshotBytes);
    std::vector<uint8_t> again(kSpGaugeSnapshotBytes);
    BtlPcGauge_SaveState(loaded, again.data(), again.size());
    // Comparing the bytes of a second save covers the saved fields without naming each one.
    EXPECT_EQ(again, saved);
    EXPECT_EQ(BtlPcGauge_SaveState(g, saved.data(), kSpGaugeSnapshotBytes - 1), 0u);
}

}  // namespace

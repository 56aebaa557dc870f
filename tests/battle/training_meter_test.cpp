// The training menu's meter rules on a fighter's SP gauge: refill while
// nobody is being hit, drain, fast refill, and the round's first frame that
// sets the gauge from the rule or the side's start setting.
#include <gtest/gtest.h>

#include "battle/hud/cockpit_feed.h"
#include "battle/impact/hit_install.h"
#include "battle/records/fighter_sp_gauges.h"
#include "chara/objects/object_pools.h"

namespace {

class TrainingMeterTest : public ::testing::Test {
protected:
    // The pool's first two fighters, one a side, with one empty bar each.
    void SetUp() override {
        BtlHits_InstallServices();
        for (uint8_t side : {0, 1}) {
            g_BtlPlayerPool[side].Reset(kObjectTypeFighter);
            g_BtlPlayerPool[side].side = side;
        }
        BtlSpGauges_InitAll();
    }
    void TearDown() override {
        for (int32_t i = 0; i < 2; ++i) g_BtlPlayerPool[i].Reset(kObjectTypeFighter);
        BtlSpGauges_InitAll();
    }
};

TEST_F(TrainingMeterTest, EachRuleMovesTheGaugeByItsShareOfTheMaximum) {
    struct Case {
        const char* name;
        int32_t rule, start;
        bool firstFrame, anyHit;
        int32_t before, after;
    };
    const Case cases[] = {
        {"no rule leaves the gauge alone", kTrainingMeterFree, 0, true, false, 5000, 5000},
        {"refill adds 1/32", kTrainingMeterRefill, 0, false, false, 5000, 5312},
        {"refill waits while a side is hit", kTrainingMeterRefill, 0, false, true, 5000, 5000},
        {"drain takes 1/32, hit or not", kTrainingMeterDrain, 0, false, true, 5000, 4688},
        {"fast refill adds 2/32 even while hit", kTrainingMeterFastRefill, 0, false, true, 5000, 5624},
        {"refill starts the round full", kTrainingMeterRefill, 0, true, false, 1000, 10000},
        {"drain starts at the side's twentieths", kTrainingMeterDrain, 10, true, false, 9000, 4688},
        {"drain from an empty start stays empty", kTrainingMeterDrain, 0, true, false, 9000, 0},
        {"a start setting past 20 is a full gauge", kTrainingMeterDrain, 40, true, false, 0, 9688},
        {"an unknown rule does nothing", 9, 0, true, false, 5000, 5000},
    };
    PLAYER_DATA& fighter = g_BtlPlayerPool[1];
    BtlSpGaugeRecord* gauge = BtlPcGauge_Of(&fighter);
    ASSERT_NE(gauge, nullptr);
    ASSERT_EQ(gauge->maximum, 10000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gauge->amount = c.before;
        BtlTraining_ApplyMeterRule(fighter, c.rule, c.start, c.firstFrame, c.anyHit);
        EXPECT_EQ(gauge->amount, c.after);
        EXPECT_EQ(BtlPcGauge_Of(&g_BtlPlayerPool[0])->amount, 0);  // the other side's gauge is untouched
    }
}

}  // namespace

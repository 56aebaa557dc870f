#include "chara/hit_information.h"

#include <gtest/gtest.h>

#include "chara/vector_table.h"

namespace {

class HitInformationTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto table = std::make_unique<BtlVectorTable>();
        table->hitStops.count = 2;
        table->hitStops.entries[0] = {"Light", 10, 0};
        table->hitStops.entries[1] = {"Heavy", 20, 33};
        BtlVectorTable_SetCurrent(std::move(table));
    }
    void TearDown() override { BtlVector_FreeTable(); }
};

TEST_F(HitInformationTest, HitStopsOfBothSides) {
    struct Case {
        int32_t level;
        bool counter;
        int32_t attacker, defender;
    };
    const Case cases[] = {
        {0, false, 10, 10},
        {0, true, 13, 10},  // no counter value listed: 30 % longer
        {1, true, 33, 20},  // the listed counter value
        {2, false, 0, 0},   // outside the list
    };
    for (const Case& c : cases) {
        BtlHitInfo info;
        BtlHit_HitStops(c.level, c.counter, info);
        EXPECT_EQ(info.hitStopAttacker, c.attacker) << c.level << c.counter;
        EXPECT_EQ(info.hitStopDefender, c.defender) << c.level << c.counter;
    }
}

TEST_F(HitInformationTest, SmallRules) {
    EXPECT_EQ(BtlHit_ColumnVector(10003), 3);
    EXPECT_EQ(BtlHit_ColumnVector(9999), 9999);
    EXPECT_EQ(BtlHit_GetCounterKind(1), 2);
    EXPECT_EQ(BtlHit_GetCounterKind(2), 1);
    EXPECT_EQ(BtlHit_GetCounterKind(7), 0);
    EXPECT_EQ(BtlHit_GetGuardDamageRate(0, 0), 100);
    EXPECT_EQ(BtlHit_GetGuardDamageRate(60, 0), 80);
    EXPECT_EQ(BtlHit_GetGuardDamageRate(60, 100), 60);
}

}  // namespace

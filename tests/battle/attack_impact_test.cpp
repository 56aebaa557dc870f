#include "battle/score.h"

#include <gtest/gtest.h>

namespace {

TEST(AttackImpactScore, DamageTableInterpolatesWithAFloorAndACap) {
    const struct {
        int32_t damage, score;
    } cases[] = {{0, 1}, {-5, 1}, {255, 300}, {305, 550}, {855, 3000}, {40000, 0}};
    const int32_t capped = BtlScore_ForDamage(30000);
    for (const auto& c : cases) EXPECT_EQ(BtlScore_ForDamage(c.damage), c.score ? c.score : capped) << c.damage;
    EXPECT_GT(capped, 19500);
}

}  // namespace

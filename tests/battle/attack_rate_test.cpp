// The attacker's attack rate scales the life a hit takes once: the damage
// formula applies it to the attack's own damage.
#include <gtest/gtest.h>

#include <memory>

#include "battle/impact/attack_impact.h"
#include "chara/hit_fixture.h"
#include "chara/hits/hit_detection.h"
#include "chara/motion/vector_table.h"
#include "chara/objects/update_list.h"
#include "chara/state/battle_flow_state.h"
#include "script/chara_status_data.h"

namespace {

class AttackRateTest : public HitTest {
protected:
    void SetUp() override {
        HitTest::SetUp();
        BtlCharaUpdateList_Reset();
        BtlVectorTable_SetCurrent(std::make_unique<BtlVectorTable>());
    }
    void TearDown() override {
        BtlVector_FreeTable();
        HitTest::TearDown();
    }

    // The life one unguarded hit of `damage` takes from a fresh defender
    // when the attacker's status record has `rate` (none: no record).
    int32_t LifeLost(int32_t damage, int32_t rate) {
        ResetAll();
        PLAYER_DATA& d = Fighter(0, 0, 0);
        d.hp = 100000;
        PLAYER_DATA& a = Fighter(1, 1, 50, true);
        Attack(a, {-10, -80, 10, -60, 0}).at = damage;
        if (rate > 0) {
            a.statusRecord = std::make_unique<CharaStatusData>();
            a.statusRecord->AttackRate = rate;
        }
        EXPECT_TRUE(BtlHitRecord_Append(d, a, {100, -60, 200, -40}));
        BtlImpact_Process(d);
        return 100000 - d.hp;
    }
};

TEST_F(AttackRateTest, TheRateScalesTheLifeAHitTakesOnce) {
    const int32_t plain = LifeLost(1000, 0);
    ASSERT_GT(plain, 0);
    struct Case {
        int32_t rate;
        int32_t percentOfPlain;
    };
    for (const Case& c : {Case{100, 100}, Case{50, 50}, Case{80, 80}, Case{200, 200}})
        EXPECT_EQ(LifeLost(1000, c.rate), plain * c.percentOfPlain / 100) << "attack rate " << c.rate;
}

}  // namespace

/*
 * Sets fighter fields by hand, lets BtlHitState_Step run on them and reads what changed: first for
 * arming an attack, then for values that run out with time. The last test takes the same state
 * through BtlHitState_Save and BtlHitState_Load. Besides the fighters, that snapshot covers two
 * globals, the front order and the combo records, so the test resets those as well before loading.
 */
#include "chara/hits/hit_state.h"

#include <gtest/gtest.h>

#include <vector>

#include "chara/hits/combo_record.h"
#include "chara/hits/push_apart.h"
#include "hit_fixture.h"

namespace {

using HitStateTest = HitTest;

// The first step after the new serial fills remainingHits from the record's ht, so 0 becomes 3.
// The count is then lowered to 1 with the serial unchanged; arming again would put 3 back.
TEST_F(HitStateTest, ANewAttackSerialArmsTheAttack) {
    PLAYER_DATA& f = Fighter(0, 0, 0);
    Kdx6AtRecord& at = Attack(f, {0, -80, 20, -60, 0});
    at.ht = 3;
    f.remainingHits = 0;
    Chara_SetAttackSerial(f, 5);
    BtlHitState_Step(f);
    EXPECT_EQ(f.remainingHits, 3);
    EXPECT_EQ(f.meterCharges, 1);
    f.remainingHits = 1;
    BtlHitState_Step(f);  // the same attack is not armed again
    EXPECT_EQ(f.remainingHits, 1);
}

TEST_F(HitStateTest, TimedMasksCountDown) {
    PLAYER_DATA& f = Fighter(0, 0, 0);
    // The last initializer is the time. A time of 1 runs out in one step and takes the value with
    // it, while 9999 is not counted down.
    f.catchMask = {0x4, 0, 0, 1};
    f.pushWeight = {20, 0, 0x1, 9999};
    BtlHitState_Step(f);
    EXPECT_FALSE(f.catchMask.Runs());
    EXPECT_EQ(f.catchMask.value, 0);
    EXPECT_EQ(f.pushWeight.time, 9999);  // held
}

TEST_F(HitStateTest, SnapshotRoundTrip) {
    PLAYER_DATA& a = Fighter(0, 0, 0);
    PLAYER_DATA& d = Fighter(1, 1, 40);
    a.remainingHits = 2;
    // 300 and the 513 below need more than one byte; a snapshot keeping only the low byte would
    // give back 44 and 1.
    a.hitCount = 300;
    a.linkedTarget = &d;
    a.attributeMask = {0x40000001, 7, 3, 12};
    d.catchResult = 0x80000000u;
    d.guardLock = 513;
    d.lifeRegenDelay = 17;
    BtlFrontOrder_Reset();
    BtlFrontOrder_SetPlace(1, 0);
    BtlFrontOrder_SetPlace(0, 1);
    g_BtlComboRecords[1].ComboCount() = 5;
    std::vector<uint8_t> saved(4096);
    const size_t n = BtlHitState_Save(saved.data(), saved.size());
    // Twelve fighter blocks are written although only two fighters were set up, so the size does
    // not depend on who is in play.
    ASSERT_EQ(n, kHitStateFighterBytes * 12 + kComboRecordSnapshotBytes * 2);
    EXPECT_EQ(BtlHitState_Save(saved.data(), n - 1), 0u);
    // Without this wipe the checks after the load would pass even if it restored nothing.
    ResetAll();
    BtlFrontOrder_Reset();
    g_BtlComboRecords[1] = BtlCombo_Record{};
    EXPECT_EQ(BtlHitState_Load(saved.data(), n - 1), 0u);
    ASSERT_EQ(BtlHitState_Load(saved.data(), n), n);
    EXPECT_EQ(a.remainingHits, 2);
    EXPECT_EQ(a.hitCount, 300);
    EXPECT_EQ(a.linkedTarget, &d);
    EXPECT_EQ(a.attributeMask.value, 0x40000001);
    EXPECT_EQ(d.catchResult, 0x80000000u);
    EXPECT_EQ(d.guardLock, 513);
    EXPECT_EQ(d.lifeRegenDelay, 17);
    EXPECT_EQ(g_BtlFrontOrder.player[0], 1);
    EXPECT_EQ(g_BtlFrontOrder.place[0], 1);
    EXPECT_EQ(g_BtlFrontOrder.place[5], kFrontOrderNone);
    EXPECT_EQ(g_BtlComboRecords[1].ComboCount(), 5);
    std::vector<uint8_t> again(4096);
    // Saving again compares whole snapshots, which also covers saved bytes that have no check of
    // their own above.
    ASSERT_EQ(BtlHitState_Save(again.data(), again.size()), n);
    EXPECT_TRUE(std::equal(saved.begin(), saved.begin() + long(n), again.begin()));
}

}  // namespace

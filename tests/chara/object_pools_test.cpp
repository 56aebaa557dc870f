#include "chara/objects/object_pools.h"

#include <gtest/gtest.h>

#include <set>

#include "battle_object_fixture.h"

TEST(BattleObjectPools, PoolsHoldTwelveFightersOneStandaloneAndTwoThousandEffects) {
    // Built before main: every handle names a distinct object of its kind.
    std::set<const CHARA_DATA*> seen;
    int fighters = 0;
    int effects = 0;
    for (BtlObjHandle handle = 1; handle <= kBtlObjHandleLast; ++handle) {
        CHARA_DATA* object = BtlObj_FromHandle(handle);
        ASSERT_NE(object, nullptr) << handle;
        EXPECT_TRUE(seen.insert(object).second) << handle;
        EXPECT_EQ(BtlObj_GetHandle(object), handle);
        if (handle < kBtlObjHandleStandalone) {
            EXPECT_EQ(object->GetObjectKind(), kObjectKindPlayer);
            ++fighters;
        } else if (handle > kBtlObjHandleStandalone) {
            EXPECT_EQ(object->GetObjectKind(), kObjectKindEffect);
            ++effects;
        }
    }
    EXPECT_EQ(fighters, 12);
    EXPECT_EQ(effects, 2000);
    EXPECT_EQ(BtlObj_FromHandle(kBtlObjHandleStandalone), &g_BtlStandalonePlayer);
    EXPECT_EQ(BtlObj_FromHandle(1), &g_BtlPlayerPool[0]);
    EXPECT_EQ(BtlObj_FromHandle(14), &g_BtlEffectPool[0]);
    EXPECT_EQ(BtlObj_FromHandle(2013), &g_BtlEffectPool[1999]);
}

TEST(BattleObjectPools, HandlesOutsideThePoolsAreNone) {
    EXPECT_EQ(BtlObj_FromHandle(kBtlObjHandleNone), nullptr);
    EXPECT_EQ(BtlObj_FromHandle(kBtlObjHandleLast + 1), nullptr);
    EXPECT_EQ(BtlObj_FromHandle(0xFFFFFFFFu), nullptr);
    EXPECT_EQ(BtlObj_GetHandle(nullptr), kBtlObjHandleNone);
    PLAYER_DATA loose;
    PL_EFFECT looseEffect;
    EXPECT_EQ(BtlObj_GetHandle(&loose), kBtlObjHandleNone);
    EXPECT_EQ(BtlObj_GetHandle(&looseEffect), kBtlObjHandleNone);
}

TEST_F(BattleObjectTest, ActiveFighterOfASideFollowsTheTagMembers) {
    EXPECT_EQ(BtlSide_GetActiveFighter(0), &g_BtlPlayerPool[0]);
    EXPECT_EQ(BtlSide_GetActiveFighter(1), &g_BtlPlayerPool[1]);
    EXPECT_EQ(BtlSide_GetActiveFighter(2), nullptr);
    EXPECT_EQ(BtlSide_GetActiveFighter(-1), nullptr);

    BTL_PLAYER_RECORD& record = g_BtlPlayerRecords[1];
    record.teamFlag = kSideTag;
    record.memberSlot[0] = 1;
    record.memberSlot[1] = 3;
    record.activeMember = 1;
    EXPECT_EQ(BtlSide_GetActiveFighter(1), &g_BtlPlayerPool[3]);

    // A broken record names no fighter rather than one outside the pool.
    record.activeMember = kBtlSideMemberMax;
    EXPECT_EQ(BtlSide_GetActiveFighter(1), nullptr);
    record.activeMember = 0;
    record.memberSlot[0] = kBtlPlayerCount;
    EXPECT_EQ(BtlSide_GetActiveFighter(1), nullptr);
}

TEST_F(BattleObjectTest, FreeingAnObjectClearsTheLinksLiveObjectsHoldToIt) {
    PL_EFFECT& doomed = g_BtlEffectPool[40];
    PL_EFFECT& other = g_BtlEffectPool[41];
    PLAYER_DATA& fighter = g_BtlPlayerPool[0];
    PLAYER_DATA& idle = g_BtlPlayerPool[1];
    fighter.inUse = 1;
    other.inUse = 1;
    fighter.lastDamageLink = &doomed;
    fighter.lastHitLink = &other;
    other.lastCatchLink = &doomed;
    other.lastHitLink = &doomed;
    idle.lastDamageLink = &doomed;  // not live: left for its own reset

    BtlObj_ClearLinksTo(doomed);
    EXPECT_EQ(fighter.lastDamageLink, nullptr);
    EXPECT_EQ(fighter.lastHitLink, &other);
    EXPECT_EQ(other.lastCatchLink, nullptr);
    EXPECT_EQ(other.lastHitLink, nullptr);
    EXPECT_EQ(idle.lastDamageLink, &doomed);
}

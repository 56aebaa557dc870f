/*
 * Checks which object ends up with a hit stop, and with what value, after Chara_SetHitStop or
 * Chara_SetPendingHitStop. The fixture ties an effect to a player as its parent in such a way that
 * both kinds of stop move up to the parent. Later tests break that tie one condition at a time, or
 * use a plain player to look at the limits of the values. The pending stop has a further path,
 * between the two fighters of a tag team.
 */
#include <gtest/gtest.h>

#include "battle_object_fixture.h"
#include "chara/objects/battle_object.h"

namespace {

class HitStopTest : public BattleObjectTest {
protected:
    void SetUp() override {
        BattleObjectTest::SetUp();
        parent.side = 0;
        sub.side = 0;
        // Same side, sub-character type, pass flag and parent link are needed together before a
        // stop is handed on.
        sub.objectType = kObjectTypeSubCharaFirst;
        sub.objectFlags = kObjFlag_PassHitStop;
        sub.parentLink = &parent;
    }

    // References into the global pools, not copies, so what a test leaves in them outlives the
    // test object.
    PLAYER_DATA& parent = g_BtlPlayerPool[0];
    PL_EFFECT& sub = g_BtlEffectPool[0];
};


TEST_F(HitStopTest, PassingSubCharacterGivesItsHitStopToTheParent) {
    sub.hitStop = 3;
    sub.hitStopByte = 2;
    sub.hitStopFlag = 1;
    // The stop is moved, not copied: the parent gets 12 and the sub-character's own 3, 2 and 1 all
    // drop to 0.
    Chara_SetHitStop(sub, 12, 0);
    EXPECT_EQ(parent.hitStop, 12);
    EXPECT_EQ(sub.hitStop, 0);
    EXPECT_EQ(sub.hitStopByte, 0);
    EXPECT_EQ(sub.hitStopFlag, 0);

    // The parent takes it under the same rule: with keepLonger it only grows.
    Chara_SetHitStop(sub, 5, 1);
    EXPECT_EQ(parent.hitStop, 12);
    Chara_SetHitStop(sub, 5, 0);
    EXPECT_EQ(parent.hitStop, 5);
}

TEST_F(HitStopTest, HitStopStaysWhenTheSubCharacterMayNotPassIt) {
    struct Case {
        const char* what;
        int32_t objectType;
        uint32_t flags;
        uint8_t parentSide;
        bool hasParent;
    };
    // Each row breaks exactly one condition and keeps the other three, so a failure points to the
    // check that went missing.
    const Case cases[] = {
        {"without the flag", kObjectTypeSubCharaFirst, 0, 0, true},
        {"not a sub-character", 239, kObjFlag_PassHitStop, 0, true},
        {"parent on the other side", kObjectTypeSubCharaFirst, kObjFlag_PassHitStop, 1, true},
        {"no parent", kObjectTypeSubCharaFirst, kObjFlag_PassHitStop, 0, false},
    };
    for (const Case& c : cases) {
        parent.hitStop = 0;
        parent.pendingHitStop = 0;
        sub.objectType = c.objectType;
        sub.objectFlags = c.flags;
        parent.side = c.parentSide;
        sub.parentLink = c.hasParent ? &parent : nullptr;
        // 9 and 7 differ so that a mix-up between the immediate and the pending field would show.
        Chara_SetHitStop(sub, 9, 0);
        Chara_SetPendingHitStop(sub, 7);
        EXPECT_EQ(sub.hitStop, 9) << c.what;
        EXPECT_EQ(parent.hitStop, 0) << c.what;
        EXPECT_EQ(sub.pendingHitStop, 7) << c.what;
        EXPECT_EQ(parent.pendingHitStop, 0) << c.what;
    }
}

TEST_F(HitStopTest, ZeroOrNegativeHitStopEndsTheShake) {
    // A player object has no sub-character type, so the values stay here and can be read directly.
    CHARA_DATA& object = g_BtlPlayerPool[1];
    object.hitStop = 8;
    object.hitStopByte = 3;
    object.hitStopFlag = 1;
    Chara_SetHitStop(object, -4, 0);
    EXPECT_EQ(object.hitStop, 0);
    EXPECT_EQ(object.hitStopByte, 0);
    EXPECT_EQ(object.hitStopFlag, 0);

    // A stop longer than the field holds stays as long as it can be.
    Chara_SetHitStop(object, 70000, 0);
    // The value is clamped, not cut: keeping the low 16 bits of 70000 would leave 4464.
    EXPECT_EQ(object.hitStop, 0xFFFF);
}

TEST_F(HitStopTest, PendingHitStopKeepsTheLowByteAndIsPassedOn) {
    CHARA_DATA& object = g_BtlPlayerPool[1];
    Chara_SetPendingHitStop(object, 300);
    // Unlike the immediate stop, this one wraps: 300 becomes 44.
    EXPECT_EQ(object.pendingHitStop, 300 & 0xFF);
    Chara_SetPendingHitStop(object, -1);
    // Negative values become 0 before the low byte is taken; masking -1 alone would give 255.
    EXPECT_EQ(object.pendingHitStop, 0);

    Chara_SetPendingHitStop(sub, 6);
    EXPECT_EQ(parent.pendingHitStop, 6);
    EXPECT_EQ(sub.pendingHitStop, 0);
}

TEST_F(HitStopTest, TagPartnerSharesPendingHitStopWithTheActiveFighter) {
    // Side 0 fights in tag mode with pool slots 0 and 2; slot 0 is active.
    g_BtlPlayerRecords[0].teamFlag = kSideTag;
    g_BtlPlayerRecords[0].memberSlot[0] = 0;
    g_BtlPlayerRecords[0].memberSlot[1] = 2;
    PLAYER_DATA& active = g_BtlPlayerPool[0];
    PLAYER_DATA& partner = g_BtlPlayerPool[2];
    active.side = partner.side = 0;
    partner.ownerPlayer = &partner;
    partner.playerFlags = kPlayerFlag_TagPartner;
    partner.partnerFlag.value = kPartnerFlag_ShareHitStop;
    partner.partnerFlag.time = 10;

    Chara_SetPendingHitStop(partner, 11);
    // Here the stop is shared, not moved: the partner keeps its 11 and the active fighter gets the
    // same.
    EXPECT_EQ(partner.pendingHitStop, 11);
    EXPECT_EQ(active.pendingHitStop, 11);

    // Once the partner slot has run out, the hit stop stays with the partner.
    active.pendingHitStop = 0;
    // The share flag stays set in value, so the time of 0 is what ends the sharing.
    partner.partnerFlag.time = 0;
    Chara_SetPendingHitStop(partner, 4);
    EXPECT_EQ(partner.pendingHitStop, 4);
    EXPECT_EQ(active.pendingHitStop, 0);
}

}  // namespace

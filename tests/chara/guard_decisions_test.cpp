/*
 * Checks the two questions a defender's guard rests on: whether an attack is near enough to be
 * guarded, and which guard the posture, held direction and guard mode give. The range tests put
 * both fighters into the shared update list and then ask about the defender alone. Each table row
 * rebuilds the fighters and their patterns, so it can be read without the rows before it.
 */
#include "chara/hits/guard_decisions.h"

#include <gtest/gtest.h>

#include "chara/objects/update_list.h"
#include "hit_fixture.h"
#include "script/chara_status_data.h"

namespace {

using GuardDecisionsTest = HitTest;

// The direction sits in the top byte of the key word as a keypad digit: for a fighter facing
// right, 4 is back, 6 forward, 5 neutral and 1 down-back.
void Hold(PLAYER_DATA& f, uint8_t direction) { f.keyState.current = uint32_t(direction) << 24; }

// The defender at 0; the attacker's box reaches from its foot to 10 pixels
// in front of it.
TEST_F(GuardDecisionsTest, ProximityRangeFollowsFacingAndReach) {
    struct Case {
        const char* what;
        bool facingLeft;
        int32_t attackerX;
        int32_t reach;  // pixels; 0 without a status record
        int32_t inRange;
    };
    // The near edge of the attack counts, not the attacker's foot: at 515 it lies at 505, inside
    // 512, while at 530 it lies at 520. With a reach of 100, an attacker at 110 has its edge at
    // exactly 100, which is still in range.
    const Case cases[] = {
        {"default reach is 512 pixels", false, 515, 0, 1},
        {"just beyond the default reach", false, 530, 0, 0},
        {"facing left looks left", true, -515, 0, 1},
        {"facing left ignores the right", true, 100, 0, 0},
        {"the status record's reach", false, 110, 100, 1},
        {"beyond the status record's reach", false, 130, 100, 0},
    };
    for (const Case& c : cases) {
        ResetAll();
        patterns_ = TestPatterns();
        PLAYER_DATA& d = Fighter(0, 0, 0, c.facingLeft);
        PLAYER_DATA& a = Fighter(1, 1, c.attackerX, c.attackerX > 0);
        Attack(a, {-10, -80, 10, -60, 0});
        if (c.reach) {
            d.statusRecord = std::make_unique<CharaStatusData>();
            d.statusRecord->GuardRange = c.reach * 128;
        }
        // The check is handed only the defender, so the attacker has to be listed before the call.
        BtlCharaUpdateList_Reset();
        BtlCharaUpdateList_Append(d);
        BtlCharaUpdateList_Append(a);
        EXPECT_EQ(BtlChara_CheckVGuardRange(d), c.inRange) << c.what;
    }
}

TEST_F(GuardDecisionsTest, ProximityExclusionsAndGuardBox) {
    struct Case {
        const char* what;
        int32_t attackGuardTime, attackGuardWord;
        uint8_t guardMode;
        bool attacks;  // an attack box 100 pixels ahead
        uint8_t guardBox;  // the virtual-guard slot's box (hurt box + 8)
        int32_t inRange;
    };
    const Case cases[] = {
        {"an attack in reach", 0, 0, 0, true, 0, 1},
        {"guard mode 1 without the slot", 0, 0, 1, true, 0, 0},
        {"the slot runs with 0", 10, 0, 0, true, 0, 0},
        {"the slot runs with a word: counts again", 10, 1, 1, true, 0, 1},
        {"no attack, no guard box", 0, 0, 0, false, 0, 0},
        {"no attack, a guard box over the defender", 0, 0, 0, false, 1, 1},
    };
    for (const Case& c : cases) {
        ResetAll();
        patterns_ = TestPatterns();
        PLAYER_DATA& d = Fighter(0, 0, 0);
        PLAYER_DATA& a = Fighter(1, 1, 100, true);
        if (c.attacks) Attack(a, {-10, -80, 10, -60, 0});
        a.guardMode = c.guardMode;
        // The first value is the slot's word, the last its remaining time. While it runs, the word
        // overrules the guard mode: 0 closes the range even in mode 0, 1 opens it even in mode 1.
        a.atkGuardFlag = {c.attackGuardWord, 0, 0, c.attackGuardTime};
        if (c.guardBox) {
            Kdx6Frame& frame = const_cast<Kdx6Frame&>(*a.frameRecord);
            // Centred on the attacker at 100, the box spans -50 to 250 and so covers the defender
            // at 0. Guard box 1 lands at index 9.
            TestPatterns::AddBox(frame.hurtBoxes, size_t(c.guardBox) + 8, {-150, -100, 150, 0, 0});
            a.virtualGuardFlag = {c.guardBox, 0, 0, 10};
        }
        BtlCharaUpdateList_Reset();
        BtlCharaUpdateList_Append(d);
        BtlCharaUpdateList_Append(a);
        EXPECT_EQ(BtlChara_CheckVGuardRange(d), c.inRange) << c.what;
    }
}

TEST_F(GuardDecisionsTest, GuardHighAndLow) {
    struct Case {
        const char* what;
        uint8_t posture;
        uint8_t direction;
        uint8_t guardMode;
        int32_t result;
    };
    // Direction 1 wins over the standing posture, while mode 2 guards at neutral in whichever
    // ground posture the fighter has.
    const Case cases[] = {
        {"back guards standing", 0, 4, 0, kGuardStanding},
        {"down-back guards crouching", 2, 1, 0, kGuardCrouching},
        {"down-back from standing crouches", 0, 1, 0, kGuardCrouching},
        {"neutral does not guard", 0, 5, 0, kGuardNone},
        {"forward does not guard", 0, 6, 0, kGuardNone},
        {"down does not guard", 2, 2, 0, kGuardNone},
        {"airborne back guards in the air", 1, 4, 0, kGuardAir},
        {"airborne neutral does not", 1, 5, 0, kGuardNone},
        {"airborne with the guard mode always", 1, 5, 1, kGuardAir},
        {"guard mode 2 standing", 0, 5, 2, kGuardStanding},
        {"guard mode 2 crouching", 2, 5, 2, kGuardCrouching},
    };
    for (const Case& c : cases) {
        ResetAll();
        patterns_ = TestPatterns();
        PLAYER_DATA& d = Fighter(0, 0, 0);
        SetPosture(d, c.posture);
        Hold(d, c.direction);
        d.guardMode = c.guardMode;
        EXPECT_EQ(BtlChara_GetGuardPosture(d, false, nullptr), c.result) << c.what;
    }
}

TEST_F(GuardDecisionsTest, GuardBitsAndReverse) {
    PLAYER_DATA& d = Fighter(0, 0, 0);
    const_cast<Kdx6AsRecord*>(d.frameData)->flags0 = 0x80000300;
    EXPECT_EQ(BtlChara_GetGuardBits(d), 0x300);
    EXPECT_EQ(BtlChara_GuardReverse(d, 0), 1);
    EXPECT_EQ(BtlChara_GuardReverse(d, 1), 0);
    // A running slot replaces the frame's bits instead of adding to them: 0x50 gives 0x500, and
    // the frame's 0x200 is gone.
    d.asStatusFlag = {0x10 | 0x40, 0, 0, 5};
    EXPECT_EQ(BtlChara_GetGuardBits(d), 0x500);
    EXPECT_EQ(BtlChara_GuardReverse(d, 1), 1);
    EXPECT_EQ(BtlGuard_KindToIndex(3), 1);
    EXPECT_EQ(BtlGuard_PostureToResult(1), kGuardAir);
}

}  // namespace

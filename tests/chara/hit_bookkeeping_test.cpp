/*
 * Exercises the bookkeeping around a hit: pushing bodies apart, counting and scaling combos,
 * ordering fighters on screen, holding and releasing, starting vectors, regaining life and
 * formatting damage numbers. Much of it works through shared state, namely the update list, the
 * combo records and the front order, which outlives a single call and is therefore reset before a
 * test relies on it. A combo record belongs to the attacking side, but whether the combo goes on
 * is read from the defender. Positions are held in units of 1/128 pixel.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "chara/hits/capture.h"
#include "chara/hits/combo_record.h"
#include "chara/hits/hit_detection.h"
#include "chara/hits/life_bookkeeping.h"
#include "chara/hits/push_apart.h"
#include "chara/motion/vector_start.h"
#include "chara/motion/vector_table.h"
#include "chara/objects/update_list.h"
#include "hit_fixture.h"
#include "script/chara_status_data.h"

namespace {

using HitBookkeepingTest = HitTest;

TEST(PushSplitTest, SharesOfAnOverlap) {
    struct Case {
        int32_t weightA, weightB, d;
        int32_t a, b;
    };
    // A fighter's share is 255 minus its weight. For weights 0 and 55 that is 255 and 200, so the
    // first moves 300 * 255 / 455 = 168, rounded down, and the second gets the remaining 132. Two
    // weights of 0 go another way: an overlap under 128 falls to the first alone, and an odd unit
    // does too, as 301 gives 151 and 150.
    const Case cases[] = {
        {0, 0, 100, 100, 0},   // below 128 the first takes it all
        {0, 0, 300, 150, 150},
        {0, 0, 301, 151, 150},
        {10, 10, 100, 50, 50},  // equal weights: equal shares
        {0, 255, 510, 510, 0},  // the heaviest never moves
        {0, 55, 300, 168, 132},  // shares 255 and 200: the lighter moves more
    };
    for (const Case& c : cases) {
        const BtlPushShares s = BtlPush_Split(c.weightA, c.weightB, c.d);
        EXPECT_EQ(s.a, c.a) << c.weightA << " " << c.weightB << " " << c.d;
        EXPECT_EQ(s.b, c.b) << c.weightA << " " << c.weightB << " " << c.d;
        // The shares must add up to the whole overlap, or rounding would leave the bodies a unit
        // inside each other.
        EXPECT_EQ(s.a + s.b, c.d);
    }
}

TEST_F(HitBookkeepingTest, OverlappingBodiesArePushedApart) {
    PLAYER_DATA& left = Fighter(0, 0, 0);
    PLAYER_DATA& right = Fighter(1, 1, 30);
    BtlCharaUpdateList_Reset();
    BtlCharaUpdateList_Append(left);
    BtlCharaUpdateList_Append(right);
    BtlPush_Step(left);  // bodies [-20, 20] and [10, 50]: 10 pixels of overlap, halved
    EXPECT_EQ(left.posX, -5 * 128);
    EXPECT_EQ(right.posX, 35 * 128);
    // After the first step the bodies are [-25, 15] and [15, 55]. A shared edge is no overlap, so
    // a second step in the same frame must not move them again.
    BtlPush_Step(right);  // now only touching
    EXPECT_EQ(right.posX, 35 * 128);
    EXPECT_EQ(left.posX, -5 * 128);
}

TEST_F(HitBookkeepingTest, SweepStopsAtTheFirstBodyInTheWay) {
    PLAYER_DATA& mover = Fighter(0, 0, 0);
    PLAYER_DATA& wall = Fighter(1, 1, 100);  // bodies [-20, 20] and [80, 120]
    // Its body [40, 80] lies right in the mover's path, yet the 50 pixel move below goes through:
    // only the other side's bodies block.
    PLAYER_DATA& friendly = Fighter(2, 0, 60);
    BtlCharaUpdateList_Reset();
    for (PLAYER_DATA* f : {&mover, &wall, &friendly}) BtlCharaUpdateList_Append(*f);
    struct Case {
        const char* what;
        int32_t dx, travelled;
    };
    // The blocked move is 10240 units in 9 sub-steps. After 6 of them (6826 units, 53 pixels) the
    // mover's right edge is at 73, still clear of 80; the 7th would bring it to 82. The result can
    // thus stop short of contact, since no partial sub-step is taken.
    const Case cases[] = {
        {"clear of the other side's body", 50 * 128, 50 * 128},
        {"stops at the last clear sub-step", 80 * 128, 6826},  // the 7th of 9 sub-steps meets it
        {"away from it", -200 * 128, -200 * 128},
        {"no move", 0, 0},
    };
    // The sweep only reports a distance and leaves the mover at 0, which is why all rows can share
    // one set of fighters.
    for (const Case& c : cases) EXPECT_EQ(BtlPush_SweepX(mover, c.dx), c.travelled) << c.what;
    BtlHitBox box;
    EXPECT_TRUE(BtlPush_GetBox(mover, box));
    EXPECT_EQ(box.left, -20 * 128);
    EXPECT_TRUE(BtlPush_GetOtherBox(mover, wall, box));
    EXPECT_FALSE(BtlPush_GetOtherBox(mover, friendly, box));  // same side: no partner
    // Held, the mover takes no part: it moves the whole way.
    mover.captureState = 1;
    // A held fighter has no push box at all, so the same 80 pixel move that was cut short above is
    // now returned in full.
    EXPECT_FALSE(BtlPush_GetBox(mover, box));
    EXPECT_EQ(BtlPush_SweepX(mover, 80 * 128), 80 * 128);
}

TEST_F(HitBookkeepingTest, VectorTimeShrinksWithDecayButNotBelowHalf) {
    PLAYER_DATA& f = Fighter(0, 0, 0);
    f.statusRecord = std::make_unique<CharaStatusData>();
    // At decay 1 the entry takes 15 off the time: 40 becomes 25. From 20 only 5 would be left, so
    // the floor of half the original time applies and gives 10.
    f.statusRecord->CP_VecMinus_Ground = {{1, 15}, {0, 0}};
    EXPECT_EQ(BtlVector_ScaleTime(f, kReactionPlain, 20, 1), 10);
    EXPECT_EQ(BtlVector_ScaleTime(f, kReactionPlain, 40, 1), 25);
    EXPECT_EQ(BtlVector_ScaleTime(f, kReactionPlain, 0, 1), 0);
}

TEST_F(HitBookkeepingTest, ComboCountingAndScaling) {
    PLAYER_DATA& a = Fighter(0, 0, 0);
    PLAYER_DATA& d = Fighter(1, 1, 40);
    BtlCombo_ResetAll();
    BtlCombo_Record& record = g_BtlComboRecords[0];
    EXPECT_EQ(g_BtlComboRecords[1].side, 1);
    EXPECT_EQ(record.view.rate, 100);
    // Each hit multiplies the running rate by 80 percent and drops the fraction before the next
    // one: 100, 80, 64, 51 (from 51.2), 40 (from 40.8). The defender is passed first, the attacker
    // second, and the attacker's side picks the record.
    const int32_t expected[] = {80, 64, 51, 40};
    for (int32_t percent : expected) EXPECT_EQ(BtlCombo_Prorate(d, a, {80, 0, 0, 0}), percent);
    EXPECT_EQ(record.ComboCount(), 4);
    // An uncounted hit counts an impact but not the combo.
    BtlCombo_Prorate(d, a, {100, 0, 0, kComboHitUncounted});
    EXPECT_EQ(record.ComboCount(), 4);
    EXPECT_EQ(record.ImpactCount(), 5);
    // The four counted hits built up 10 each; the uncounted one added nothing.
    EXPECT_EQ(record.decay, 40);

    // A first-hit percent sets the start, then scaling goes on from it.
    BtlCombo_Reset(record);
    // The second value, 60, counts only on the opening hit. The next hit ignores it and scales by
    // the first value: 60 * 90 / 100 = 54. The reset is needed to make this hit an opening one
    // again.
    EXPECT_EQ(BtlCombo_Prorate(d, a, {90, 60, 0, 0}), 60);
    EXPECT_EQ(BtlCombo_Prorate(d, a, {90, 60, 0, 0}), 54);

    // The combo ends once the defender is neither hit nor held.
    d.boundPending.kind = kReactionPlain;
    // The reaction is set by hand because prorating alone does not put the defender into one;
    // without it this step would already end the combo.
    BtlCombo_TrackerStep(0);
    EXPECT_EQ(record.view.active, 1);
    d.boundPending.kind = kReactionNone;
    BtlCombo_TrackerStep(0);
    EXPECT_EQ(record.view.active, 0);
    // Ending a combo clears its count along with the active mark, so the next hit starts from
    // nothing.
    EXPECT_EQ(record.ComboCount(), 0);
}

// Who keeps the other side's combo going: a fighter held, or in a hit
// reaction, prepared (the hit stop still runs) or playing; not a guard, not
// a fighter whose owner is flagged, and never a tag partner.
TEST_F(HitBookkeepingTest, ComboGoesOnWhileTheDefenderReelsOrIsHeld) {
    struct Case {
        const char* what;
        int32_t next, pending;  // reaction kinds of boundNext and boundPending
        int32_t nextGuard, guardStatus;
        uint8_t captureState;
        uint32_t ownerFlags;
        bool goesOn;
    };
    // The next fields describe the prepared reaction, the pending ones the reaction that plays,
    // and each has its own guard mark: nextGuard for the first, guardStatus for the second. A hit
    // prepared over a playing guard therefore still counts. Owner flag 0x1 rules out a reaction
    // but not a hold, whereas the tag partner flag rules out a hold as well.
    const Case cases[] = {
        {"a hit reaction waits out the hit stop", kReactionPlain, kReactionNone, 0, 0, 0, 0, true},
        {"a hit reaction plays", kReactionNone, kReactionNamedStep, 0, 0, 0, 0, true},
        {"its next step is prepared", kReactionPlain, kReactionPlain, 0, 0, 0, 0, true},
        {"a guard waits out the hit stop", kReactionPlain, kReactionNone, 1, 0, 0, 0, false},
        {"a guard plays", kReactionNone, kReactionPlain, 0, 1, 0, 0, false},
        {"a hit lands on a guard", kReactionPlain, kReactionPlain, 0, 1, 0, 0, true},
        {"held", kReactionNone, kReactionNone, 0, 0, 1, 0, true},
        {"free", kReactionNone, kReactionNone, 0, 0, 0, 0, false},
        {"a flagged owner's fighter reels", kReactionNone, kReactionPlain, 0, 0, 0, 0x1, false},
        {"a flagged owner's fighter is held", kReactionNone, kReactionNone, 0, 0, 1, 0x1, true},
        {"a tag partner is held", kReactionNone, kReactionNone, 0, 0, 1, kPlayerFlag_TagPartner, false},
    };
    for (const Case& c : cases) {
        ResetAll();
        patterns_ = TestPatterns();
        PLAYER_DATA& a = Fighter(0, 0, 0);
        PLAYER_DATA& d = Fighter(1, 1, 40);
        BtlCombo_ResetAll();
        // One counted hit opens the combo, so that the step has something to keep at 1 or to clear
        // to 0.
        BtlCombo_Prorate(d, a, {100, 0, 0, 0});
        d.boundNext.kind = c.next;
        d.boundNext.guardReaction = c.nextGuard;
        d.boundPending.kind = c.pending;
        d.guardStatus = uint8_t(c.guardStatus);
        d.captureState = c.captureState;
        d.playerFlags = c.ownerFlags;
        BtlCombo_TrackerStep(0);
        EXPECT_EQ(g_BtlComboRecords[0].view.active == 1, c.goesOn) << c.what;
        EXPECT_EQ(g_BtlComboRecords[0].ComboCount(), c.goesOn ? 1 : 0) << c.what;
    }
}

TEST_F(HitBookkeepingTest, ComboStunPercentageAndDecay) {
    struct Case {
        const char* what;
        int32_t stunOverride;
        // In both hits the third value is the decay to add, the fifth the stun percent and the
        // sixth the stun percent for an opening hit.
        BtlComboHit first, later;
        uint32_t ownerFlags;
        int32_t stunAfterFirst, stunAfterSecond, decay;
    };
    // In the first row 90 percent twice gives 90, then 81, and decay grows by 5 and 5. In the
    // second the opening hit sets 70, which the later 50 percent halves to 35; a decay value of 0
    // still adds 10 a hit, hence 20. An override of -1 spares the first hit only. The flagged
    // owner loses the decay, not the stun scaling.
    const Case cases[] = {
        {"each hit multiplies", 0, {100, 0, 5, 0, 90, 0}, {100, 0, 5, 0, 90, 0}, 0, 90, 81, 10},
        {"first-hit percent starts it", 0, {100, 0, 0, 0, 90, 70}, {100, 0, 0, 0, 50, 0}, 0, 70, 35, 20},
        {"a skip leaves the first hit", -1, {100, 0, 0, 0, 90, 70}, {100, 0, 0, 0, 50, 0}, 0, 100, 50, 20},
        {"no decay on a flagged owner", 0, {100, 0, 5, 0, 90, 0}, {100, 0, 5, 0, 90, 0}, 0x1, 90, 81, 0},
    };
    for (const Case& c : cases) {
        ResetAll();
        patterns_ = TestPatterns();
        PLAYER_DATA& a = Fighter(0, 0, 0);
        PLAYER_DATA& d = Fighter(1, 1, 40);
        d.playerFlags = c.ownerFlags;
        BtlCombo_ResetAll();
        g_BtlComboRecords[0].stunOverride = c.stunOverride;
        EXPECT_EQ(BtlCombo_StunPercent(a), 100) << c.what;
        BtlCombo_Prorate(d, a, c.first);
        EXPECT_EQ(BtlCombo_StunPercent(a), c.stunAfterFirst) << c.what;
        BtlCombo_Prorate(d, a, c.later);
        EXPECT_EQ(BtlCombo_StunPercent(a), c.stunAfterSecond) << c.what;
        // Decay is asked of the one being hit, the stun percent of the one hitting, though both
        // come from the same combo.
        EXPECT_EQ(BtlCombo_DecayOn(d), c.decay) << c.what;
        EXPECT_EQ(BtlCombo_DecayOn(a), 0) << c.what;  // nothing built up against the attacker
    }
}

TEST_F(HitBookkeepingTest, ScreenOrderKeepsTiesAndHolds) {
    PLAYER_DATA& f0 = Fighter(0, 0, 100);
    PLAYER_DATA& f1 = Fighter(1, 1, 50);
    PLAYER_DATA& f2 = Fighter(2, 1, 50);
    BtlFrontOrder_Reset();
    BtlFrontOrder_Update(true);  // equal x without a previous order: the lower slot first
    // The two arrays are inverse to each other: player gives the slot at a place counted from the
    // left, place gives the place of a slot.
    EXPECT_EQ(g_BtlFrontOrder.player[0], 1);
    EXPECT_EQ(g_BtlFrontOrder.player[1], 2);
    EXPECT_EQ(g_BtlFrontOrder.player[2], 0);
    EXPECT_EQ(g_BtlFrontOrder.place[0], 2);

    // A previous order survives an equal x.
    BtlFrontOrder_Reset();
    // The first argument is the slot, the second its place, so slot 2 starts left of slot 1,
    // against the slot order used for a tie above.
    BtlFrontOrder_SetPlace(2, 0);
    BtlFrontOrder_SetPlace(1, 1);
    BtlFrontOrder_Update(true);
    EXPECT_EQ(g_BtlFrontOrder.player[0], 2);

    // A held fighter stands at its holder's x and keeps its place beside it.
    f0.captureLink = &f1;
    f1.captureState = kHoldByFighter;
    // By its own x the captive would come last. It is ranked at its holder's 100 instead, behind
    // slot 2 at 50, and the tie with the holder is settled by the earlier places, where slot 1
    // stood left of slot 0.
    f1.posX = 500 * 128;
    BtlFrontOrder_Reset();
    BtlFrontOrder_SetPlace(1, 0);
    BtlFrontOrder_SetPlace(2, 1);
    BtlFrontOrder_SetPlace(0, 2);
    BtlFrontOrder_Update(true);
    EXPECT_EQ(g_BtlFrontOrder.player[0], 2);
    EXPECT_EQ(g_BtlFrontOrder.player[1], 1);
    EXPECT_EQ(g_BtlFrontOrder.player[2], 0);
    (void)f2;
}

// A fighter following up on a reeling opponent keeps its previous place
// beside it when their x cross (slot 0 stood left of slot 1 and has now
// passed it); each case takes one condition of the pair rule away.
TEST_F(HitBookkeepingTest, ScreenOrderKeepsAChaserBesideItsReelingTarget) {
    const struct {
        const char* what;
        bool linked, reeling, cancellable, ownerPlaced, reversed;
        bool keepsOrder;
    } cases[] = {
        {"chaser aims at its reeling target", true, true, false, true, false, true},
        {"the target chases back: the same pair", true, true, false, true, true, true},
        {"no linked target", false, true, false, true, false, false},
        {"target not reeling", true, false, false, true, false, false},
        {"the chaser may cancel its frame", true, true, true, true, false, false},
        {"the chaser's owner had no place", true, true, false, false, false, false},
    };
    // Slot 0 is at 100 and slot 1 at 50, while the earlier places say slot 0 is on the left.
    // Sorting by x would swap them, so slot 0 stays first only if the pair rule holds.
    for (const auto& c : cases) {
        ResetAll();
        patterns_ = TestPatterns();
        PLAYER_DATA& f0 = Fighter(0, 0, 100);
        PLAYER_DATA& f1 = Fighter(1, 1, 50);
        PLAYER_DATA& chaser = c.reversed ? f1 : f0;
        PLAYER_DATA& target = c.reversed ? f0 : f1;
        if (c.linked) chaser.linkedTarget = &target;
        if (c.reeling) target.boundPending.kind = kReactionPlain;
        if (c.cancellable) chaser.moveableFlag = {1, 0, 0, 5};
        BtlFrontOrder_Reset();
        BtlFrontOrder_SetPlace(0, 0);
        BtlFrontOrder_SetPlace(1, 1);
        // This has to come after both places are set, since it takes the chaser's away again.
        if (!c.ownerPlaced) g_BtlFrontOrder.place[chaser.playerNo] = kFrontOrderNone;
        // The decision depends on the previous places, so it is asked for before the update
        // replaces them.
        EXPECT_EQ(BtlFrontOrder_Decide(f0, f1), c.keepsOrder) << c.what;
        BtlFrontOrder_Update(true);
        EXPECT_EQ(g_BtlFrontOrder.player[0], c.keepsOrder ? 0 : 1) << c.what;
    }
}

// With both fighters at x 0 the positions give no direction to push in, so the front order
// decides. Both orders are tried to show that neither the slot number nor the argument of the step
// settles it.
TEST_F(HitBookkeepingTest, EqualXPushesTheLowerPlaceLeft) {
    for (int32_t leftSlot : {0, 1}) {
        ResetAll();
        patterns_ = TestPatterns();
        PLAYER_DATA& a = Fighter(0, 0, 0);
        PLAYER_DATA& b = Fighter(1, 1, 0);
        BtlCharaUpdateList_Reset();
        BtlCharaUpdateList_Append(a);
        BtlCharaUpdateList_Append(b);
        BtlFrontOrder_Reset();
        BtlFrontOrder_SetPlace(leftSlot, 0);
        BtlFrontOrder_SetPlace(1 - leftSlot, 1);
        BtlPush_Step(a);
        const PLAYER_DATA& left = leftSlot == 0 ? a : b;
        EXPECT_LT(left.posX, 0) << leftSlot;
    }
}

TEST_F(HitBookkeepingTest, LifeRegeneration) {
    struct Case {
        const char* what;
        int32_t hp, recover, delay, heal;
        int32_t hpAfter, delayAfter;
    };
    // A step either counts the pause down or heals, never both: with a delay of 2 the life stays
    // at 500. Healing stops at the recoverable life, so 780 + 50 becomes 800 and not 830.
    const Case cases[] = {
        {"a pause counts down first", 500, 800, 2, 50, 500, 1},
        {"then life grows", 500, 800, 0, 50, 550, 0},
        {"never past the recoverable life", 780, 800, 0, 50, 800, 0},
        {"nothing to regain", 800, 800, 0, 50, 800, 0},
    };
    for (const Case& c : cases) {
        PLAYER_DATA& f = Fighter(0, 0, 0);
        f.statusRecord = std::make_unique<CharaStatusData>();
        f.statusRecord->powUpHealDefault = c.heal;
        f.statusRecord->powUpStopFrameDefault = 30;
        f.hp = c.hp;
        f.hpRecover = c.recover;
        f.lifeRegenDelay = c.delay;
        Chara_StepLifeRegen(f);
        EXPECT_EQ(f.hp, c.hpAfter) << c.what;
        EXPECT_EQ(f.lifeRegenDelay, c.delayAfter) << c.what;
        // The delay is set anew from the status record's 30, whatever was left of the old one.
        Chara_ResetLifeRegenDelay(f);
        EXPECT_EQ(f.lifeRegenDelay, 30) << c.what;
    }
}

TEST_F(HitBookkeepingTest, ReleaseLetsTheCaptiveGo) {
    struct Case {
        const char* what;
        uint32_t options;
        uint8_t wallCount;
        bool keepsReaction;
    };
    const Case cases[] = {
        {"plain", 0, 2, false},
        {"count byte", kReleaseCountByte, 10, false},
        {"keeps the prepared reaction", kReleaseKeepReaction, 2, true},
    };
    for (const Case& c : cases) {
        ResetAll();
        PLAYER_DATA& holder = Fighter(0, 0, 0);
        PLAYER_DATA& captive = Fighter(1, 1, 30);
        BtlCapture_Begin(holder, captive);
        // Nonzero values are put in after the hold begins, so the checks below show that the
        // release itself clears them.
        captive.hitStop = 9;
        captive.hitStatus = 0x3;
        captive.wallCount = 2;
        BtlCapture_Release({c.options}, holder, captive);
        EXPECT_EQ(holder.captureLink, nullptr) << c.what;
        EXPECT_EQ(holder.jointFlag, 0) << c.what;
        EXPECT_EQ(captive.captureState, 0) << c.what;
        EXPECT_EQ(captive.hitStop, 0) << c.what;
        EXPECT_EQ(captive.hitStatus, 0u) << c.what;
        // Without the count option the wall count set above stays 2; with it the release writes
        // 10.
        EXPECT_EQ(captive.wallCount, c.wallCount) << c.what;
        EXPECT_EQ(captive.boundNext.active, c.keepsReaction ? 1 : 0) << c.what;
        // Taken again at once: nothing of the old hold is left to refuse it.
        EXPECT_EQ(BtlCapture_TryBegin(holder, captive), 1) << c.what;
    }
}

TEST_F(HitBookkeepingTest, MirroredVectorStartTurnsTheFacing) {
    auto table = std::make_unique<BtlVectorTable>();
    // Set 0 is only a cleared filler. The record below asks for vector 1, which is the set
    // numbered 1 with a single step of 12 frames.
    table->set.sets.resize(2, BtlVectorStatus_Cleared());
    table->set.sets[1].number = 1;
    table->set.sets[1].steps.push_back(BtlVectorStep{});
    table->set.sets[1].steps[0].vectorTime = 12;
    // The table is handed over here and the local pointer is empty afterwards, so it has to be
    // filled before this line.
    BtlVectorTable_SetCurrent(std::move(table));
    PLAYER_DATA& f = Fighter(0, 0, 0);
    for (int32_t facing : {0, 1}) {
        BtlVectorStartRecord record;
        record.vector = 1;
        record.facing = facing;
        ASSERT_TRUE(BtlVector_StartMirrored(record, f, 0));
        // The mirrored start stores the opposite of the record's facing. The plain start below
        // reuses the record and gets the facing as written, so mirroring must not change the
        // record itself.
        EXPECT_EQ(f.boundPending.flip, facing ? 0 : 1);
        EXPECT_EQ(f.boundPending.framesLeft, 12);
        ASSERT_TRUE(BtlVector_Start(record, f, 0));
        EXPECT_EQ(f.boundPending.flip, facing);
    }
    BtlVectorStartRecord missing;
    missing.vector = 7;
    // 5 is a value neither start produces, so it shows that a vector number not in the table
    // leaves the pending reaction alone.
    f.boundPending.flip = 5;
    EXPECT_FALSE(BtlVector_StartMirrored(missing, f, 0));
    EXPECT_EQ(f.boundPending.flip, 5);  // unchanged
    // The current table is shared and would otherwise stay in place for later tests.
    BtlVector_FreeTable();
}

TEST_F(HitBookkeepingTest, ComboEndStepKeepsTheBestCombo) {
    PLAYER_DATA& a = Fighter(0, 0, 0);
    PLAYER_DATA& d = Fighter(1, 1, 40);
    BtlCombo_ResetAll();
    // The best values are kept across combos and a combo reset does not clear them, so they are
    // emptied here first.
    g_BtlPlayerRecords[0] = BTL_PLAYER_RECORD{};
    BtlCombo_Record& record = g_BtlComboRecords[0];
    for (int32_t hit = 0; hit < 3; ++hit) BtlCombo_Prorate(d, a, {80, 0, 0, 0});
    // The first round value takes the hit count, the second this total.
    record.totals[0] = 900;
    BtlCombo_EndStep();
    EXPECT_EQ(g_BtlPlayerRecords[0].roundStats[0], 3);
    EXPECT_EQ(g_BtlPlayerRecords[0].roundStats[1], 900);
    // A shorter combo later never lowers the best; an inactive record counts 0.
    BtlCombo_Reset(record);
    // One hit is below the best of 3, so the end step must keep the larger number instead of
    // storing the latest.
    BtlCombo_Prorate(d, a, {80, 0, 0, 0});
    BtlCombo_EndStep();
    EXPECT_EQ(g_BtlPlayerRecords[0].roundStats[0], 3);
    // The record still holds its hit from above but is no longer active, so it is taken as 0 and
    // the best total of 900 stands.
    record.view.active = 0;
    BtlCombo_EndStep();
    EXPECT_EQ(g_BtlPlayerRecords[0].roundStats[1], 900);
    EXPECT_EQ(g_BtlPlayerRecords[1].roundStats[0], 0);
}

TEST_F(HitBookkeepingTest, CaptureRefusesWhatCannotBeTaken) {
    struct Case {
        const char* what;
        // Each row spoils one condition through a lambda without captures, which is what lets it
        // be stored as a plain function pointer.
        void (*setUp)(PLAYER_DATA& holder, PLAYER_DATA& captive, PLAYER_DATA& other);
        int32_t taken;
    };
    const Case cases[] = {
        {"free captive", [](PLAYER_DATA&, PLAYER_DATA&, PLAYER_DATA&) {}, 1},
        {"holder holds another", [](PLAYER_DATA& h, PLAYER_DATA&, PLAYER_DATA& o) { h.captureLink = &o; }, 0},
        {"captive already held", [](PLAYER_DATA&, PLAYER_DATA& c, PLAYER_DATA&) { c.captureState = kHoldByFighter; }, 0},
        {"holder in a reaction", [](PLAYER_DATA& h, PLAYER_DATA&, PLAYER_DATA&) { h.boundPending.kind = kReactionPlain; }, 0},
        {"captive guarding", [](PLAYER_DATA&, PLAYER_DATA& c, PLAYER_DATA&) { c.guardStatus = 1; }, 0},
    };
    for (const Case& c : cases) {
        ResetAll();
        patterns_ = TestPatterns();
        PLAYER_DATA& holder = Fighter(0, 0, 0);
        PLAYER_DATA& captive = Fighter(1, 1, 30);
        PLAYER_DATA& other = Fighter(2, 1, 60);
        c.setUp(holder, captive, other);
        EXPECT_EQ(BtlCapture_TryBegin(holder, captive), c.taken) << c.what;
        // A refused row ends here because its setup may itself have filled the fields checked
        // below, as with a holder that already holds another.
        if (!c.taken) continue;
        EXPECT_EQ(holder.captureLink, &captive) << c.what;
        EXPECT_EQ(captive.captureState, kHoldByFighter) << c.what;
    }
}

TEST(ComboRecordTest, SnapshotRoundTrip) {
    BtlCombo_Record record;
    // The values differ from one another, so fields swapped between saving and loading would not
    // go unnoticed.
    record.side = 1;
    record.view.active = 1;
    record.ComboCount() = 7;
    record.totals[2] = 1234;
    record.ComboTime() = 99;
    record.view.rateBase = 55;
    record.stunOverride = -2;
    uint8_t buffer[kComboRecordSnapshotBytes];
    ASSERT_EQ(BtlCombo_SaveRecord(record, buffer, sizeof buffer), kComboRecordSnapshotBytes);
    // Both directions return the number of bytes used, and 0 when the buffer is even one byte too
    // small.
    EXPECT_EQ(BtlCombo_SaveRecord(record, buffer, sizeof buffer - 1), 0u);
    BtlCombo_Record loaded;
    ASSERT_EQ(BtlCombo_LoadRecord(loaded, buffer, sizeof buffer), kComboRecordSnapshotBytes);
    EXPECT_EQ(BtlCombo_LoadRecord(loaded, buffer, sizeof buffer - 1), 0u);
    uint8_t again[kComboRecordSnapshotBytes];
    // The loaded record is saved again and the bytes are compared, so a saved value that loading
    // dropped shows up as a difference.
    BtlCombo_SaveRecord(loaded, again, sizeof again);
    EXPECT_EQ(0, std::memcmp(buffer, again, sizeof buffer));
}

TEST(DamagePopupTest, ValuesAreClamped) {
    char text[16];
    int32_t width = 0;
    // The size is capped at 99999 in both directions. The first argument selects the form: 0
    // prints the bare number, 1 puts a plus in front, and 3 shows the negative value with its
    // minus.
    BtlDmgPopup_Format(0, 123456, text, width);
    EXPECT_STREQ(text, "99999");
    EXPECT_EQ(width, 10);
    BtlDmgPopup_Format(1, 42, text, width);
    EXPECT_STREQ(text, "+42");
    BtlDmgPopup_Format(3, -200000, text, width);
    EXPECT_STREQ(text, "-99999");
    EXPECT_EQ(width, 22);
}

}  // namespace

/*
 * Runs the timed status natives as script calls on one fighter and compares both the answer and
 * the slot they leave behind. The setters share one rule for when a running slot may be replaced,
 * and the first test works through it on the super armour slot before it turns to setters that
 * store something beside it. The hit check tests start each row from a slot written directly, so a
 * row does not depend on the one before. The last test follows hit stop, hit status and damage
 * flags through a sequence of calls in which later values rest on earlier ones.
 */
#include <gtest/gtest.h>

#include "chara/objects/timed_slots.h"
#include "move_table_natives_fixture.h"

namespace {

using TimedStatusNativesTest = MoveTableNativesTest;

TEST_F(TimedStatusNativesTest, SettersFollowTheSlotRule) {
    PLAYER_DATA& fighter = TestFighter(0, 0);
    struct Case {
        const char* before;  // "" for a fresh slot
        const char* call;
        int32_t result;
        int32_t value, time, option;  // of superArmorFlag afterwards
    };
    // Time -1 becomes the held time only if the flag names an event that clears the slot; with
    // flag 0 it stays -1. A value of 0x1FF ends as 0xFF. With flag 0x80 a running slot keeps its 5
    // and 10 and the call still answers 1, but a slot with time 0 does not count as running and
    // takes the new 7 and 20. An argument that is no table answers 0 and writes nothing.
    const Case cases[] = {
        {"", "SetSuperArmorFlag({val = 3, time = -1, flag = 1})", 1, 3, kTimedSlotHeldTime, 1},
        {"", "SetSuperArmorFlag({val = 3, time = -1, flag = 0})", 1, 3, -1, 0},
        {"", "SetSuperArmorFlag({val = 0x1FF, time = 5})", 1, 0xFF, 5, 0},
        {"SetSuperArmorFlag({val = 5, time = 10})", "SetSuperArmorFlag({val = 7, time = 20, flag = 0x80})", 1, 5, 10,
         0},
        {"SetSuperArmorFlag({val = 5, time = 0})", "SetSuperArmorFlag({val = 7, time = 20, flag = 0x80})", 1, 7, 20,
         0x80},
        {"", "SetSuperArmorFlag(5)", 0, 0, 0, 0},
        {"", "SetSuperArmorFlag(null)", 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // The slot is emptied for each row, since a slot still running from the last one would
        // change what flag 0x80 does.
        fighter.superArmorFlag = {};
        if (*c.before) Call(fighter, c.before);
        EXPECT_EQ(Call(fighter, c.call), c.result) << c.call;
        EXPECT_EQ(fighter.superArmorFlag.value, c.value) << c.call;
        EXPECT_EQ(fighter.superArmorFlag.time, c.time) << c.call;
        EXPECT_EQ(fighter.superArmorFlag.option, c.option) << c.call;
    }

    // A held slot lasts until the move changes; one with time -1 and no
    // clear bit never counts as running.
    Call(fighter, "SetSuperArmorFlag({val = 3, time = -1, flag = 1})");
    EXPECT_EQ(Call(fighter, "GetSuperArmorFlag()"), 3);
    // This slot was set with flag 1, which ties it to the move change; the event therefore ends it
    // although its time never ran down.
    Chara_ClearTimedSlots(fighter, kTimedEventMoveChange);
    EXPECT_EQ(Call(fighter, "GetSuperArmorFlag()"), 0);
    Call(fighter, "SetSuperArmorFlag({val = 3, time = -1})");
    EXPECT_EQ(Call(fighter, "GetSuperArmorFlag()"), 0);

    // The versus values take their type also when a running slot is kept;
    // the catch flags are stored whatever the slot rule decided.
    Call(fighter, "SetVsValue({val = 4, time = 10, type = 2})");
    // The answer is 1 although the value 9 was turned away, so a script cannot tell from it
    // whether the running slot was kept.
    EXPECT_EQ(Call(fighter, "SetVsValue({val = 9, time = 10, type = 3, flag = 0x80})"), 1);
    EXPECT_EQ(fighter.vsValue.value, 4);
    EXPECT_EQ(fighter.vsValue.param, 3);
    Call(fighter, "SetAtkCatchFlag({kordex = 2, time = 10})");
    Call(fighter, "SetAtkCatchFlag({kordex = 5, time = 10, flag = 0x80, catch_flags = 7, success_flags = 8})");
    // One number carries both answers: position 2, kept from the first call, times 100, plus 1 for
    // done.
    EXPECT_EQ(Call(fighter, "GetAtkCatchKordexPos() * 100 + ::BMvTbl.GetAtkCatchIsDone()"), 201);
    EXPECT_EQ(fighter.atkCatchFlags, 7);
    EXPECT_EQ(fighter.atkCatchSuccess, 8);

    // The second may-act period starts with the first.
    Call(fighter, "SetMoveableFlagEx({move = 0, timeA = 4, timeB = 6, flag = 2})");
    EXPECT_EQ(fighter.moveableFlag.time, 4);
    // The second period is stored with its end counted from now: 4 + 6 = 10 frames, which leaves 6
    // once the first has run out.
    EXPECT_EQ(fighter.moveableFlagB.time, 10);
    EXPECT_EQ(fighter.moveableFlagB.value, 1);
    Call(fighter, "SetMoveableFlag({move = 1, time = 3})");
    // The plain setter also ends the second period, or the old one would come through after the
    // new 3 frames.
    EXPECT_EQ(fighter.moveableFlagB.time, 0);
}

TEST_F(TimedStatusNativesTest, HitCheckBitsAddToRunningSlotsOfTheTwoTypes) {
    PLAYER_DATA& fighter = TestFighter(0, 0);
    struct Case {
        int32_t value, time;  // of slot 0 before
        const char* call;
        int32_t result;
        int32_t valueAfter;
    };
    // On a running slot addval joins the old bits, 1 and 2 giving 3, but on a stopped one the old
    // 1 is dropped and 2 is left. AddHitCheckFlag writes its bits even to a stopped slot and
    // answers 0 for it, while EraseHitCheckFlag leaves a stopped slot alone. A negative value adds
    // nothing: -6 leaves 1. Types other than 0 and 1 answer 0 and touch nothing.
    const Case cases[] = {
        {1, 5, "SetHitCheckFlag({addval = 2, time = 5})", 1, 3},
        {1, 0, "SetHitCheckFlag({addval = 2, time = 5})", 1, 2},
        {1, 5, "SetHitCheckFlag({val = 8, time = 5})", 1, 8},
        {1, 5, "SetHitCheckFlag({type = 2, val = 8, time = 5})", 0, 1},
        {1, 5, "SetHitCheckFlag({type = -1, val = 8, time = 5})", 0, 1},
        {1, 5, "GetHitCheckFlag(0)", 1, 1},
        {1, 0, "GetHitCheckFlag(0)", 0, 1},
        {1, 5, "GetHitCheckFlag(2)", 0, 1},
        {1, 5, "GetHitCheckFlag(-1)", 0, 1},
        {1, 5, "AddHitCheckFlag(0, 6)", 7, 7},
        {1, 0, "AddHitCheckFlag(0, 6)", 0, 7},
        {1, 5, "AddHitCheckFlag(0, -6)", 1, 1},
        {1, 5, "AddHitCheckFlag(9, 6)", 0, 1},
        {7, 5, "EraseHitCheckFlag(0, 2)", 5, 5},
        {7, 0, "EraseHitCheckFlag(0, 2)", 0, 7},
        {7, 5, "EraseHitCheckFlag(-3, 2)", 0, 7},
    };
    for (const Case& c : cases) {
        // Value first and time last; the two fields between them are zero in all rows.
        fighter.hitCheckFlag[0] = {c.value, 0, 0, c.time};
        EXPECT_EQ(Call(fighter, c.call), c.result) << c.call << " on " << c.value << "/" << c.time;
        EXPECT_EQ(fighter.hitCheckFlag[0].value, c.valueAfter) << c.call;
    }
}

TEST_F(TimedStatusNativesTest, HitStopHitStatusAndDamageFlags) {
    PLAYER_DATA& fighter = TestFighter(0, 0);
    fighter.hitStop = 4;
    fighter.hitStopFlag = 1;
    // The second argument picks the way: with 2 the 3 is added to the running 4, giving 7. With 0
    // the number replaces it, so -5 does not leave 2 but is held at 0, and the flag goes with it.
    Call(fighter, "SetHitStop(3, 2)");
    EXPECT_EQ(fighter.hitStop, 7);
    Call(fighter, "SetHitStop(-5, 0)");
    EXPECT_EQ(fighter.hitStop, 0);
    EXPECT_EQ(fighter.hitStopFlag, 0);
    Call(fighter, "SetMvHitStatus(::BMvTbl.MvHitStatus())");
    EXPECT_EQ(fighter.hitStop, 0);
    // The status is kept in a script global so that its Count can be changed before the next call
    // passes it on as the hit stop.
    Run("status <- ::BMvTbl.MvHitStatus(); status.Count = 6;");
    Call(fighter, "SetMvHitStatus(::status)");
    EXPECT_EQ(Call(fighter, "GetHitStop()"), 6);

    // Guarding in the air.
    fighter.hitStatus = 0x21;
    // Type 1 in the tens and PosState 2 in the ones, both read from the same 0x21.
    EXPECT_EQ(Call(fighter, "GetMvHitStatus().Type * 10 + ::BMvTbl.GetMvHitStatus().PosState"), 12);
    Call(fighter, "ClearHitStatus()");
    EXPECT_EQ(fighter.hitStatus, 0u);

    fighter.statusMask = 0x5;
    // With mask 0x5 each of the operations 0 to 5 answers 0, and none of them may change the mask.
    for (int32_t op = 0; op <= 5; ++op)
        EXPECT_EQ(Call(fighter, "DamageFlag_Func(1, " + std::to_string(op) + ")"), 0) << op;
    EXPECT_EQ(fighter.statusMask, 0x5u);
    fighter.statusMask = 0x80000001u;
    // Both answers are 1 once bit 31 is set as well: 1 * 10 + 1.
    EXPECT_EQ(Call(fighter, "DamageFlag_Func(1, 5) * 10 + ::BMvTbl.DamageFlag_IsBound(0)"), 11);

    // Without a current object everything answers its null result.
    EXPECT_EQ(Run("result <- ::BMvTbl.SetSuperArmorFlag({val = 1, time = 5}) + ::BMvTbl.GetHitStop() + "
                  "::BMvTbl.GetMvHitStatus().Type;"),
              0);
}

}  // namespace

/*
 * Checks two views of a move's status that scripts can read, the live one and the one kept from
 * the move a fighter just left, and then the operations on the damage flags. The live view gathers
 * fields of the object and of the frame now showing, which comes from a pattern service. The kept
 * view is filled when a move changes.
 */
#include <gtest/gtest.h>

#include "battle_natives_fixture.h"
#include "chara/moves/move_status_views.h"
#include "chara/moves/pattern_services.h"

namespace {

using MoveStatusTest = BattleNativesTest;

// The values are picked to show conversions: a frame id of 0xFFFF reads as -1 in the script, and a
// speed of 0.5 as 5000.
CharaFrameView ShownFrame(const CHARA_DATA&) {
    CharaFrameView frame;
    frame.present = 1;
    frame.frameId = 0xFFFF;
    frame.params[0] = 1;
    frame.params[3] = 250;
    frame.speed = 0.5f;
    return frame;
}

TEST_F(MoveStatusTest, TheMoveStatusSummarisesTheMoveAndTheFrameNowShowing) {
    PLAYER_DATA& fighter = TestFighter(0, 0);
    fighter.charaNo = 4;
    fighter.animStepCount = 2;
    fighter.updateCallCount = 3;
    // 70000 does not fit in 16 bits, so a count cut short on its way to the script would show.
    fighter.stateWords[0] = 70000;
    fighter.stateWords[1] = 12;
    fighter.anim.action = 40;
    fighter.anim.frame = 5;
    fighter.anim.frameTime = 1;
    fighter.anim.holdTime = 8;
    fighter.landedFlag = 1;
    fighter.statusBytes[1] = 1;
    fighter.hpByte = 1;
    // The script joins the fields with commas in the order listed, so one comparison covers them
    // all and a wrong value can be found by its position.
    const char* read = "local s = ::BMvTbl.GetMvStatus(); result <- [s.CharaNo, s.CallCount, s.FrameCallCount, "
                       "s.MvCount, s.MvCountFrame, s.isUpdate, s.isFrameUpdate, s.DataPattern, s.DataFrame, "
                       "s.isLanding, s.DataDelayVal, s.DataDelay, s.flags, s.FrameID, s.Param0, s.Param3]; "
                       "local t = \"\"; foreach (v in result) t += v + \",\"; result = t;";
    RunAs(fighter, read);
    // No frame is supplied yet, so the delay value, the frame id and the parameters read 0.
    EXPECT_EQ(Text(), "4,2,3,70000,12,1,1,40,5,1,0,8,10,0,0,0,");

    CharaPatternServices pattern;
    pattern.currentFrame = ShownFrame;
    CharaPattern_SetServices(pattern);
    fighter.anim.frameTime = 2;
    fighter.statusBytes[0] = 1;
    fighter.pinchFlag = 1;
    fighter.moveAllowed = 0;  // may not run its frame
    RunAs(fighter, read);
    // The two added marks raise flags from 10 to 15, while isUpdate and isFrameUpdate drop to 0.
    EXPECT_EQ(Text(), "4,2,3,70000,12,0,0,40,5,1,5000,8,15,-1,1,250,");
    EXPECT_EQ(Run("result <- ::BMvTbl.GetMvStatus().GetFlags();"), 0);  // no current object
}

TEST_F(MoveStatusTest, AFighterKeepsTheStatusOfTheMoveItLeftAndEffectsReadNone) {
    PLAYER_DATA& fighter = ScriptedFighter(0, 0, "T_MoveTable <- { Mv_A = LoggingMove(), Mv_B = LoggingMove() };",
                                           "Mv_A");
    fighter.anim.action = 33;
    fighter.hitStatus = 0x2 | 0x80;
    fighter.hitStatusTimer = 4;
    Chara_RequestMove(fighter, "Mv_B", 0);
    Chara_RunMoveChanges(fighter, true);
    EXPECT_EQ(fighter.moveStatus.DataPattern, 33);
    // Bit 0x2 of the hit status stays in place and 0x80 turns up as 0x8, which together make 0xA.
    EXPECT_EQ(fighter.mvStatusBF.Type, 0xA);
    EXPECT_EQ(fighter.mvStatusBF.Count, 4);
    // The action changes after the move did, so the views must differ: 33 kept and 34 live give 33
    // * 100 + 34 = 3334.
    fighter.anim.action = 34;
    EXPECT_EQ(RunAs(fighter, "result <- ::BMvTbl.GetMvStatusBF().DataPattern * 100 + "
                             "::BMvTbl.GetMvStatus().GetDataPattern();"),
              3334);

    PL_EFFECT& effect = TestEffect(0, fighter);
    // The owner's kept pattern is 33, so a 0 shows that an effect does not borrow it.
    effect.ownerPlayer = &fighter;
    EXPECT_EQ(RunAs(effect, "result <- ::BMvTbl.GetMvStatusBF().DataPattern;"), 0);
}

TEST_F(MoveStatusTest, DamageFlagsWorkOnlyWhileEnabled) {
    PLAYER_DATA& fighter = TestFighter(0, 0);
    struct Case {
        uint32_t before;
        int32_t value, kind;
        int32_t answer;
        uint32_t after;
    };
    constexpr uint32_t on = kDamageFlagsEnabled;
    // Without the enabling bit even a set does nothing. With it, set replaces the old flags, add
    // joins 0x4 and 0x3 to 0x7, and erase takes 0x3 out of 0x7. Clear drops all flags whatever the
    // value, check needs just one shared bit, and an unknown kind acts like get.
    const Case cases[] = {
        {0x0, 0x3, kDamageFlagSet, 0, 0x0},
        {0x0, 0x3, kDamageFlagCheck, 0, 0x0},
        {on | 0x4, 0x3, kDamageFlagSet, int32_t(on | 0x3), on | 0x3},
        {on | 0x4, 0x3, kDamageFlagAdd, int32_t(on | 0x7), on | 0x7},
        {on | 0x7, 0x3, kDamageFlagClear, int32_t(on), on},
        {on | 0x7, 0x3, kDamageFlagErase, int32_t(on | 0x4), on | 0x4},
        {on | 0x4, 0x6, kDamageFlagCheck, 1, on | 0x4},
        {on | 0x4, 0x3, kDamageFlagCheck, 0, on | 0x4},
        {on | 0x4, 0x3, kDamageFlagGet, int32_t(on | 0x4), on | 0x4},
        {on | 0x4, 0x3, 9, int32_t(on | 0x4), on | 0x4},
    };
    for (const Case& c : cases) {
        fighter.statusMask = c.before;
        EXPECT_EQ(Chara_DamageFlagOp(fighter, c.value, c.kind), c.answer) << c.before << " kind " << c.kind;
        EXPECT_EQ(fighter.statusMask, c.after) << c.before << " kind " << c.kind;
    }
}

}  // namespace

/*
 * Runs small scripts against the ::BMvTbl value calls of one test fighter and compares their
 * answers with the fields behind them: the fighter's own counters, the per-side values and the
 * combo record. Some cases reset what they depend on, while others leave values behind that later
 * checks in the same test read, so the order of rows and calls matters. The last test goes on from
 * combo points to the combo rate and to values picked by remaining life, which come from a status
 * record that the fighter owns.
 */
#include <gtest/gtest.h>

#include <memory>

#include "move_table_natives_fixture.h"
#include "script/chara_status_data.h"

namespace {

using ScriptValueNativesTest = MoveTableNativesTest;

// Each store, in range and out of it: writes outside are ignored and reads
// answer 0.
TEST_F(ScriptValueNativesTest, ValueStoresKeepWithinTheirSize) {
    // The fighter belongs to side 1, so the SP rows have to land in sideValues[1] and leave
    // sideValues[0] at 0, as checked after the loop.
    PLAYER_DATA& fighter = TestFighter(0, 1);
    struct Case {
        const char* script;
        int32_t result;
    };
    // The Ex calls reach the same cells as the flat ones: group 1, index 3 is flat index 13, so 5
    // + 2 gives 7, and flat index 2 reads back as group 0, index 2. Group 2 is already outside, as
    // are PP index 64 and SP index 4.
    const Case cases[] = {
        {"::BMvTbl.AddLPEx(1, 3, 5); result <- ::BMvTbl.AddLP(13, 2);", 7},
        {"::BMvTbl.SetLP(2, 9); result <- ::BMvTbl.GetLPEx(0, 2);", 9},
        {"::BMvTbl.SetLP(50, 9); result <- ::BMvTbl.GetLP(50);", 0},
        {"::BMvTbl.SetLP(-1, 9); result <- ::BMvTbl.AddLP(-1, 1);", 0},
        {"::BMvTbl.SetLPEx(2, 0, 9); result <- ::BMvTbl.GetLPEx(2, 0);", 0},
        {"::BMvTbl.SetPP(63, 4); result <- ::BMvTbl.AddPP(63, 1);", 5},
        {"::BMvTbl.SetPP(64, 4); result <- ::BMvTbl.AddPP(64, 1) + ::BMvTbl.GetPP(64);", 0},
        {"result <- ::BMvTbl.GetPP(-1);", 0},
        {"::BMvTbl.SetSP(3, 4); result <- ::BMvTbl.AddSP(3, 2);", 6},
        {"::BMvTbl.SetSP(4, 4); result <- ::BMvTbl.GetSP(4) + ::BMvTbl.AddSP(-1, 2);", 0},
        {"::BMvTbl.SetComboLimit(700); ::BMvTbl.ClearComboLimit(-1); result <- 0;", 0},
        {"::BMvTbl.SetComboLimit(1024); ::BMvTbl.SetComboLimit(-3); result <- 0;", 0},
    };
    for (const Case& c : cases) {
        // Just the two LP arrays start from 0 in each row. PP, SP and the combo limit keep their
        // values, because the checks after the loop read them: 4 + 1 = 5 in pp[63] and 4 + 2 = 6
        // in the side value.
        std::fill(std::begin(fighter.lp), std::end(fighter.lp), 0);
        std::fill(std::begin(fighter.lpEx), std::end(fighter.lpEx), 0);
        EXPECT_EQ(RunAs(fighter, c.script), c.result) << c.script;
    }
    EXPECT_EQ(fighter.pp[63], 5);
    EXPECT_EQ(g_fakes.sideValues[1][3], 6);
    EXPECT_EQ(g_fakes.sideValues[0][3], 0);
    // Clearing with -1 took away the 700 set in the same row, and the last row's 1024 and -3 are
    // refused, so neither a level nor a bit is left.
    EXPECT_EQ(fighter.comboLimitLevel, -1);
    for (uint8_t bits : fighter.comboLimitBits) EXPECT_EQ(bits, 0);

    // Clearing a number other than the one that was set leaves the level and its bit alone.
    RunAs(fighter, "::BMvTbl.SetComboLimit(700); ::BMvTbl.ClearComboLimit(3);");
    EXPECT_EQ(fighter.comboLimitLevel, 700);
    // One bit per number: 700 / 8 is byte 87 and 700 % 8 is bit 4, so that byte holds 16.
    EXPECT_EQ(fighter.comboLimitBits[700 / 8], 1 << (700 % 8));
}

TEST_F(ScriptValueNativesTest, CountersAndCorrections) {
    PLAYER_DATA& fighter = TestFighter(0, 0);
    struct Case {
        bool airborne;
        int32_t before;  // hit value, air byte 0 and jump parameter 0
        const char* call;
        int32_t result;
        int32_t after;  // the same field afterwards
    };
    // Air bytes stop at 0 and 255, the hit value at 0 and 100. On the ground the air count is
    // answered unchanged, and a bad index answers 0 without touching byte 0. For the jump
    // parameter, type 2 adds and answers 1 (4 + 3 = 7, while 4 - 9 stops at 0), type 1 reads, a
    // slot outside answers -1, and an argument that is no table answers 0.
    const Case cases[] = {
        {true, 3, "AddAirCount(0, -5)", 0, 0},
        {false, 3, "AddAirCount(0, -5)", 3, 3},
        {true, 3, "AddAirCount(0, 300)", 255, 255},
        {true, 3, "AddAirCount(20, 1)", 0, 3},
        {true, 3, "AddAirCount(-1, 1)", 0, 3},
        {true, 0, "CalcHitValue(250)", 100, 100},
        {true, 50, "CalcHitValue(-300)", 0, 0},
        {true, 0, "TobiParam_Func({slot = -1, type = 1})", -1, 0},
        {true, 0, "TobiParam_Func({slot = -2, type = 1})", -1, 0},
        {true, 0, "TobiParam_Func({slot = 10, type = 1})", -1, 0},
        {true, 4, "TobiParam_Func({slot = 0, type = 2, val = 3})", 1, 7},
        {true, 4, "TobiParam_Func({slot = 0, type = 2, val = -9})", 1, 0},
        {true, 4, "TobiParam_Func({slot = 0, type = 1})", 4, 4},
        {true, 4, "TobiParam_Func(0)", 0, 4},
    };
    for (const Case& c : cases) {
        fighter.asPosStatusFlag = {uint8_t(c.airborne ? 1 : 0), 0, 0, 5};
        // The same start value goes into all three fields, so a row need not say which one it
        // uses; the text of its call decides below which field is compared.
        fighter.airBytes[0] = uint8_t(c.before);
        fighter.hitValue = uint8_t(c.before);
        fighter.jumpParams[0] = int8_t(c.before);
        EXPECT_EQ(Call(fighter, c.call), c.result) << c.call << " from " << c.before;
        const std::string call = c.call;
        const int32_t after = call.find("Air") != std::string::npos   ? fighter.airBytes[0]
                              : call.find("Hit") != std::string::npos ? fighter.hitValue
                                                                      : fighter.jumpParams[0];
        EXPECT_EQ(after, c.after) << c.call;
    }
    // Run sets no current fighter, unlike Call, and the native then answers -1 instead of a value
    // from 0 to 100.
    EXPECT_EQ(Run("result <- ::BMvTbl.CalcHitValue(1);"), -1);

    // The bound counter is cleared outside a hit reaction.
    fighter.boundCorrectCount = 5;
    EXPECT_EQ(Call(fighter, "BoundCorrect_Calc({num = 3})"), 0);
    EXPECT_EQ(fighter.boundCorrectCount, 0);
    // In a reaction the counter adds up but never answers less than 1: 0 - 4 gives 1, then 1 + 2
    // gives 3, and 3 - 10000 gives 1 again.
    fighter.boundPending.kind = kReactionPlain;
    EXPECT_EQ(Call(fighter, "BoundCorrect_Calc({num = -4})"), 1);
    EXPECT_EQ(Call(fighter, "BoundCorrect_Calc({num = 2})"), 3);
    EXPECT_EQ(Call(fighter, "BoundCorrect_Calc({num = -10000})"), 1);

    // One number carries both answers: the setter's 1 times 1000 plus the value read back. 300 is
    // cut to 255, and 0 is stored as 100.
    EXPECT_EQ(Call(fighter, "SetHoseiMinValue(300) * 1000 + ::BMvTbl.GetHoseiMinValue()"), 1255);
    EXPECT_EQ(Call(fighter, "SetHoseiMinValue(0) * 1000 + ::BMvTbl.GetHoseiMinValue()"), 1100);
}

TEST_F(ScriptValueNativesTest, ComboRecordAndLifeBands) {
    PLAYER_DATA& fighter = TestFighter(0, 0);
    BtlComboView& combo = g_fakes.combo[0];
    EXPECT_EQ(Call(fighter, "ComboPoint_Calc({num = 5})"), 100);  // not active: stored, answers 100
    EXPECT_EQ(combo.point, 100);
    // While the combo is active the points move within 1 to 100: 40 - 10000 stops at 1, and 1 +
    // 500 stops at 100.
    combo.active = 1;
    combo.point = 40;
    EXPECT_EQ(Call(fighter, "ComboPoint_Calc({num = -10000})"), 1);
    EXPECT_EQ(Call(fighter, "ComboPoint_Calc({num = 500})"), 100);
    // Three answers in one sum: index 4 gives the 100 points, index 3 gives 0, and the unknown
    // index 9 gives -1.
    EXPECT_EQ(Call(fighter, "GetComboInfo(4) * 1000 + ::BMvTbl.GetComboInfo(3) * 10 + ::BMvTbl.GetComboInfo(9)"),
              100000 + 0 * 10 - 1);

    fighter.statusRecord = std::make_unique<CharaStatusData>();
    // The fighter owns the record, so this reference holds only as long as statusRecord is not
    // replaced.
    CharaStatusData& status = *fighter.statusRecord;
    // With a hit count of 2 the first AddComboRate leaves the rate at 0 and the second applies it:
    // 80 x 50 / 100 = 40.
    status.ComboRate_HitCount = 2;
    status.ComboRate_CorrectVal = 50;
    combo.rate = 0;
    combo.hitCounter = 0;
    Call(fighter, "SetComboRateValue(80)");
    Call(fighter, "AddComboRate()");
    EXPECT_EQ(combo.rate, 0);
    Call(fighter, "AddComboRate()");
    EXPECT_EQ(combo.lastProduct, 40);
    EXPECT_EQ(combo.rate, 40);

    // Quarters of the life segments pick the band; segments adding up to
    // less than 4 stay in band 0.
    for (int32_t band = 0; band < 4; ++band) {
        // Each band and table gets its own number, so an answer shows where it came from: 23 is
        // band 3 of the defence values.
        status.VS_AtkVal_HP[band] = 10 + band;
        status.VS_DefVal_HP[band] = 20 + band;
    }
    struct Case {
        int32_t segment;  // each of the four
        int32_t hp;
        int32_t kind;
        int32_t result;
    };
    // Four segments of 100 make quarters of 100: 250 falls in band 2 and answers 12, 399 in band
    // 3. Life above the total stays in band 3, and negative life in band 0.
    const Case cases[] = {
        {100, 0, 0, 10}, {100, 250, 0, 12}, {100, 399, 1, 23}, {100, 9999, 0, 13},
        {100, -5, 1, 20}, {0, 500, 0, 10},  {0, 500, 1, 20},   {-100, 500, 0, 10},
    };
    for (const Case& c : cases) {
        std::fill(std::begin(status.HpDivValue), std::end(status.HpDivValue), c.segment);
        fighter.hp = c.hp;
        EXPECT_EQ(Call(fighter, "GetVsValue_HP(" + std::to_string(c.kind) + ")"), c.result)
            << c.segment << " " << c.hp << " " << c.kind;
    }
}

}  // namespace

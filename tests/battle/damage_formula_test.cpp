/*
 * Works out the damage of single hits through BtlDamage_Calc and compares it with figures
 * calculated by hand. A test sets up the two pooled fighters, the global rule, gauge, tug and
 * player records and a combo view, then passes a BtlDamageRequest that names attacker and
 * defender. The formula returns the damage and also writes it, with intermediate figures, into the
 * request. Some state outlives a hit, such as the defender's hit scaling and the combo's rate, so
 * the order of calls within a test matters and the shared records are reset between cases.
 */
#include "battle/impact/damage_formula.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "battle/records/battle_info.h"
#include "battle/records/battle_rule.h"
#include "battle/records/mode_info.h"
#include "battle/records/sp_gauge.h"
#include "battle/records/tug_record.h"
#include "chara/battle_object_fixture.h"
#include "chara/hits/combo_record.h"
#include "chara/natives/move_table_services.h"

namespace {

// Combo state for both sides, handed to the formula through the move table services. The formula
// writes its rate back here, so tests can read it after a hit.
BtlComboView g_testCombos[2];
BtlComboView* TestComboOf(int32_t side) { return side == 0 || side == 1 ? &g_testCombos[side] : nullptr; }

// Side 0's fighter hits side 1's fighter for a base damage of 1000 at the
// normal damage level, with no status records unless a case gives them.
class DamageFormulaTest : public BattleObjectTest {
public:
    // The base fixture is set up before the fighters are created, and the combo lookup is
    // installed last.
    void SetUp() override {
        BattleObjectTest::SetUp();
        ResetFlow();
        TestFighter(0, 0);
        TestFighter(1, 1);
        MoveTableServices services;
        services.comboView = TestComboOf;
        MoveTable_SetServices(services);
    }
    // Puts default services back, so that later tests don't reach g_testCombos through the lookup
    // set here.
    void TearDown() override {
        ResetFlow();
        MoveTable_SetServices(MoveTableServices{});
        BattleObjectTest::TearDown();
    }
    // Returns the shared records to a neutral state in which a 1000 base hit deals 1000. It leaves
    // the fighters alone; those are reset by ResetAll and TestFighter.
    static void ResetFlow() {
        BtlFlowState_Reset();
        BtlModeInfo_Reset();
        g_BtlInfo = BtlInfo{};
        // Must follow the assignment above, which would overwrite it. At 100 percent a
        // knocked-down defender takes unchanged damage unless a case lowers the figure.
        g_BtlInfo.damageDown = 100;
        for (BtlComboView& combo : g_testCombos) combo = BtlComboView{};
        for (BtlSpGaugeRecord& gauge : g_BtlPlayerSpGauges) gauge = BtlSpGaugeRecord{};
        for (BtlTugRecord& tug : g_BtlTugSides) tug = BtlTugRecord{};
    }

    // References to the pool slots, not copies: what a case changes through them is what the
    // request's pointers see.
    PLAYER_DATA& attacker = g_BtlPlayerPool[0];
    PLAYER_DATA& defender = g_BtlPlayerPool[1];

    BtlDamageRequest Request(int32_t base = 1000) {
        BtlDamageRequest request;
        request.defender = &defender;
        request.attacker = &attacker;
        request.hitKind = 1;
        request.baseDamage = base;
        return request;
    }
    // The saved result matters only in the cases of a running convert break, so it defaults to 0.
    static void SetTug(int32_t side, int32_t breakState, int32_t breakTimer, int32_t judge, int32_t saved = 0) {
        BtlTugRecord& tug = g_BtlTugSides[side];
        tug.breakState = breakState;
        tug.breakTimer = breakTimer;
        tug.judgeResult = judge;
        tug.savedResult = saved;
    }
    // Each call replaces the fighter's whole record, so a second call for the same fighter would
    // drop what was set before. Make further changes through the returned reference. The broken
    // percent starts at 100, which adds nothing.
    static CharaStatusData& GiveStatus(PLAYER_DATA& fighter) {
        fighter.statusRecord = std::make_unique<CharaStatusData>();
        fighter.statusRecord->TUG.EnemyTUGBreak_AttackPlusVal = 100;
        return *fighter.statusRecord;
    }
};

// Each case sets up a hit from the default one; the expected figure is the
// formula worked out by hand.
struct DamageCase {
    const char* name;
    // Runs after the reset and may change the fixture, the global records or the request itself.
    std::function<void(DamageFormulaTest&, BtlDamageRequest&)> setUp;
    int32_t result;
};

TEST_F(DamageFormulaTest, DealsTheHandWorkedDamageOfEachCase) {
    // The inner lambda captures the level by value because it runs long after the outer call has
    // returned. Levels 0, 2 and 4 give 70, 100 and 180 percent.
    auto level = [](int32_t l) { return [l](DamageFormulaTest&, BtlDamageRequest&) { g_BtlModeInfo.ruleWords[kRuleDamageLevel] = l; }; };
    const DamageCase cases[] = {
        {"normal level", level(2), 1000},
        {"top level", level(4), 1800},
        {"lowest level", level(0), 700},
        {"level 7 counts as 4", level(7), 1800},
        {"level -1 counts as 0", level(-1), 700},
        {"no base damage never gets the minimum", [](auto&, auto& r) { r.baseDamage = 0; r.minimumPercent = 50; }, 0},
        {"a tiny hit deals at least 1", [](auto&, auto& r) { r.baseDamage = 1; g_BtlInfo.damageGround = 10; }, 1},
        {"guarded: an eighth", [](auto&, auto& r) { r.flags = kDamageGuarded; }, 125},
        {"guarded never gets the minimum", [](auto&, auto& r) { r.flags = kDamageGuarded; r.minimumPercent = 50; }, 125},
        {"guarded, attacker's chip modifier 200 %",
         [](auto& t, auto& r) {
             // The first word packs two figures: the top byte holds the own chip percentage 30,
             // the low part the modifier 200. Without the own-chip flag only the modifier counts:
             // 1000 / 8 = 125, times 200 % = 250.
             r.flags = kDamageGuarded;
             t.attacker.chipDamStatus = {int32_t((30u << 24) + 200), 0, 0, 10};
         },
         250},
        {"guarded, guard-damage percents 80 dealt and 50 taken",
         [](auto& t, auto& r) {
             // Both percents apply in turn to the eighth: 125 x 80 % = 100, then x 50 % = 50.
             r.flags = kDamageGuarded;
             t.GiveStatus(t.attacker).ScratchDamageVal_Atk = 80;
             t.GiveStatus(t.defender).ScratchDamageVal_Def = 50;
         },
         50},
        {"guarded with the attacker's own chip percentage 30",
         [](auto& t, auto& r) {
             // With the own-chip flag the top byte replaces both the eighth and the modifier: 1000
             // x 30 % = 300.
             r.flags = kDamageGuarded | kDamageOwnChip;
             t.attacker.chipDamStatus = {int32_t((30u << 24) + 200), 0, 0, 10};
         },
         300},
        {"own chip percentage after its time: nothing, then the least 1",
         [](auto& t, auto& r) {
             // The last number is the time left. At 0 the percentage no longer counts, the damage
             // falls to 0, and the lower limit lifts it to 1.
             r.flags = kDamageGuarded | kDamageOwnChip;
             t.attacker.chipDamStatus = {int32_t(30u << 24), 0, 0, 0};
         },
         1},
        {"minimum 50 % when scaling leaves 10",
         [](auto&, auto& r) { r.minimumPercent = 50; g_BtlInfo.damageGround = 1; }, 400},
        {"minimum percent scaled by both bytes of the attacker (50, 25, 12)",
         [](auto& t, auto& r) {
             // Each byte scales the percentage and drops the fraction: 50 x 50 / 100 = 25, then 25
             // x 50 / 100 = 12. The minimum is 1000 x 12 x 80 / 10000 = 96, which beats the 10
             // left by a ground scaling of 1 %.
             r.minimumPercent = 50;
             g_BtlInfo.damageGround = 1;
             t.attacker.hoseiMin = 50;
             t.attacker.hoseiBaseMin = 50;
         },
         96},
        {"attack percent 110", [](auto& t, auto&) { t.GiveStatus(t.attacker).AttackRate = 110; }, 1100},
        {"reduction 1000 takes 5 %", [](auto&, auto&) { g_BtlPlayerRecords[0].dmgReduce = 1000; }, 950},
        {"reduction 100 takes exactly 1", [](auto&, auto&) { g_BtlPlayerRecords[0].dmgReduce = 100; }, 999},
        {"full reduction takes 55 %", [](auto&, auto&) { g_BtlPlayerRecords[0].dmgReduce = 10000; }, 450},
        {"crouching defender", [](auto& t, auto&) { t.defender.asPosStatusFlag = {2, 0, 0, 5}; g_BtlInfo.damageCrouch = 90; }, 900},
        {"airborne defender", [](auto& t, auto&) { t.defender.asPosStatusFlag = {1, 0, 0, 5}; g_BtlInfo.damageAir = 70; }, 700},
        {"knocked-down defender",
         [](auto& t, auto&) { t.defender.damage.knockedDown = 1; g_BtlInfo.damageDown = 60; }, 600},
        {"defender owner's hit scaling 90 %",
         [](auto& t, auto&) { t.defender.damageOwner.hitScalingPercent = 90; }, 900},
        {"liberated attacker, liberation attack 130 %",
         [](auto& t, auto&) {
             t.GiveStatus(t.attacker).Liberate_AttackPlusVal = 130;
             // The percent counts only while the attacker's side has its gauge in state 1, so both
             // settings are needed.
             g_BtlPlayerSpGauges[0].state = 1;
         },
         1300},
        {"attacker side won the judge, surge 120 %",
         [](auto& t, auto&) {
             t.GiveStatus(t.attacker).TUG.JudgeWin_AttackPlusVal = 120;
             g_BtlTugSides[0].judgeResult = kTugJudgeSurge;
         },
         1200},
        {"even judge gives half the surge",
         [](auto& t, auto&) {
             // Half of the part above 100 is kept: 120 becomes 110, hence 1100.
             t.GiveStatus(t.attacker).TUG.JudgeWin_AttackPlusVal = 120;
             g_BtlTugSides[0].judgeResult = kTugJudgeEven;
         },
         1100},
        {"astral surge uses the alternate percent",
         [](auto& t, auto&) {
             // Both percents are set to different values, so that 1500 rather than 1200 shows
             // which one was read.
             CharaStatusData& status = t.GiveStatus(t.attacker);
             status.TUG.JudgeWin_AttackPlusVal = 120;
             status.TUG.JudgeAstralWin_AttackPlusVal = 150;
             t.attacker.astralSurgeMode = 1;
             g_BtlTugSides[0].judgeResult = kTugJudgeSurge;
         },
         1500},
        {"broken defender takes its broken percent 150",
         [](auto& t, auto&) {
             t.GiveStatus(t.attacker);
             // This percent is read from the defender's own record, and the break state from the
             // defender's side, 1. The attacker's record stays neutral.
             t.GiveStatus(t.defender).TUG.EnemyTUGBreak_AttackPlusVal = 150;
             g_BtlTugSides[1].breakState = kTugBroken;
         },
         1500},
        {"attacker in a spent convert break keeps only the broken percent",
         [](auto& t, auto&) {
             t.GiveStatus(t.attacker).TUG.JudgeWin_AttackPlusVal = 120;
             t.GiveStatus(t.defender).TUG.EnemyTUGBreak_AttackPlusVal = 150;
             g_BtlTugSides[1].breakState = kTugBroken;
             // With the timer at 0 the surge of 120 % is dropped although the judge result still
             // says surge; only the defender's 150 % is left.
             t.SetTug(0, kTugConvertBreak, 0, kTugJudgeSurge);
         },
         1500},
        {"attacker in a running convert break surges by its saved result",
         [](auto& t, auto&) {
             t.GiveStatus(t.attacker).TUG.JudgeWin_AttackPlusVal = 120;
             // While the timer runs, the saved result replaces the current one: the judge says
             // lost, yet the saved surge gives 120 %.
             t.SetTug(0, kTugConvertBreak, 5, kTugJudgeLost, kTugJudgeSurge);
         },
         1200},
        {"attacker side broken: no TUG bonus at all",
         [](auto& t, auto&) {
             t.GiveStatus(t.attacker).TUG.JudgeWin_AttackPlusVal = 120;
             t.GiveStatus(t.defender).TUG.EnemyTUGBreak_AttackPlusVal = 150;
             g_BtlTugSides[1].breakState = kTugBroken;
             // The attacker's own broken state cancels the surge and also the 150 % for hitting a
             // broken defender.
             t.SetTug(0, kTugBroken, 0, kTugJudgeSurge);
         },
         1000},
        {"no attacker", [](auto&, auto& r) { r.attacker = nullptr; }, 1000},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Cases write to globals and fighters, so each one starts from a full reset. The fighters
        // are created again afterwards, before the request is built and the case's setup changes
        // it.
        ResetAll();
        ResetFlow();
        TestFighter(0, 0);
        TestFighter(1, 1);
        BtlDamageRequest request = Request();
        c.setUp(*this, request);
        EXPECT_EQ(BtlDamage_Calc(request), c.result);
        // The figure is delivered twice, as return value and in the request, and the two must
        // agree.
        EXPECT_EQ(request.result, c.result);
    }
}

TEST_F(DamageFormulaTest, SurvivalRaisesOnlyTheCpuSidesHitsFromTheTenthWin) {
    g_BtlModeInfo.playKind = kPlayKindSingle;
    g_BtlModeInfo.subMode = kSubModeSurvival;
    g_BtlModeInfo.side = 0;
    g_BtlPlayerRecords[0].survivalWins = 12;
    g_BtlPlayerRecords[0].survivalKind = 1;
    BtlDamageRequest cpuHit = Request();
    // The player is side 0, so swapping the two makes side 1, the CPU, the attacker.
    std::swap(cpuHit.attacker, cpuHit.defender);
    EXPECT_EQ(BtlDamage_Calc(cpuHit), 1060);  // (12 - 9) x 20 per mille
    BtlDamageRequest playerHit = Request();
    EXPECT_EQ(BtlDamage_Calc(playerHit), 1000);
    g_BtlPlayerRecords[0].survivalWins = 9;
    // Nine wins give (9 - 9) x 20 = 0 per mille. The same request is used again, so its base
    // damage must have survived the first call.
    EXPECT_EQ(BtlDamage_Calc(cpuHit), 1000);
}

TEST_F(DamageFormulaTest, ReportsTheFiguresOfOneHit) {
    g_BtlModeInfo.ruleWords[kRuleDamageLevel] = 4;
    GiveStatus(attacker).AttackRate = 50;
    GiveStatus(defender);
    g_BtlPlayerSpGauges[0].state = 1;
    // Written through the existing record; another GiveStatus would discard the attack percent of
    // 50.
    attacker.statusRecord->Liberate_AttackPlusVal = 120;
    BtlDamageRequest request = Request();
    request.minimumPercent = 10;
    request.extra = 77;  // cleared by the formula
    // Level 4 makes 1000 into 1800, the attack percent halves it to 900, and the liberation's 120
    // % adds 180 as a bonus.
    EXPECT_EQ(BtlDamage_Calc(request), 1080);
    EXPECT_EQ(request.attackDamage, 900);
    EXPECT_EQ(request.resultBeforeBonuses, 900);
    EXPECT_EQ(request.bonusTotal, 180);
    EXPECT_EQ(request.extra, 0);
    // Taken from the 1800 before the attack percent, not from the 900 after it.
    EXPECT_EQ(request.minimum, 144);  // 1800 x 10 x 80 / 10000
    // Stays 0 because the damage lies above the minimum and no floor was applied.
    EXPECT_EQ(request.flooredMinimum, 0);
}

TEST_F(DamageFormulaTest, HitScalingCarriesFromHitToHitOnTheDefendersOwner) {
    defender.damage.hitScaling = {1, 0, 0, 30};  // 1 stands for 90 %
    BtlDamageRequest first = Request();
    // The first hit lands in full and only stores the 90 % for the next one. The second then deals
    // 900 and multiplies the stored percent again: 90 x 90 / 100 = 81.
    EXPECT_EQ(BtlDamage_Calc(first), 1000);
    EXPECT_EQ(defender.damageOwner.hitScalingPercent, 90);
    BtlDamageRequest second = Request();
    EXPECT_EQ(BtlDamage_Calc(second), 900);
    EXPECT_EQ(defender.damageOwner.hitScalingPercent, 81);
    // A following hit that would fall below the minimum is floored to it.
    defender.damageOwner.hitScalingPercent = 1;
    BtlDamageRequest third = Request();
    third.minimumPercent = 50;
    // A scaling of 1 % would leave 10, but the minimum is 1000 x 50 x 80 / 10000 = 400.
    EXPECT_EQ(BtlDamage_Calc(third), 400);
    EXPECT_EQ(third.flooredMinimum, 400);
    // A fighter whose owner flag byte is set takes no scaling and drops it.
    defender.playerFlags = kPlayerFlag_TagPartner;
    BtlDamageRequest partner = Request();
    EXPECT_EQ(BtlDamage_Calc(partner), 1000);
    EXPECT_EQ(defender.damageOwner.hitScalingPercent, 0);
}

TEST_F(DamageFormulaTest, ComboProrationScalesTheAttackerSidesCombo) {
    BtlComboView& combo = g_testCombos[0];
    combo.active = 1;
    BtlDamageRequest first = Request();
    first.proration = 80;
    // Unlike hit scaling, proration already counts for the hit that brings it. The rate then
    // multiplies up: 80 x 80 / 100 = 64, so the second hit deals 640.
    EXPECT_EQ(BtlDamage_Calc(first), 800);
    EXPECT_EQ(combo.rate, 80);
    EXPECT_EQ(combo.lastProduct, 80);
    BtlDamageRequest second = Request();
    second.proration = 80;
    EXPECT_EQ(BtlDamage_Calc(second), 640);
    EXPECT_EQ(combo.rate, 64);
    // An inactive combo still records the proration but scales nothing.
    combo = BtlComboView{};
    BtlDamageRequest loose = Request();
    loose.proration = 50;
    EXPECT_EQ(BtlDamage_Calc(loose), 1000);
    EXPECT_EQ(combo.rate, 50);
}

TEST_F(DamageFormulaTest, LatchesTheDefendersHoldCounters) {
    struct Case {
        int32_t first, second, kind, value;
    } const cases[] = {{12, 4, 1, 12}, {0, 4, 0, 4}, {0, 0, -1, 0}};
    for (const Case& c : cases) {
        // A fresh state clears the latch of the previous case, so the values checked come from
        // this hit.
        defender.damageOwner = OwnerDamageState{};
        defender.damageOwner.holdCounters[0] = c.first;
        defender.damageOwner.holdCounters[1] = c.second;
        BtlDamageRequest request = Request();
        BtlDamage_Calc(request);
        // The first counter wins when it is not 0 and gives kind 1; otherwise the second gives
        // kind 0. With both at 0 the kind is -1, yet the latch is still marked as taken.
        EXPECT_EQ(defender.damageOwner.latchKind, c.kind);
        EXPECT_EQ(defender.damageOwner.latchValue, c.value);
        EXPECT_EQ(defender.damageOwner.latched, 1);
    }
}

TEST_F(DamageFormulaTest, HugeFiguresHoldAtTheLargestDamage) {
    g_BtlModeInfo.ruleWords[kRuleDamageLevel] = 4;
    GiveStatus(attacker).AttackRate = 1000;
    // At level 4 this base alone gives 3,600,000,000, beyond the 32-bit limit of 2147483647,
    // before the 1000 % attack percent is applied. The result must hold at that limit instead of
    // wrapping to a wrong or negative figure.
    BtlDamageRequest request = Request(2000000000);
    request.minimumPercent = 1000;
    EXPECT_EQ(BtlDamage_Calc(request), 2147483647);
}

}  // namespace

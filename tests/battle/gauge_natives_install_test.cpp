// The gauge natives with the battle's own table installed: script calls
// reach the SP gauge record of the fighter's pool slot, and script damage
// from an attacker runs through the damage formula.
#include "battle/impact/gauge_natives_install.h"

#include <gtest/gtest.h>

#include <string>

#include "battle/impact/impact_install.h"
#include "battle/loop/round_state.h"
#include "battle/records/battle_info.h"
#include "battle/records/battle_rule.h"
#include "battle/records/mode_info.h"
#include "battle/records/sp_gauge.h"
#include "chara/effect_natives_fixture.h"
#include "chara/natives/effect_family.h"
#include "chara/natives/gauge_natives.h"
#include "chara/state/battle_flow_state.h"

namespace {

// Runs script calls through the effect natives while the battle's own gauge services are
// installed, then checks the global gauge records or the fighter's life. The fixture gives each
// test a fighter in pool slot 0 and an effect object owned by it, so one native can be called from
// either kind of object. The gauge records, the round state and the service tables are globals
// that outlive a test, so setup starts them afresh and tests put back what they change. Calls made
// as the effect still land on the owner's record, g_BtlPlayerSpGauges[0].
class GaugeNativesInstallTest : public EffectNativesTest {
protected:
    void SetUp() override {
        EffectNativesTest::SetUp();
        // The records are shared by the whole program, so each is initialised here; otherwise a
        // test would start from the amounts an earlier one left.
        for (BtlSpGaugeRecord& g : g_BtlPlayerSpGauges) BtlPcGauge_Init(g);
        BtlGaugeNatives_SetServices({});
        BtlGaugeNatives_InstallServices();
        me = &TestFighter(0, 0);
        effect = &TestEffect(0, *me);
    }
    void TearDown() override {
        // Emptying the table keeps the battle's gauge services from staying installed for later
        // tests in the same program.
        BtlGaugeNatives_SetServices({});
        EffectNativesTest::TearDown();
    }

    PLAYER_DATA* me = nullptr;
    PL_EFFECT* effect = nullptr;
};

TEST_F(GaugeNativesInstallTest, NativesReachTheFightersSpGaugeRecord) {
    BtlSpGaugeRecord& g = g_BtlPlayerSpGauges[0];
    struct Case {
        bool asEffect;
        const char* call;
        int32_t amount, pending;  // the record before the call
        int32_t result;
        int32_t BtlSpGaugeRecord::*word;  // the record word the call leaves
        int32_t wordAfter;
    };
    // With mode = -2 the pending amount is spent from the gauge: 2000 - 600 gives 1400, and
    // pending ends at 0. The two Liberate_OK rows for the fighter sit on either side of the
    // threshold, 5000 being enough and 4999 not.
    const Case cases[] = {
        {true, "SetSpGauge({ value = 500, correct = 0 })", 2000, 0, 2500, &BtlSpGaugeRecord::amount, 2500},
        {true, "SetSpGauge({ value = -700 })", 2000, 0, 1300, &BtlSpGaugeRecord::amount, 1300},
        {true, "SetSpGauge({ mode = -2 })", 2000, 600, 1400, &BtlSpGaugeRecord::pending, 0},
        {true, "SpGauge_SetLimit({ time = 40 })", 0, 0, 1, &BtlSpGaugeRecord::timerA, 40},
        {true, "SpGauge_SetZeroTime({ time = 25 })", 0, 0, 1, &BtlSpGaugeRecord::timerB, 25},
        {false, "Liberate_OK()", 5000, 0, 1, &BtlSpGaugeRecord::state, 0},
        {false, "Liberate_OK()", 4999, 0, 0, &BtlSpGaugeRecord::state, 0},
        // An effect object has no gauge of its own.
        {true, "Liberate_OK()", 10000, 0, 0, &BtlSpGaugeRecord::state, 0},
    };
    for (const Case& c : cases) {
        // Resetting between rows keeps timers and state set by one call from reaching the next;
        // amount and pending must be written after it.
        BtlPcGauge_ResetRound(g);
        g.amount = c.amount;
        g.pending = c.pending;
        CHARA_DATA& caller = c.asEffect ? static_cast<CHARA_DATA&>(*effect) : *me;
        EXPECT_EQ(RunAs(caller, std::string("result <- ::BMvEff.") + c.call + ";"), c.result) << c.call;
        EXPECT_EQ(g.*c.word, c.wordAfter) << c.call;
    }
}

// The scripts' knock-out words are the round's finish: once a round is
// decided a gauge change also drops the pending amount.
TEST_F(GaugeNativesInstallTest, TheKnockOutWordsAreTheRoundsFinish) {
    // BtlImpact_InstallServices changes what the knock-out natives read, so the previous services
    // are kept here and put back at the end of the test.
    const EffectFamilyServices kept = EffectFamily_Services();
    BtlImpact_InstallServices();
    BtlSpGaugeRecord& g = g_BtlPlayerSpGauges[0];
    struct Case {
        int32_t finishState, fadeFrame, skip;
        int32_t pendingAfter;
    };
    // The three pending words start at 600 in each row and survive only while the finish state is
    // still fighting. The fade frame and skip values differ between rows so that each getter is
    // seen to read its own word.
    const Case cases[] = {
        {kFinishFighting, 0, 0, 600},
        {kFinishRoundEnd, 0, 1, 0},
        {kFinishFadeOut, 12, 0, 0},
    };
    auto call = [&](const char* native) { return RunAs(*me, std::string("result <- ::BMvEff.") + native + ";"); };
    for (const Case& c : cases) {
        g_BtlRoundState = BtlRoundState{};
        g_BtlRoundState.finishState = c.finishState;
        g_BtlRoundState.fadeFrame = c.fadeFrame;
        g_BtlRoundState.skipRequested = c.skip;
        EXPECT_EQ(call("GetKOMode()"), c.finishState);
        EXPECT_EQ(call("GetKOFadeOutTime()"), c.fadeFrame);
        EXPECT_EQ(call("IsKOSkip()"), c.skip);
        BtlPcGauge_ResetRound(g);
        g.amount = 2000;
        g.pending = 600;
        call("SetSpGauge({ value = 500, correct = 0 })");
        EXPECT_EQ(g.pending, c.pendingAfter) << "finish state " << c.finishState;
    }
    g_BtlRoundState = BtlRoundState{};
    EffectFamily_SetServices(kept);
}

TEST_F(GaugeNativesInstallTest, LiberationRunsOnTheRecord) {
    BtlSpGaugeRecord& g = g_BtlPlayerSpGauges[0];
    // A full gauge matters here: the record's state becomes 1, while Liberate_Get reports 2 for a
    // liberation started from the maximum.
    g.amount = g.maximum;
    auto call = [&](const char* native) { return RunAs(*me, std::string("result <- ::BMvEff.") + native + ";"); };
    call("Liberate_Set()");
    EXPECT_EQ(g.state, 1);
    EXPECT_EQ(call("Liberate_Get()"), 2);  // started from a full gauge
    call("Liberate_SetType(3)");
    EXPECT_EQ(call("Liberate_GetType()"), 3);
    call("Liberate_SetMinusValue(40)");
    EXPECT_EQ(g.drainPercent, 40);
    call("Liberate_End()");
    EXPECT_EQ(call("Liberate_Get()"), 0);
}

TEST_F(GaugeNativesInstallTest, ScriptDamageFromAnAttackerTakesTheBattleRule) {
    BtlFlowState_Reset();
    BtlModeInfo_Reset();
    g_BtlInfo = BtlInfo{};
    g_BtlInfo.damageDown = 100;
    // The attacker's 300 damage is raised to 300 * 180 / 100 = 540, which leaves 1000 - 540 = 460
    // life.
    g_BtlModeInfo.ruleWords[kRuleDamageLevel] = 4;  // 180 percent
    PLAYER_DATA& enemy = TestFighter(1, 1);
    me->hp = me->hpMax = 1000;
    // The enemy's own script call stores its character handle in the global slot enemy, so this
    // has to run before the effect's call, which passes ::enemy as the attacker.
    RunAs(enemy, "enemy <- ::BMvCore.GetMyCharaData();");
    RunAs(*effect, "result <- ::BMvEff.SetHpGauge({ value = -300, attacker = ::enemy });");
    EXPECT_EQ(me->hp, 460);
    BtlFlowState_Reset();
    BtlModeInfo_Reset();
    g_BtlInfo = BtlInfo{};
}

}  // namespace

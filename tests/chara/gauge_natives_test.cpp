// The life, special gauge, liberation, TUG, guard, skill-count and training
// natives, with the HUD's records in the test: the battle's SP gauge records
// of sides 0 and 1 stand behind the gauge entries, as the HUD will put them.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "battle/records/sp_gauge.h"
#include "chara/natives/gauge_natives.h"
#include "effect_natives_fixture.h"

namespace {

// The service functions below have no state of their own and work on these globals, so a test sets
// up a case by writing a record and sees the native's effect by reading it back. SetUp resets
// them, because they outlive a single test.
BtlSpGaugeRecord g_sp[2];
BtlTugView g_tug[2];
BtlTugTimeShift g_shift;
BtlTrainingFacts g_training;
std::array<int32_t, 17> g_skillCounts;
int64_t g_score[2];
int32_t g_noDamage = 0;
int32_t g_trainingPushes = 0;

// The mask keeps the index at 0 or 1 whatever the side holds.
BtlSpGaugeRecord& Sp(const CHARA_DATA& fighter) { return g_sp[fighter.side & 1]; }

BtlGaugeNativeServices TestGauges() {
    BtlGaugeNativeServices s;
    s.spGauge = [](const CHARA_DATA& f) {
        const BtlSpGaugeRecord& g = Sp(f);
        // The facts are a copy in the field order of BtlSpGaugeFacts. A native that works from
        // them changes nothing in the record; changes come in through the services below.
        return BtlSpGaugeFacts{g.amount, g.maximum, g.timerA, g.state, g.fullLiberation, g.liberationType};
    };
    s.changeSp = [](CHARA_DATA& f, int32_t amount, int32_t direction, bool rated) {
        return BtlPcGauge_ChangeSp(Sp(f), amount, direction, rated);
    };
    s.dropSpPending = [](CHARA_DATA& f) { Sp(f).pending = 0; };
    s.setSpTimer = [](CHARA_DATA& f, BtlSpGaugeTimer timer, int32_t frames) {
        (timer == kSpTimerLimit ? Sp(f).timerA : Sp(f).timerB) = frames;
    };
    s.liberateStart = [](CHARA_DATA& f) { BtlPcGauge_LiberateStart(Sp(f)); };
    s.liberateEnd = [](CHARA_DATA& f) { BtlPcGauge_LiberateEnd(Sp(f)); };
    s.liberateDrain = [](CHARA_DATA& f, int32_t value, int32_t mode) { BtlPcGauge_LiberateCalc(Sp(f), value, mode); };
    s.setLiberateType = [](CHARA_DATA& f, int32_t type) { Sp(f).liberationType = type; };
    s.calcDamage = [](CHARA_DATA&, CHARA_DATA&, int32_t base, int32_t minimum) { return std::max(base / 2, minimum); };
    // Unlike Sp, this uses the side as the index unmasked, so it must be 0 or 1.
    s.tugRecord = [](int32_t side) { return &g_tug[side]; };
    s.timeShift = []() { return &g_shift; };
    // The side is dropped, so both sides count into the same array; the counter must be 0 to 16.
    s.countSkill = [](int32_t, int32_t counter) { ++g_skillCounts[size_t(counter)]; };
    s.score = [](int32_t side) { return &g_score[side]; };
    s.training = []() { return g_training; };
    s.pushTrainingGauge = [](int32_t) { ++g_trainingPushes; };
    return s;
}

// Runs natives as an effect of the side 0 fighter against the records above. The base SetUp has to
// come first, since the fighter, the effect and the script calls rest on it.
class GaugeNativesTest : public EffectNativesTest {
protected:
    void SetUp() override {
        EffectNativesTest::SetUp();
        for (BtlSpGaugeRecord& g : g_sp) {
            g = BtlSpGaugeRecord{};
            // Init runs on a blank record, so nothing carries over from the last test. Tests that
            // depend on the maximum set their own afterwards.
            BtlPcGauge_Init(g);
        }
        for (BtlTugView& tug : g_tug) tug = BtlTugView{};
        g_shift = {};
        g_training = {};
        g_skillCounts = {};
        g_score[0] = g_score[1] = 0;
        g_noDamage = g_trainingPushes = 0;
        BtlGaugeNatives_SetServices(TestGauges());
        EffectFamilyServices family;
        family.noDamageFlag = []() { return g_noDamage; };
        EffectFamily_SetServices(family);
        me = &TestFighter(0, 0);
        effect = &TestEffect(0, *me);
    }
    void TearDown() override {
        // Empty services replace the test's before the base fixture is torn down, so later tests
        // do not reach these records.
        BtlGaugeNatives_SetServices({});
        EffectNativesTest::TearDown();
    }
    // Runs a native call as the fighter's effect object and answers its result.
    int32_t Call(const std::string& call) { return RunAs(*effect, "result <- ::BMvEff." + call + ";"); }

    PLAYER_DATA* me = nullptr;
    PL_EFFECT* effect = nullptr;
};

TEST_F(GaugeNativesTest, TheSpecialGaugeChangesByModeLimitAndRate) {
    BtlSpGaugeRecord& g = g_sp[0];
    g.maximum = 30000;
    // With 50 percent a gain of 500 becomes 250, so 2000 goes to 2250, while the loss of 500 is
    // taken whole and gives 1500.
    g.gainPercent = 50;
    struct Case {
        const char* args;
        int32_t before, pending, limitTime;
        int32_t after;
    };
    const Case cases[] = {
        {"mode = 0, value = -500", 2000, 0, 0, 1500},
        {"mode = 0, value = 500", 2000, 0, 0, 2250},                // rated by the gauge's 50 percent
        {"mode = 0, value = 500, correct = 0", 2000, 0, 0, 2500},  // not rated
        {"mode = 0, value = 1000, limitval = 50, correct = 0", 2000, 0, 30, 2500},
        {"mode = 0, value = 1000, limitval = 50, correct = 0", 2000, 0, 0, 3000},
        {"mode = -2", 2000, 700, 0, 1300},  // the pending cost is settled
        {"mode = -1", 12000, 0, 0, 0},      // the whole gauge is spent
        {"mode = 3", 2000, 0, 0, 2000},     // other modes change by 0
        {"mode = 0", 2000, 0, 0, 2000},     // no value: no change
    };
    for (const Case& c : cases) {
        g.amount = c.before;
        g.pending = c.pending;
        // The limit time decides whether limitval counts: with 30 left, a gain of 1000 is cut to
        // 50 percent and 2000 becomes 2500; with 0 left the whole 1000 arrives and gives 3000.
        g.timerA = c.limitTime;
        EXPECT_EQ(Call(std::string("SetSpGauge({ ") + c.args + " })"), c.after) << c.args;
        EXPECT_EQ(g.amount, c.after) << c.args;
    }
    EXPECT_EQ(g_trainingPushes, 0);
    g_training.active = 1;
    Call("SetSpGauge({ value = 10 })");
    EXPECT_EQ(g_trainingPushes, 1);  // a change on the training player's side is recorded
    g_noDamage = 1;
    EXPECT_EQ(Call("SetSpGauge({ value = 10 })"), -1);
    // The no-damage flag is still set here: it turned the gauge change away with -1, but setting
    // the limit timer goes through.
    EXPECT_EQ(Call("SpGauge_SetLimit({ time = 40 })"), 1);
    EXPECT_EQ(g.timerA, 40);
}

TEST_F(GaugeNativesTest, LifeChangesByValueTypeWithoutClamping) {
    PLAYER_DATA& enemy = TestFighter(1, 1);
    struct Case {
        const char* args;
        int32_t hp, level, result;
    };
    const Case cases[] = {
        {"{}", 1000, 900, 1000},  // no value: the life
        {"{ valuetype = 2 }", 1000, 900, 1000},
        {"{ value = -100 }", 900, 900, 900},  // the level follows a loss
        {"{ value = 300 }", 1300, 900, 1300},
        {"{ value = -100, valuetype = 1 }", 900, 900, 900},
        {"{ value = 50, valuetype = 2 }", 1000, 950, 950},
        {"{ value = -2000, valuetype = 3 }", -1000, -1100, -1000},
    };
    for (const Case& c : cases) {
        me->hp = 1000;
        // The level starts below the life so that the answer shows which of the two was returned.
        // Value type 2 moves the level alone and answers 950; type 3 moves both by -2000, to -1000
        // and -1100, and answers the life.
        me->hpMax = 900;
        EXPECT_EQ(Call(std::string("SetHpGauge(") + c.args + ")"), c.result) << c.args;
        EXPECT_EQ(me->hp, c.hp) << c.args;
        EXPECT_EQ(me->hpMax, c.level) << c.args;
    }
    // An argument that is not a table is answered with -1.
    EXPECT_EQ(Call("SetHpGauge(5)"), -1);
    // An attacker's hit goes through the damage formula (here: half, at
    // least the minimum).
    me->hp = 1000;
    // The enemy's data goes into a root slot because the next call runs as the effect and can
    // reach it only by name.
    RunAs(enemy, "enemy <- ::BMvCore.GetMyCharaData();");
    Call("SetHpGauge({ value = -300, value_min = 10, attacker = ::enemy })");
    // Half of 300 is 150, above the minimum of 10, so 1000 drops to 850.
    EXPECT_EQ(me->hp, 850);
    // The no-damage flag blocks changes unless the script skips the check.
    g_noDamage = 1;
    Call("SetHpGauge({ value = -300 })");
    EXPECT_EQ(me->hp, 850);
    Call("SetHpGauge({ value = -300, nokocheck = 1 })");
    // No attacker is named, so the formula is left out and the full 300 comes off 850.
    EXPECT_EQ(me->hp, 550);
}

TEST_F(GaugeNativesTest, LiberationStartsFromHalfAGaugeAndDrains) {
    BtlSpGaugeRecord& g = g_sp[0];
    g.maximum = 10000;
    // Half of the maximum of 10000 is the threshold: 4999 is refused and 5000 accepted.
    const std::pair<int32_t, int32_t> ok[] = {{4999, 0}, {5000, 1}, {10000, 1}, {0, 0}};
    for (auto [amount, answer] : ok) {
        g.amount = amount;
        EXPECT_EQ(Call("Liberate_OK()"), answer) << amount;
    }
    g.amount = 6000;
    EXPECT_EQ(Call("Liberate_Get()"), 0);
    // The type is stored before the start and survives it: the query answers 0 now and 2 once
    // liberation runs.
    Call("Liberate_SetType(2)");
    EXPECT_EQ(Call("Liberate_GetType()"), 0);  // only while it runs
    Call("Liberate_Set()");
    EXPECT_EQ(g.state, 1);
    EXPECT_EQ(Call("Liberate_OK()"), 0);
    EXPECT_EQ(Call("Liberate_Get()"), 1);
    EXPECT_EQ(Call("Liberate_GetType()"), 2);
    EXPECT_EQ(g.liberationRemaining, 6000);
    EXPECT_EQ(Call("Liberate_Calc({ value = 50, mode = 1 })"), 1);
    // Half of the remaining 6000 would have left 3000; mode 1 takes 5000.
    EXPECT_EQ(g.liberationRemaining, 1000);  // half of the 10000 it started from
    Call("Liberate_End()");
    EXPECT_EQ(Call("Liberate_Get()"), 0);
    g.amount = 10000;
    Call("Liberate_Set()");
    EXPECT_EQ(Call("Liberate_Get()"), 2);  // from a full gauge
}

TEST_F(GaugeNativesTest, TheTugGaugeStocksBreaksAndTimeShift) {
    BtlTugView& tug = g_tug[0];
    tug.stock = 2;
    EXPECT_EQ(Call("TUG_CheckStock({ val = 3 })"), 0);
    EXPECT_EQ(Call("TUG_CheckStock({ val = 2 })"), 1);
    tug.stockExtra = 1;
    // Negative values ask for a number instead of a yes or no: -2 answers stock and extra
    // together, 2 + 1, and -1 the stock alone.
    EXPECT_EQ(Call("TUG_CheckStock({ val = -2 })"), 3);
    EXPECT_EQ(Call("TUG_CheckStock({ val = -1 })"), 2);
    // Using 5 when 3 are there empties both counts and leaves neither below 0.
    Call("TUG_UseStock({ val = 5 })");
    EXPECT_EQ(tug.stock, 0);
    EXPECT_EQ(tug.stockExtra, 0);

    // A convert break of the other side's record; it cannot be cleared.
    tug.judge = 3;
    g_tug[1].judge = 1;
    EXPECT_EQ(Call("TUG_SetConvertBreak({ target = 1, time = 40 })"), 0);
    EXPECT_EQ(g_tug[1].breakState, 10);
    // The target's judge of 1 is saved before the break overwrites it with 2. The convert count
    // rises on the calling fighter, not on the target.
    EXPECT_EQ(g_tug[1].savedJudge, 1);
    EXPECT_EQ(g_tug[1].judge, 2);
    EXPECT_EQ(me->convertCount, 1);
    EXPECT_EQ(Call("TUG_GetBreak(1)"), 100);
    EXPECT_EQ(Call("TUG_ClearBreak(1)"), 0);
    EXPECT_EQ(g_tug[1].breakState, 10);
    EXPECT_EQ(Call("TUG_GetJudgeResult()"), 1);
    // A running break is shortened and cleared.
    tug.breakState = 5;
    tug.breakTimeLeft = tug.breakTimeTotal = 60;
    tug.breakImpact = 1;
    EXPECT_EQ(Call("TUG_IsBreakImpact(0)"), 1);
    Call("TUG_CorrectBreakTime(0, 25)");
    // 25 is a percentage: a quarter of 60 is 15, which leaves 45. The 200 percent that follows
    // would go below zero and stops at 0.
    EXPECT_EQ(tug.breakTimeLeft, 45);
    Call("TUG_CorrectBreakTime(0, 200)");
    EXPECT_EQ(tug.breakTimeLeft, 0);
    EXPECT_EQ(Call("TUG_ClearBreak(0)"), 1);
    EXPECT_EQ(tug.breakState, 0);

    g_shift = {100, 1000, 0};
    EXPECT_EQ(Call("TUG_TS_SetPlusValue({ val = -1 })"), 100);  // 0 answers 100
    EXPECT_EQ(Call("TUG_TS_SetPlusValue({ val = 70 })"), 70);
    // A value of -1 only asks, so the 70 stored before is still there.
    EXPECT_EQ(Call("TUG_TS_SetPlusValue({ val = -1 })"), 70);
    Call("TUG_TS_AddValue({ val = 2500 })");
    EXPECT_EQ(g_shift.value, 350);
    // The 1000 less the shifted 350.
    EXPECT_EQ(Call("TUG_GetTime(1)"), 650);
}

TEST_F(GaugeNativesTest, CountersScoresAndTrainingQueries) {
    // Kind 9 is answered with 1 although no counter moves.
    EXPECT_EQ(Call("AddSkillCount(9)"), 1);
    EXPECT_EQ(g_skillCounts, (std::array<int32_t, 17>{}));
    Call("AddSkillCount(1)");
    Call("AddSkillCount(8)");
    EXPECT_EQ(g_skillCounts[5], 1);
    EXPECT_EQ(g_skillCounts[15], 1);
    // Two calls raised three counters, so one kind counts in more than one slot.
    EXPECT_EQ(g_skillCounts[11], 1);
    Call("Score_Add(-50)");
    EXPECT_EQ(g_score[0], 0);
    Call("Score_Add(1999999999)");
    // The score is held between 0 and 999999999, so the larger sum is cut to that top.
    EXPECT_EQ(g_score[0], 999999999);

    g_training.gauges[3] = 77;
    g_training.gauges[19] = 5;
    EXPECT_EQ(Call("TM_GetCharaGauge(3)"), 0);  // not a training battle
    g_training.active = 1;
    // Indexes 0 to 19 are readable; 19 is the last, and those outside answer 0.
    const std::pair<int32_t, int32_t> gauges[] = {{3, 77}, {19, 5}, {20, 0}, {-1, 0}, {1000, 0}};
    for (auto [index, answer] : gauges) EXPECT_EQ(Call("TM_GetCharaGauge(" + std::to_string(index) + ")"), answer);
    // A row holds the surge mode, then the answers with the training player on side 0 and on side
    // 1. The caller stays on side 0, so modes 3 and 4 swap which answer carries the extra 100.
    const std::array<int32_t, 3> surge[] = {{3, 101, 1}, {4, 2, 102}, {5, 110, 110}, {6, 0, 0}};
    for (const auto& s : surge) {
        g_training.surgeMode = s[0];
        g_training.playerSide = 0;
        EXPECT_EQ(Call("TM_IsNormalSurgeTUGMode()"), s[1]) << s[0];
        g_training.playerSide = 1;
        EXPECT_EQ(Call("TM_IsNormalSurgeTUGMode()"), s[2]) << s[0];
    }

    me->startCorrect[1] = 5;
    Call("ChangeStartCorrectTiming()");
    EXPECT_EQ(me->startCorrect[1], -1);
    me->startCorrect[1] = -2;
    Call("ChangeStartCorrectTiming()");
    Call("ChangeStartCorrectTimingPlus()");
    // One call turned 5 into -1; from -2 the two calls together end one lower, at -3.
    EXPECT_EQ(me->startCorrect[1], -3);
    me->guardSpSuccess = 4;
    // Clearing answers the old count of 4, and the next query finds 0.
    EXPECT_EQ(Call("ClearGuardSP_Success()"), 4);
    EXPECT_EQ(Call("GuardSP_Success()"), 0);
}

TEST_F(GaugeNativesTest, ComboAndBoundLimitsKeepTheLowerLimit) {
    Call("SpGauge_SetLimitCombo({ val = 80, time = -5 })");
    EXPECT_EQ(me->gauge.comboLimit, 80);
    EXPECT_EQ(me->gauge.comboLimitTime, 0);
    Call("SpGauge_SetLimitCombo({ val = 90, time = 30 })");
    EXPECT_EQ(me->gauge.comboLimit, 80);
    // The limit of 90 is refused because 80 is lower, yet its time is still taken over. Negative
    // times and limits are stored as 0.
    EXPECT_EQ(me->gauge.comboLimitTime, 30);
    Call("SpGauge_SetLimitBound({ val = -4, time = 9 })");
    EXPECT_EQ(me->gauge.boundLimit, 0);
    EXPECT_EQ(me->gauge.boundLimitTime, 9);
}

}  // namespace

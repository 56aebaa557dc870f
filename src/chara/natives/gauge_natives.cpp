// The natives of "BMvEff" that read and change a fighter's resources: life,
// the special gauge and its liberation, the side's TUG gauge, guard and skill
// counters, the score and the training settings. Most act on the active
// fighter of the current object's side, so that an effect object changes its
// fighter's gauges.
#include "chara/natives/gauge_natives.h"

#include <algorithm>
#include <iterator>

#include "chara/natives/effect_family.h"
#include "chara/natives/effect_native_args.h"
#include "chara/natives/script_current.h"
#include "chara/objects/object_pools.h"
#include "chara/state/battle_flow_state.h"
#include "chara/state/side_queries.h"
#include "script/slot_readers.h"
#include "shell/hook_call.h"
#include "sqbind/sqbind.h"

namespace {

// The one table the natives here reach the HUD, the rules and the training tools through. It
// starts with every entry null: Hook_Call then does nothing and Hook_Ask gives its second
// argument, so each query below names its own fallback.
BtlGaugeNativeServices g_gaugeNativeServices;

const BtlGaugeNativeServices& Gauges() { return g_gaugeNativeServices; }

enum HpValueType : int32_t {
    kHpBoth = 0,    // life, and the life level follows a loss
    kHpLife = 1,    // life alone
    kHpLevel = 2,   // the life level alone
    kHpAdd = 3,     // both by the same amount
};

constexpr int32_t kSpModeNormal = 0;
// Both stand for amounts as well as modes: SetSpGauge hands them to changeSp unchanged as the
// amount, so a real amount must never be negative there.
constexpr int32_t kSpUseAll = -1;
constexpr int32_t kSpUseBuffer = -2;

// Every other nonzero state is a running break, the kind IsRunningBreak accepts.
constexpr int32_t kBreakNone = 0;
constexpr int32_t kBreakSurge = 2;
constexpr int32_t kBreakConvert = 10;

// The counters each skill kind raises.
constexpr int32_t kNoCounter = -1;
// The row index is the skill kind and a row holds up to two counters. The order is not regular:
// kind 1 raises 5 and 15, kind 7 raises 12 and kind 8 raises 11, so rows must keep their places.
constexpr int32_t kSkillCounters[][2] = {
    {0, kNoCounter}, {5, 15}, {6, 16}, {7, kNoCounter}, {8, kNoCounter},
    {9, kNoCounter}, {10, kNoCounter}, {12, kNoCounter}, {11, kNoCounter},
};

// Without a current object this answers side 0, while SideFighter answers null. Natives built on
// this one therefore still act, on side 0.
int32_t CurrentSide() {
    const CHARA_DATA* object = BtlScript_CurrentObject();
    return object ? object->side : 0;
}

// The active fighter of the current object's side.
CHARA_DATA* SideFighter() {
    // The result may be another character than the current object, and it is null without a
    // current object, so callers test it before use.
    const CHARA_DATA* object = BtlScript_CurrentObject();
    return object ? BtlSide_GetActiveFighter(object->side) : nullptr;
}

BtlSpGaugeFacts SpFacts(const CHARA_DATA& fighter) { return Hook_Ask(Gauges().spGauge, BtlSpGaugeFacts{}, fighter); }

// The flag comes from the effect family's services, not from this file's table. With no hook there
// it reads as 0 and changes go through.
bool NoDamage() { return Hook_Ask(EffectFamily_Services().noDamageFlag, 0) != 0; }

// Target 0 is the side's own record, any other the other side's.
BtlTugView* Tug(int32_t target) {
    const int32_t side = CurrentSide();
    // 1 - side swaps sides 0 and 1. The record may be null, and each caller tests for that.
    return Hook_Ask(Gauges().tugRecord, static_cast<BtlTugView*>(nullptr), target != 0 ? 1 - side : side);
}

BtlTrainingFacts Training() { return Hook_Ask(Gauges().training, BtlTrainingFacts{}); }

// Applies a signed change. From hp 1000 and hpMax 1200, a value of -300 leaves 700 and 700 for
// type 0, 700 and 1200 for type 1, 1000 and 900 for type 2, 700 and 900 for type 3.
void ChangeLife(CHARA_DATA& fighter, int32_t value, int32_t type) {
    const bool loss = value < 0;
    if (type == kHpBoth || type == kHpLife || type == kHpAdd) fighter.hp += value;
    if (type == kHpLevel || type == kHpAdd) fighter.hpMax += value;
    // Must follow the hp change, since it copies the new life. A gain of type 0 leaves hpMax
    // alone.
    if (type == kHpBoth && loss) fighter.hpMax = fighter.hp;
    // The loss notice goes out before the general one, and both after the fields are final, so the
    // hooks read the new life. A loss of the level alone sends only the general notice.
    if (loss && type != kHpLevel) Hook_Call(Gauges().lifeLowered, fighter);
    Hook_Call(Gauges().lifeChanged, fighter);
}

// No clamping happens here: the life keeps what the script asked.
int32_t SetHpGauge(sqbind::Object params) {
    CHARA_DATA* fighter = SideFighter();
    // Tested before the fighter, so a call without a table answers -1 even when there is no
    // fighter.
    if (!EffIsTable(params)) return -1;
    if (!fighter) return 0;
    int32_t value = Sqrat_GetIntSlot(params, "value", kSlotAbsent);
    // A table without "value" is a plain query; it answers hp before "valuetype" is even read.
    if (value == kSlotAbsent) return fighter->hp;
    const int32_t type = Sqrat_GetIntSlot(params, "valuetype", kHpBoth);
    // A nonzero "nokocheck" lets the change through while the no-damage flag is set. A blocked
    // change falls to the return below and answers the unchanged life.
    if (Sqrat_GetIntSlot(params, "nokocheck", 0) != 0 || !NoDamage()) {
        CHARA_DATA* attacker = EffSlotTarget(params, "attacker");
        // calcDamage counts in positive damage, so the loss is negated going in and again coming
        // out: -200 asks with 200, and an answer of 150 becomes -150. Without the hook the
        // fallback gives -200 back. Gains, and losses without an attacker, skip this.
        if (value < 0 && attacker)
            value = -Hook_Ask(Gauges().calcDamage, -value, *fighter, *attacker, -value,
                              Sqrat_GetIntSlot(params, "value_min", 0));
        // Damage worked down to 0 changes nothing and sends no notices.
        if (value != 0) ChangeLife(*fighter, value, type);
    }
    return type == kHpLevel ? fighter->hpMax : fighter->hp;
}

// Mode -1 spends the whole gauge, as its name says.
int32_t SetSpGauge(sqbind::Object params) {
    // The no-damage flag blocks queries too: with it set, even a table without "value" gets -1
    // rather than the gauge.
    if (NoDamage() || !EffIsTable(params)) return -1;
    CHARA_DATA* fighter = SideFighter();
    if (!fighter) return 0;
    CHARA_DATA& gauge = *fighter->GetPlayerOrSelf();
    // Happens before the mode is looked at, so during a KO state the pending amount is dropped
    // before mode -2 could spend it, and a plain query drops it as well.
    if (Hook_Ask(EffectFamily_Services().koState, BtlKoState{}).mode != 0) Hook_Call(Gauges().dropSpPending, gauge);
    const int32_t mode = Sqrat_GetIntSlot(params, "mode", kSpModeNormal);
    // Only mode 0 reads "value", "limitval" and "correct". The other modes start from value 0,
    // which is not kSlotAbsent, so they pass the test below and always reach changeSp as rated
    // changes.
    const bool normal = mode == kSpModeNormal;
    int32_t value = normal ? Sqrat_GetIntSlot(params, "value", kSlotAbsent) : 0;
    const int32_t limit = normal ? Sqrat_GetIntSlot(params, "limitval", 100) : 0;
    const bool rated = normal ? Sqrat_GetIntSlot(params, "correct", 1) != 0 : true;
    // Scales gains alone, and only while the limit timer is set: limit 50 turns a gain of 30 into
    // 15, and a gain of 25 into 12, as the division drops the fraction. The absent mark is left
    // out so that it still reads as absent afterwards. The product is taken in 64 bits so that it
    // cannot overflow.
    if (normal && limit != 100 && value > 0 && value != kSlotAbsent && SpFacts(gauge).limitTime != 0)
        value = int32_t(int64_t(limit) * value / 100);
    if (value != kSlotAbsent) {
        // Splits the signed value into size and direction: -30 becomes amount 30, direction 1
        // (spend).
        int32_t amount = value < 0 ? -value : value;
        int32_t direction = value < 0 ? 1 : 0;
        // Here the negative mode number itself is the amount, and the direction is forced to
        // spend.
        if (mode == kSpUseAll || mode == kSpUseBuffer) amount = mode, direction = 1;
        const int32_t applied = Hook_Ask(Gauges().changeSp, 0, gauge, amount, direction, rated);
        // The record takes what changeSp says it applied, not what the script asked for, and only
        // for the training player's side.
        const BtlTrainingFacts training = Training();
        if (training.active && training.playerSide == fighter->side) Hook_Call(Gauges().pushTrainingGauge, applied);
    }
    // Asked afresh, so the answer includes the change just made.
    return SpFacts(gauge).value;
}

// Shared by the two timer natives. It does nothing without a fighter or a table, and they answer 1
// either way. A table without "time" sets 0.
void SetSpTimer(sqbind::Object params, BtlSpGaugeTimer timer) {
    CHARA_DATA* fighter = SideFighter();
    if (fighter && EffIsTable(params))
        Hook_Call(Gauges().setSpTimer, *fighter, timer, Sqrat_GetIntSlot(params, "time", 0));
}

int32_t SpGauge_SetLimit(sqbind::Object params) {
    SetSpTimer(params, kSpTimerLimit);
    return 1;
}

int32_t SpGauge_SetZeroTime(sqbind::Object params) {
    SetSpTimer(params, kSpTimerZero);
    return 1;
}

// A limit already set caps the new one; negative values count as 0.
void SetLimit(sqbind::Object params, int32_t BtlPcGauge::*value, int32_t BtlPcGauge::*time) {
    // The two member pointers choose which limit and time pair is changed, so the combo and bound
    // limits follow one rule.
    CHARA_DATA* fighter = SideFighter();
    if (!fighter || !EffIsTable(params)) return;
    BtlPcGauge& gauge = fighter->GetPlayerOrSelf()->gauge;
    int32_t next = Sqrat_GetIntSlot(params, "val", 0);
    // A stored 0 means no limit, so it must not act as a cap. With 50 stored, 80 stays 50 and 30
    // lowers it to 30; the maximum on the next line turns -5 into 0, which removes the limit.
    if (gauge.*value != 0) next = std::min(next, gauge.*value);
    gauge.*value = std::max(next, 0);
    // The time is replaced on each call, even when the older, lower limit was kept.
    gauge.*time = std::max(Sqrat_GetIntSlot(params, "time", 0), 0);
}

int32_t SpGauge_SetLimitCombo(sqbind::Object params) {
    SetLimit(params, &BtlPcGauge::comboLimit, &BtlPcGauge::comboLimitTime);
    return 1;
}

int32_t SpGauge_SetLimitBound(sqbind::Object params) {
    SetLimit(params, &BtlPcGauge::boundLimit, &BtlPcGauge::boundLimitTime);
    return 1;
}

// Stands behind script names that have no work to do, so that calls to them still resolve and get
// 0.
int32_t Unused() { return 0; }
int32_t UnusedWithArgument(int32_t) { return 0; }

// The row of the combo-time correction table for where the side's combo
// time stands (0 for an empty table).
int32_t SpGauge_GetPlusCorrect_ComboTimePos() {
    const CHARA_DATA* fighter = SideFighter();
    const int32_t side = fighter ? fighter->side : CurrentSide();
    const BtlComboDisplay* display = Hook_Ask(Gauges().comboDisplay, static_cast<BtlComboDisplay*>(nullptr), side);
    // A missing or inactive display counts as time 0, so a row is still looked up.
    const int32_t pos = display && display->active ? display->timePos : 0;
    const std::span<const BtlComboTimeRow> rows = Hook_Ask(Gauges().comboTimeTable, std::span<const BtlComboTimeRow>{});
    return std::max(BtlComboTime_RowFor(rows, pos), 0);
}

// Reads the current object's own gauge, not the side's active fighter. The gauge must be at least
// half full: 50 of 100 answers 1, 49 answers 0. The test for a maximum of 0 comes first because
// the ratio divides by it.
int32_t Liberate_OK() {
    const CHARA_DATA* object = BtlScript_CurrentObject();
    if (!object) return 0;
    const BtlSpGaugeFacts g = SpFacts(*object);
    if (g.liberating || g.maximum == 0) return 0;
    return g.value == g.maximum || float(g.value) / float(g.maximum) >= 0.5f ? 1 : 0;
}

// Checks no condition itself; Liberate_OK is a separate question. The gauge's part starts before
// the HUD's part is shown.
void Liberate_Set() {
    CHARA_DATA* object = BtlScript_CurrentObject();
    if (!object) return;
    Hook_Call(Gauges().liberateStart, *object);
    Hook_Call(Gauges().showLiberation, int32_t(object->side));
}

// The side's fighter while its liberation runs.
CHARA_DATA* LiberatingFighter() {
    CHARA_DATA* fighter = SideFighter();
    // Null covers both no fighter and no running liberation, so the natives that drain or end a
    // liberation do nothing outside one.
    return fighter && SpFacts(*fighter).liberating ? fighter : nullptr;
}

void Liberate_SetMinusValue(int32_t value) {
    if (CHARA_DATA* fighter = LiberatingFighter()) Hook_Call(Gauges().setLiberateDrainValue, *fighter, value);
}

// The answers match BtlSpGaugeMode: 0 none, 1 running, 2 running from a full gauge.
int32_t Liberate_Get() {
    const CHARA_DATA* object = BtlScript_CurrentObject();
    if (!object) return 0;
    const BtlSpGaugeFacts g = SpFacts(*object);
    if (!g.liberating) return 0;
    return g.fullLiberation ? 2 : 1;
}

int32_t Liberate_Calc(sqbind::Object params) {
    CHARA_DATA* fighter = LiberatingFighter();
    if (fighter && EffIsTable(params))
        Hook_Call(Gauges().liberateDrain, *fighter, Sqrat_GetIntSlot(params, "value", 0),
                  Sqrat_GetIntSlot(params, "mode", 0));
    return 1;
}

void Liberate_End() {
    if (CHARA_DATA* fighter = LiberatingFighter()) Hook_Call(Gauges().liberateEnd, *fighter);
}

// Passes the type on whether or not a liberation runs, while Liberate_GetType answers 0 until one
// does.
void Liberate_SetType(int32_t type) {
    if (CHARA_DATA* object = BtlScript_CurrentObject()) Hook_Call(Gauges().setLiberateType, *object, type);
}

int32_t Liberate_GetType() {
    const CHARA_DATA* object = BtlScript_CurrentObject();
    if (!object) return 0;
    const BtlSpGaugeFacts g = SpFacts(*object);
    return g.liberating ? g.liberationType : 0;
}

int32_t TUG_UseStock(sqbind::Object params) {
    BtlTugView* tug = Tug(0);
    if (!tug || !EffIsTable(params)) return 1;
    // Takes what there is, without asking whether it is enough: stock 2 with "val" 3 ends at 0.
    // TUG_CheckStock is the question to ask beforehand.
    tug->stock = std::max(tug->stock - Sqrat_GetIntSlot(params, "val", 0), 0);
    // The extra stock is lost on every use, even one with "val" 0.
    tug->stockExtra = 0;
    return 1;
}

int32_t TUG_CheckStock(sqbind::Object params) {
    const BtlTugView* tug = Tug(0);
    if (!tug) return 0;
    // -1 and -2 ask for the count, other values ask whether the stock is enough. With stock 2 and
    // the extra set, -1 gives 2, -2 gives 3, and 3 gives 0 because the extra does not count there.
    const int32_t wanted = EffIsTable(params) ? Sqrat_GetIntSlot(params, "val", 0) : 0;
    if (wanted == -1) return tug->stock;
    if (wanted == -2) return tug->stock + (tug->stockExtra ? 1 : 0);
    return tug->stock >= wanted ? 1 : 0;
}

// Turns the stored judge into the scripts' numbers: 1 gives 255, 2 gives -1, 3 gives 1, anything
// else 0.
int32_t TUG_GetJudgeResult() {
    const BtlTugView* tug = Tug(0);
    if (!tug) return 0;
    if (tug->judge == 1) return 255;
    if (tug->judge == 2) return -1;
    return tug->judge == 3 ? 1 : 0;
}

int32_t TUG_GetJudgeWinCount() {
    const BtlTugView* tug = Tug(0);
    return tug ? tug->judgeWins : 0;
}

int32_t TUG_IsBreakImpact(int32_t target) {
    const BtlTugView* tug = Tug(target);
    return tug && tug->breakState != kBreakNone && tug->breakImpact != 0 ? 1 : 0;
}

void TUG_SetBreak(int32_t target, int32_t a, int32_t b) {
    if (BtlTugView* tug = Tug(target)) Hook_Call(Gauges().tugSetBreak, *tug, a, b);
}

// Answers 0 for no break, 255 for a surge break, 100 for a convert break and 1 for a running one.
int32_t TUG_GetBreak(int32_t target) {
    const BtlTugView* tug = Tug(target);
    if (!tug || tug->breakState == kBreakNone) return 0;
    if (tug->breakState == kBreakSurge) return 255;
    return tug->breakState == kBreakConvert ? 100 : 1;
}

bool IsRunningBreak(const BtlTugView& tug) {
    return tug.breakState != kBreakNone && tug.breakState != kBreakSurge && tug.breakState != kBreakConvert;
}

void TUG_CorrectBreakTime(int32_t target, int32_t percent) {
    BtlTugView* tug = Tug(target);
    if (!tug || !IsRunningBreak(*tug) || tug->breakTimeTotal == 0) return;
    // The percent is of the total time, not of what is left: with total 600 and 400 left, 25
    // percent cuts 150 and leaves 250. A negative percent lengthens the break, up to its total.
    const int32_t cut = int32_t(int64_t(percent) * tug->breakTimeTotal / 100);
    // The inner maximum keeps the upper bound from falling below 0, which std::clamp requires.
    tug->breakTimeLeft = std::clamp(tug->breakTimeLeft - cut, 0, std::max(tug->breakTimeTotal, 0));
}

int32_t TUG_ClearBreak(int32_t target) {
    BtlTugView* tug = Tug(target);
    // A convert break cannot be cleared here; surge and running breaks can. The answer is 1 only
    // when something was cleared.
    if (!tug || tug->breakState == kBreakNone || tug->breakState == kBreakConvert) return 0;
    // The saved judge is dropped, not put back, and the current judge stays as it is.
    tug->breakState = tug->breakTimeLeft = tug->breakTimeTotal = tug->breakImpact = tug->savedJudge = 0;
    return 1;
}

// Counted for the current object's player in every case.
int32_t TUG_SetConvertBreak(sqbind::Object params) {
    CHARA_DATA* object = BtlScript_CurrentObject();
    if (!object || !EffIsTable(params)) return 0;
    ++object->GetPlayerOrSelf()->convertCount;
    BtlTugView* tug = Tug(Sqrat_GetIntSlot(params, "target", 0));
    // A convert break starts only where no break stands. The attempt was counted above all the
    // same, and the answer is 0 on every path.
    if (!tug || tug->breakState != kBreakNone) return 0;
    const int32_t time = Sqrat_GetIntSlot(params, "time", 0);
    tug->breakState = kBreakConvert;
    tug->breakTimeLeft = tug->breakTimeTotal = time;
    tug->breakImpact = 1;
    // The judge must be saved before the next line overwrites it. The new judge 2 makes
    // TUG_GetJudgeResult answer -1.
    tug->savedJudge = tug->judge;
    tug->judge = 2;
    return 0;
}

int32_t TUG_GetConvertCount() {
    CHARA_DATA* object = BtlScript_CurrentObject();
    return object ? object->GetPlayerOrSelf()->convertCount : 0;
}

int32_t TUG_ClearSurge(int32_t target) {
    // Touches the judge alone; the break and its saved judge remain.
    if (BtlTugView* tug = Tug(target)) tug->judge = 0;
    return 0;
}

int32_t TUG_GetTime(int32_t kind) {
    const BtlTugTimeShift* shift = Hook_Ask(Gauges().timeShift, static_cast<BtlTugTimeShift*>(nullptr));
    if (!shift) return 0;
    // Kind 1 gives what is left to the maximum: with value 300 of 1000 it answers 700, and other
    // kinds answer 300.
    return kind == 1 ? shift->maximum - shift->value : shift->value;
}

void TUG_SetSpFlag(int32_t flag) {
    if (BtlTugView* tug = Tug(0)) tug->spFlag = flag;
}

int32_t TUG_AddValue(sqbind::Object params) {
    if (!EffIsTable(params)) return 0;
    const int32_t side = CurrentSide();
    // A nonzero "boundplus" skips the test that the side is free to act. An answer of 0 means
    // nothing was added.
    if (Sqrat_GetIntSlot(params, "boundplus", 0) == 0 && !BtlPlayer_IsFreeToAct(side)) return 0;
    Hook_Call(Gauges().addTugMeter, side, Sqrat_GetIntSlot(params, "val", 0), Sqrat_GetIntSlot(params, "pressure", 0));
    return 1;
}

// A negative value keeps the rate; the answer is the rate, 100 for 0.
int32_t TUG_TS_SetPlusValue(sqbind::Object params) {
    BtlTugTimeShift* shift = Hook_Ask(Gauges().timeShift, static_cast<BtlTugTimeShift*>(nullptr));
    if (!shift) return 100;
    // A call without a table becomes -1 and so only asks. A table without "val" stores 0, which
    // reads back as 100.
    const int32_t value = EffIsTable(params) ? Sqrat_GetIntSlot(params, "val", 0) : -1;
    if (value >= 0) shift->rate = value;
    return shift->rate != 0 ? shift->rate : 100;
}

int32_t TUG_TS_AddValue(sqbind::Object params) {
    BtlTugTimeShift* shift = Hook_Ask(Gauges().timeShift, static_cast<BtlTugTimeShift*>(nullptr));
    // "val" is in ten-thousandths of the maximum: 500 with a maximum of 6000 adds 300. The sum is
    // not clamped here.
    if (shift && EffIsTable(params))
        shift->value += int32_t(int64_t(Sqrat_GetIntSlot(params, "val", 0)) * shift->maximum / 10000);
    return 1;
}

int32_t GuardSP_Set(sqbind::Object params) {
    CHARA_DATA* fighter = SideFighter();
    // The field holds 8 bits, so values outside 0..255 keep only their low byte.
    if (fighter && EffIsTable(params)) fighter->guardSp = uint8_t(Sqrat_GetIntSlot(params, "val", 0));
    return 1;
}

int32_t GuardSP_Get() {
    const CHARA_DATA* fighter = SideFighter();
    return fighter ? fighter->guardSp : 0;
}

int32_t GuardSP_Success() {
    const CHARA_DATA* fighter = SideFighter();
    return fighter ? fighter->guardSpSuccess : 0;
}

int32_t ClearGuardSP_Success() {
    CHARA_DATA* fighter = SideFighter();
    if (!fighter) return 0;
    // Read before it is cleared, so that each success is reported once to a script that uses this
    // native.
    const int32_t success = fighter->guardSpSuccess;
    fighter->guardSpSuccess = 0;
    return success;
}

// The timing word of the start correction: -1 cleared, -2 and -3 kept by
// the scripts' own steps.
constexpr int32_t kTimingCleared = -1;
// The clearing step leaves both this and the stepped mark alone; only ChangeStartCorrectTimingPlus
// moves the timing on, from -2 to -3.
constexpr int32_t kTimingArmed = -2;
constexpr int32_t kTimingStepped = -3;

void ChangeStartCorrectTiming() {
    CHARA_DATA* fighter = SideFighter();
    if (!fighter) return;
    int16_t* words = fighter->startCorrect;
    // Must come before the writes: an armed or stepped timing keeps both words.
    if (words[1] == kTimingArmed || words[1] == kTimingStepped) return;
    words[1] = kTimingCleared;
    words[0] = 0;
}

void ChangeStartCorrectTimingPlus() {
    CHARA_DATA* fighter = SideFighter();
    if (fighter && fighter->startCorrect[1] == kTimingArmed) fighter->startCorrect[1] = kTimingStepped;
}

int32_t AddSkillCount(int32_t kind) {
    // Guards the table index; an unknown kind raises nothing and still answers 1.
    if (kind < 0 || kind >= int32_t(std::size(kSkillCounters))) return 1;
    for (int32_t counter : kSkillCounters[kind])
        if (counter != kNoCounter) Hook_Call(Gauges().countSkill, CurrentSide(), counter);
    return 1;
}

void SetGuardPlusFlag(int32_t flag) {
    if (CHARA_DATA* fighter = SideFighter()) fighter->guardPlusFlag = uint8_t(flag);
}

void Score_Add(int32_t amount) {
    const int32_t side = CurrentSide();
    // The side is checked before the hook is asked for its record, so the hook sees only sides
    // below kBtlSideCount.
    if (side < 0 || side >= kBtlSideCount) return;
    if (int64_t* score = Hook_Ask(Gauges().score, static_cast<int64_t*>(nullptr), side))
        *score = BtlScore_Add(*score, amount);
}

// Outside 0..19 there is no setting: 0.
int32_t TM_GetCharaGauge(int32_t index) {
    const BtlTrainingFacts training = Training();
    if (!training.active || index < 0 || index >= kTrainingGaugeSettings) return 0;
    return training.gauges[index];
}

int32_t TM_IsEnemyAllShield() {
    const BtlTrainingFacts training = Training();
    return training.active && training.shieldOn && training.shieldAll ? 1 : 0;
}

// A surge mode as the current object's side sees it: `own` on the training
// player's side, `other` on the other.
int32_t SurgeAnswer(const BtlTrainingFacts& training, int32_t own, int32_t other) {
    // The same training mode gives each side its own number, so the answer depends on whose object
    // is running the script.
    return CurrentSide() == training.playerSide ? own : other;
}

// Mode 6 gives 101 on the training player's side and 1 on the other; mode 7 gives 2 and 102. All
// other modes give 0.
int32_t TM_IsAstralSurgeTUGMode() {
    const BtlTrainingFacts training = Training();
    if (!training.active) return 0;
    if (training.surgeMode == 6) return SurgeAnswer(training, 101, 1);
    if (training.surgeMode == 7) return SurgeAnswer(training, 2, 102);
    return 0;
}

// Modes 3 and 4 use the same pairs as modes 6 and 7 of the astral query, and mode 5 gives 110 to
// both sides.
int32_t TM_IsNormalSurgeTUGMode() {
    const BtlTrainingFacts training = Training();
    if (!training.active) return 0;
    if (training.surgeMode == 3) return SurgeAnswer(training, 101, 1);
    if (training.surgeMode == 4) return SurgeAnswer(training, 2, 102);
    return training.surgeMode == 5 ? 110 : 0;
}

int32_t TM_IsQuickRecoverSurgeMode() {
    const BtlTrainingFacts training = Training();
    return training.active && training.quickRecover == 1 ? 1 : 0;
}

}  // namespace

// Replaces the whole table, so an entry left null in the new one goes back to its fallback;
// callers must pass every hook they want kept.
void BtlGaugeNatives_SetServices(const BtlGaugeNativeServices& services) { g_gaugeNativeServices = services; }

// A reference to the live table: a later BtlGaugeNatives_SetServices shows through it.
const BtlGaugeNativeServices& BtlGaugeNatives_Services() { return g_gaugeNativeServices; }

void GaugeNatives_Bind(sqbind::Table& table) {
    // The strings are the names scripts call, so renaming one breaks the scripts that use it. The
    // C++ functions behind them can be renamed freely.
    table.Func("SetHpGauge", SetHpGauge)
        .Func("SetSpGauge", SetSpGauge)
        .Func("SpGauge_SetLimit", SpGauge_SetLimit)
        .Func("SpGauge_SetLimitCombo", SpGauge_SetLimitCombo)
        .Func("SpGauge_SetLimitBound", SpGauge_SetLimitBound)
        .Func("SpGauge_SetZeroTime", SpGauge_SetZeroTime)
        .Func("SpGauge_SetAwakens", UnusedWithArgument)
        .Func("SpGauge_GetAwakens", Unused)
        .Func("SpGauge_GetPlusCorrect_ComboTimePos", SpGauge_GetPlusCorrect_ComboTimePos)
        .Func("Liberate_OK", Liberate_OK)
        .Func("Liberate_Set", Liberate_Set)
        .Func("Liberate_SetMinusValue", Liberate_SetMinusValue)
        .Func("Liberate_Get", Liberate_Get)
        .Func("Liberate_Calc", Liberate_Calc)
        .Func("Liberate_End", Liberate_End)
        .Func("Liberate_SetType", Liberate_SetType)
        .Func("Liberate_GetType", Liberate_GetType)
        .Func("Liberate_GetTimeValue", Unused)
        .Func("TUG_UseStock", TUG_UseStock)
        .Func("TUG_CheckStock", TUG_CheckStock)
        .Func("TUG_GetJudgeResult", TUG_GetJudgeResult)
        .Func("TUG_GetJudgeWinCount", TUG_GetJudgeWinCount)
        .Func("TUG_IsBreakImpact", TUG_IsBreakImpact)
        .Func("TUG_SetBreak", TUG_SetBreak)
        .Func("TUG_GetBreak", TUG_GetBreak)
        .Func("TUG_CorrectBreakTime", TUG_CorrectBreakTime)
        .Func("TUG_ClearBreak", TUG_ClearBreak)
        .Func("TUG_SetConvertBreak", TUG_SetConvertBreak)
        .Func("TUG_GetConvertCount", TUG_GetConvertCount)
        .Func("TUG_ClearSurge", TUG_ClearSurge)
        .Func("TUG_GetTime", TUG_GetTime)
        .Func("TUG_SetSpFlag", TUG_SetSpFlag)
        .Func("TUG_AddValue", TUG_AddValue)
        .Func("TUG_TS_SetPlusValue", TUG_TS_SetPlusValue)
        .Func("TUG_TS_AddValue", TUG_TS_AddValue)
        .Func("GuardSP_Set", GuardSP_Set)
        .Func("GuardSP_Get", GuardSP_Get)
        .Func("GuardSP_Success", GuardSP_Success)
        .Func("ClearGuardSP_Success", ClearGuardSP_Success)
        .Func("ChangeStartCorrectTiming", ChangeStartCorrectTiming)
        .Func("ChangeStartCorrectTimingPlus", ChangeStartCorrectTimingPlus)
        .Func("AddSkillCount", AddSkillCount)
        .Func("SetGuardPlusFlag", SetGuardPlusFlag)
        .Func("Score_Add", Score_Add)
        .Func("TM_GetCharaGauge", TM_GetCharaGauge)
        .Func("TM_IsEnemyAllShield", TM_IsEnemyAllShield)
        .Func("TM_IsAstralSurgeTUGMode", TM_IsAstralSurgeTUGMode)
        .Func("TM_IsNormalSurgeTUGMode", TM_IsNormalSurgeTUGMode)
        .Func("TM_IsQuickRecoverSurgeMode", TM_IsQuickRecoverSurgeMode);
}

// One pass finds both candidates, whatever the row order. With thresholds 300, 200, 100, a time of
// 250 gives row 1, while 100, 50 and -5 all give row 2.
int32_t BtlComboTime_RowFor(std::span<const BtlComboTimeRow> rows, int32_t time) {
    // Must come first, as the search below starts from row 0 as the lowest.
    if (rows.empty()) return -1;
    int32_t below = -1;   // the highest threshold under the time, the first of equals
    int32_t lowest = 0;   // the lowest threshold, the last of equals
    for (int32_t i = 0; i < int32_t(rows.size()); ++i) {
        const int32_t threshold = rows[size_t(i)].threshold;
        // The comparison is strict, so a time equal to a threshold has not reached that row. A
        // negative time never sets this candidate and falls to the lowest row.
        if (time >= 0 && threshold < time && (below < 0 || threshold > rows[size_t(below)].threshold)) below = i;
        if (threshold <= rows[size_t(lowest)].threshold) lowest = i;
    }
    return below >= 0 ? below : lowest;
}

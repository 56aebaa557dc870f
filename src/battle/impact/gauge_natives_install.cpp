#include "battle/impact/gauge_natives_install.h"

#include "battle/impact/damage_formula.h"
#include "battle/records/sp_gauge.h"
#include "battle/records/tug_judge.h"
#include "chara/natives/gauge_natives.h"
#include "chara/natives/move_table_services.h"
#include "chara/objects/object_pools.h"
#include "chara/state/side_gauge_services.h"

namespace {

// Every entry below acts on a pool fighter's record; any other object has
// none, and the entry then does nothing.
template <typename Change>
void WithGauge(const CHARA_DATA& fighter, Change change) {
    if (BtlSpGaugeRecord* g = BtlPcGauge_Of(&fighter)) change(*g);
}

BtlSpGaugeFacts SpFacts(const CHARA_DATA& fighter) {
    BtlSpGaugeFacts facts;
    WithGauge(fighter, [&](const BtlSpGaugeRecord& g) {
        facts = {g.amount, g.maximum, g.timerA, g.state, g.fullLiberation, g.liberationType};
    });
    return facts;
}

int32_t ChangeSp(CHARA_DATA& fighter, int32_t amount, int32_t direction, bool rated) {
    int32_t applied = 0;
    WithGauge(fighter, [&](BtlSpGaugeRecord& g) { applied = BtlPcGauge_ChangeSp(g, amount, direction, rated); });
    return applied;
}

// The limit timer is the record's first timer, the zero timer its second.
void SetSpTimer(CHARA_DATA& fighter, BtlSpGaugeTimer timer, int32_t frames) {
    WithGauge(fighter, [&](BtlSpGaugeRecord& g) { (timer == kSpTimerLimit ? g.timerA : g.timerB) = frames; });
}

int32_t CalcDamage(CHARA_DATA& defender, CHARA_DATA& attacker, int32_t base, int32_t minimum) {
    BtlDamageRequest request;
    request.defender = &defender;
    request.attacker = &attacker;
    request.baseDamage = base;
    request.minimumPercent = minimum;
    return BtlDamage_Calc(request);
}

// A gauge's mode, as the scripts' gauge constants name it: normal 0,
// liberation 1, a liberation started from a full gauge 2.
int32_t GaugeMode(const BtlSpGaugeFacts& facts) {
    if (!facts.liberating) return kSpGaugeModeNormal;
    return facts.fullLiberation ? kSpGaugeModeOverLiberate : kSpGaugeModeLiberate;
}

// The gauge a side's move checks and the CPU read: the side's fighter's.
BtlSideGaugeView SideGauge(int32_t side) {
    BtlSideGaugeView view;
    if (const CHARA_DATA* fighter = BtlSide_GetActiveFighter(side)) {
        const BtlSpGaugeFacts facts = SpFacts(*fighter);
        view.value = facts.value;
        view.mode = GaugeMode(facts);
    }
    return view;
}

// A side's bar meter is its TUG gauge: its bars are the cells, a partial
// one counted, and a lock or a break keeps its gains away.
int32_t TugBars(int32_t side) {
    const BtlTugRecord* record = BtlTug_Side(side);
    return record ? BtlTug_GetStock(*record) : 0;
}
bool TugGainLocked(int32_t side) {
    const BtlTugRecord* record = BtlTug_Side(side);
    return record && BtlTug_IsGainLocked(*record);
}

}  // namespace

void BtlGaugeNatives_InstallServices() {
    MoveTableServices moveTable = MoveTable_Services();
    moveTable.sideGauge = SideGauge;
    MoveTable_SetServices(moveTable);
    BtlSideGaugeServices sideGauges = BtlSideGauge_Services();
    sideGauges.meterBars = TugBars;
    // The meter's mode is the gauge's judge result: a side that won the last
    // judge (1) or tied it (3) gains half from pressing forward. It is not
    // the liberation: the gauge's own gain rule already scales a liberated
    // side's gains.
    sideGauges.gaugeMode = [](int32_t side) { return BtlTug_SideWord(side, &BtlTugRecord::judgeResult); };
    sideGauges.gainLocked = TugGainLocked;
    // The pressure meter's amounts are its own: no weighting by position.
    sideGauges.addMeter = [](int32_t side, int32_t amount) { BtlTug_AddToSide(side, amount, false); };
    BtlSideGauge_SetServices(sideGauges);
    BtlGaugeNativeServices s = BtlGaugeNatives_Services();
    s.spGauge = SpFacts;
    s.changeSp = ChangeSp;
    s.dropSpPending = [](CHARA_DATA& f) { WithGauge(f, [](BtlSpGaugeRecord& g) { g.pending = 0; }); };
    s.setSpTimer = SetSpTimer;
    s.liberateStart = [](CHARA_DATA& f) { WithGauge(f, BtlPcGauge_LiberateStart); };
    s.liberateEnd = [](CHARA_DATA& f) { WithGauge(f, BtlPcGauge_LiberateEnd); };
    s.liberateDrain = [](CHARA_DATA& f, int32_t value, int32_t mode) {
        WithGauge(f, [&](BtlSpGaugeRecord& g) { BtlPcGauge_LiberateCalc(g, value, mode); });
    };
    s.setLiberateDrainValue = [](CHARA_DATA& f, int32_t value) {
        WithGauge(f, [&](BtlSpGaugeRecord& g) { BtlPcGauge_SetMinusValue(g, value); });
    };
    s.setLiberateType = [](CHARA_DATA& f, int32_t type) {
        WithGauge(f, [&](BtlSpGaugeRecord& g) { g.liberationType = type; });
    };
    s.calcDamage = CalcDamage;
    s.addTugMeter = [](int32_t side, int32_t amount, int32_t pressure) { BtlTug_AddToSide(side, amount, pressure != 0); };
    BtlGaugeNatives_SetServices(s);
}

/*
 * Runs the SP gauge of each pool fighter in two modes. Outside liberation BtlPcGauge_ChangeSp
 * moves amount; BtlPcGauge_LiberateStart turns that amount into liberationRemaining and empties
 * it. From then on the step, BtlPcGauge_LiberateCalc and BtlPcGauge_LiberateSettle change the
 * remainder through SetRemaining, which caps it and reports when it is used up. BtlPcGauge_Step
 * then leaves the state itself, while the other two return true with state still 1, until the next
 * step or BtlPcGauge_LiberateEnd clears it.
 */
#include "battle/records/sp_gauge.h"

#include <algorithm>
#include <initializer_list>

#include "chara/objects/object_pools.h"
#include "files/snapshot_archive.h"

static_assert(kBtlPlayerCount == 12);
BtlSpGaugeRecord g_BtlPlayerSpGauges[kBtlPlayerCount];

BtlSpGaugeRecord* BtlPcGauge_Of(const CHARA_DATA* object) {
    const BtlObjHandle handle = BtlObj_GetHandle(object);
    // Handles count from 1: handle 1 is gauge 0 and handle 12 is gauge 11.
    return handle != kBtlObjHandleNone && handle <= BtlObjHandle(kBtlPlayerCount) ? &g_BtlPlayerSpGauges[handle - 1]
                                                                                 : nullptr;
}

namespace {
constexpr int32_t kBarFlashFrames = 30;
constexpr int32_t kStrongAmount = 20000;
constexpr int32_t kLiberationType2 = 2;

// The 22 words from the state through timer B, flag C, D's value and timer,
// flag E, then F's value and timer and the liberation's remaining and maximum.
constexpr auto kVisitSpGauge = [](auto& ar, auto& g) {
    // The order and width of these fields are the snapshot layout, for saving and loading alike:
    // 28 words of 4 bytes and two flags of 1 byte make the 114 bytes.
    ar.Fields(g.state, g.fullLiberation, g.strongLiberation, g.armed, g.armedLiberation, g.amount, g.previousAmount,
              g.gainPercent, g.maximum, g.pending, g.drainRate, g.strongDrainRate, g.liberationType, g.drainPercent,
              g.settleFactor, g.type2SettleFactor, g.type2ArmedSettleFactor, g.stepCounter, g.barCrossed,
              g.barFlashTimer, g.timerA, g.timerB, g.flagC, g.valueD, g.timerD, g.flagE, g.valueF, g.timerF,
              g.liberationRemaining, g.liberationMaximum);
};

void CountDown(int32_t& timer) {
    if (timer > 0) --timer;
}

// What remains of a liberation after a change: at most its maximum; true
// (and 0) when nothing remains.
bool SetRemaining(BtlSpGaugeRecord& g, int64_t remaining) {
    remaining = std::min<int64_t>(remaining, g.liberationMaximum);
    if (remaining > 0) {
        g.liberationRemaining = int32_t(remaining);
        return false;
    }
    g.liberationRemaining = 0;
    return true;
}

int32_t SettleFactor(const BtlSpGaugeRecord& g) {
    if (g.liberationType != kLiberationType2) return g.settleFactor;
    return g.armedLiberation ? g.type2ArmedSettleFactor : g.type2SettleFactor;
}
}  // namespace

void BtlPcGauge_Init(BtlSpGaugeRecord& g) {
    // Set before the reset, which copies maximum into liberationMaximum.
    g.maximum = kSpBar;
    BtlPcGauge_ResetRound(g);
}

void BtlPcGauge_ResetRound(BtlSpGaugeRecord& g) {
    g.state = g.fullLiberation = g.strongLiberation = g.armed = g.armedLiberation = 0;
    g.amount = g.previousAmount = g.pending = g.liberationType = g.stepCounter = g.barFlashTimer = 0;
    g.timerA = g.timerB = g.valueD = g.timerD = g.valueF = g.timerF = 0;
    g.flagC = g.flagE = 0;
    g.liberationRemaining = 0;
    g.liberationMaximum = g.maximum;
    g.drainPercent = 100;
}

bool BtlPcGauge_LiberateSettle(BtlSpGaugeRecord& g, int32_t p) {
    if (g.state != 1) return false;
    const int64_t rate = g.strongLiberation ? g.strongDrainRate : g.drainRate;
    // The division drops what is below a hundred and turns the sign, so a positive p shortens the
    // liberation. With p 1250, factor 50 and rate 30: -12 x 50 x 30 / 100 = -180. A p from -99 to
    // 99 changes nothing.
    const int64_t change = int64_t(p / -100) * SettleFactor(g) * rate / 100;
    return SetRemaining(g, g.liberationRemaining + change);
}

int32_t BtlPcGauge_ChangeSp(BtlSpGaugeRecord& g, int32_t amount, int32_t direction, bool corrected) {
    if (amount == kSpAmountMaximum) amount = g.maximum;
    if (amount == kSpAmountSettle) {
        const int32_t p = g.pending;
        // Cleared before the state is looked at, so a pending value is settled once whichever
        // branch uses it.
        g.pending = 0;
        if (g.state == 1) {
            BtlPcGauge_LiberateSettle(g, p);
            return 0;
        }
        // Outside liberation the pending value goes on as an ordinary amount, so the direction and
        // the gain percent still apply to it.
        amount = p;
    }
    const int32_t sign = direction == kSpGain ? 1 : direction == kSpSpend ? -1 : 0;
    int64_t change = int64_t(sign) * amount;
    if (g.state == 1 && change > 0) return 0;
    if (corrected && sign > 0 && g.gainPercent != 100) change = change * g.gainPercent / 100;
    g.amount = int32_t(std::clamp<int64_t>(g.amount + change, 0, std::max(g.maximum, 0)));
    // The returned change is the one before the clamp to the gauge: a gain of 3000 at 9000 of
    // 10000 stores 10000 and returns 3000.
    return int32_t(std::clamp<int64_t>(change, INT32_MIN, INT32_MAX));
}

void BtlPcGauge_Step(BtlSpGaugeRecord& g) {
    g.barCrossed = 0;
    if (g.state == 1) {
        const int64_t rate = g.fullLiberation ? g.strongDrainRate : g.drainRate;
        // Taking at least 1 makes the liberation end even when the rate or the percent is 0. A
        // rate of 50 at 30 percent takes 15.
        const int64_t drain = std::max<int64_t>(rate * g.drainPercent / 100, 1);
        if (SetRemaining(g, int64_t(g.liberationRemaining) - drain)) g.state = 0;
        g.barFlashTimer = 0;
    } else if (g.barFlashTimer == 0 && g.previousAmount / kSpBar < g.amount / kSpBar) {
        // Whole bars are compared: 9800 to 10100 goes from bar 0 to bar 1. A crossing during a
        // running flash is passed over for good, because previousAmount moves on below.
        g.barCrossed = 1;
        g.barFlashTimer = kBarFlashFrames;
    }
    g.previousAmount = g.amount;
    for (int32_t* timer : {&g.timerA, &g.timerB, &g.timerD, &g.timerF}) CountDown(*timer);
    ++g.stepCounter;
    CountDown(g.barFlashTimer);
}

void BtlPcGauge_LiberateStart(BtlSpGaugeRecord& g) {
    g.state = 1;
    g.liberationMaximum = g.liberationRemaining = g.maximum;
    g.drainPercent = 100;
    g.armedLiberation = g.fullLiberation = g.strongLiberation = 0;
    if (g.maximum != 0 && g.amount != g.maximum) {
        // A part-full gauge gives what it holds.
        g.liberationRemaining = int32_t(float(g.amount) / float(g.maximum) * float(g.maximum));
        // A part-full start from 20000 sets only strongLiberation, which settling reads; the drain
        // per frame reads fullLiberation.
        g.strongLiberation = g.amount >= kStrongAmount ? 1 : 0;
    } else {
        g.fullLiberation = g.strongLiberation = 1;
    }
    g.amount = 0;
    // Latched at the start, so a later change of armed does not alter the settle factor of a
    // running liberation.
    g.armedLiberation = g.armed ? 1 : 0;
}

void BtlPcGauge_LiberateEnd(BtlSpGaugeRecord& g) {
    if (g.state != 1) return;
    g.state = g.armedLiberation = g.fullLiberation = g.strongLiberation = 0;
}

bool BtlPcGauge_LiberateCalc(BtlSpGaugeRecord& g, int32_t value, int32_t kind) {
    if (g.state != 1) return false;
    int64_t drain = 0;
    if (kind == 0) drain = value;
    // With a maximum of 10000 and 4000 remaining, value 25 takes 2500 under kind 1 and 1000 under
    // kind 2. An unlisted kind takes nothing.
    if (kind == 1) drain = int64_t(g.liberationMaximum) * value / 100;
    if (kind == 2 && g.liberationRemaining > 0) drain = int64_t(g.liberationRemaining) * value / 100;
    return SetRemaining(g, int64_t(g.liberationRemaining) - drain);
}

void BtlPcGauge_SetMinusValue(BtlSpGaugeRecord& g, int32_t percent) {
    if (g.state == 1) g.drainPercent = percent;
}

void BtlPcGauge_CopyState(BtlSpGaugeRecord& g, const BtlSpGaugeRecord& other) {
    // Starting from a whole copy, a field added to the record comes from the other side unless it
    // is restored below.
    BtlSpGaugeRecord copy = other;
    // The tuning and this frame's crossing stay this record's own.
    copy.gainPercent = g.gainPercent;
    copy.maximum = g.maximum;
    copy.drainRate = g.drainRate;
    copy.strongDrainRate = g.strongDrainRate;
    copy.settleFactor = g.settleFactor;
    copy.type2SettleFactor = g.type2SettleFactor;
    copy.type2ArmedSettleFactor = g.type2ArmedSettleFactor;
    copy.barCrossed = g.barCrossed;
    g = copy;
}

bool BtlPcGauge_CanLiberate(const BtlSpGaugeRecord& g) {
    return g.state == 0 && g.maximum != 0 && g.amount != 0 &&
           (g.amount == g.maximum || int64_t(g.amount) * 2 >= g.maximum);
}

size_t BtlPcGauge_SaveState(const BtlSpGaugeRecord& g, uint8_t* out, size_t room) {
    return Snap_Save(out, room, kVisitSpGauge, g);
}

size_t BtlPcGauge_LoadState(BtlSpGaugeRecord& g, const uint8_t* in, size_t size) {
    return Snap_Load(in, size, kVisitSpGauge, g);
}

/*
 * Tracks how the midpoint between two opponents drifts and turns lasting drift into bar meter.
 * PressureMeter_Update measures the gap from the record's smoothed centre to the current midpoint,
 * judges whether it runs towards the opponent, counts that, and pays or charges meter through the
 * side gauge services. Runs outside a fight set the centre and height mark from which the runs in
 * a fight go on. The results feed battle state, so the trigonometry uses the deterministic
 * helpers.
 */
#include "chara/state/pressure_meter.h"

#include <algorithm>
#include <cmath>

#include "chara/motion/fighter_queries.h"
#include "chara/objects/update_list.h"
#include "chara/state/side_gauge_services.h"
#include "chara/state/side_queries.h"
#include "files/det_math.h"
#include "files/snapshot_archive.h"
#include "shell/hook_call.h"

BtlPressureRecord g_BtlPressureRecords[2];
int32_t g_BtlRoundPhase = 0;

namespace {

constexpr int32_t kResetHeight = -32000;
constexpr double kMeterPi = 3.14159265358979323846;
constexpr const char* kCaptureMove = "Mv_Bound_Capture";

// The arc cosine in radians of c in -1..1, found by halving the interval on
// which our own cosine falls from 1 to -1, so that every machine finds the
// same bits. The ends are exact: a straight move gives an exact half turn.
double DetArcCos(double c) {
    if (c >= 1.0) return 0.0;
    if (c <= -1.0) return kMeterPi;
    double low = 0.0;
    double high = kMeterPi;
    for (int i = 0; i < 60; ++i) {
        const double mid = (low + high) * 0.5;
        // Cosine falls from 0 to pi, so a value above c means the angle lies further up.
        if (DetCos(mid) > c)
            low = mid;
        else
            high = mid;
    }
    return (low + high) * 0.5;
}

int32_t MeterVisibleX(const CHARA_DATA& object) { return object.posX + object.originX; }

bool IsBusy(const CHARA_DATA& object) {
    return object.boundPending.kind != kReactionNone || object.IsMoveName(kCaptureMove);
}

// Outside a fight the record waits on the fighters' midpoint.
void ResetToMidpoint(BtlPressureRecord& record) {
    record = BtlPressureRecord{};
    // PressureMeter_Update measures height against this same constant, so dy is 0 while the mark
    // stands and the move is purely horizontal.
    record.heightMark = kResetHeight;
    int64_t sum = 0;
    int32_t count = 0;
    for (int32_t i = 0; i < g_BtlCharaUpdateList.count; ++i) {
        const CHARA_DATA* object = BtlCharaUpdateList_LiveAt(i);
        if (!object || object->GetObjectKind() != kObjectKindPlayer) continue;
        sum += MeterVisibleX(*object);
        ++count;
    }
    // With fewer than two live fighters there is no midpoint, and the centre stays 0.
    if (count >= 2) record.centre = int32_t(sum / count);
}

// The direction of the centre's move as a fraction of a half turn (0.5
// towards +x, 1.5 towards -x) and its length in thousands of units.
struct CentreMove {
    double direction = 0.0;
    double distance = 0.0;
};

CentreMove MeasureMove(int32_t dx, int32_t dy) {
    CentreMove move;
    if (dx == 0 && dy == 0) return move;
    const double u = dx / 1000.0;
    const double t = dy / 1000.0;
    const double length = std::sqrt(u * u + t * t);
    move.distance = length;
    if (length < 0.00001) return move;
    double direction = DetArcCos(std::clamp(u / length, -1.0, 1.0)) / kMeterPi;
    // The arc cosine covers half a turn, so a negative dy is mirrored into the other half. The
    // quarter turn added next makes the sine of the direction +1 for a move towards +x and -1
    // towards -x.
    if (t < 0) direction = 2.0 - direction;
    direction += 0.5;
    if (direction > 2.0) direction -= 2.0;
    move.direction = direction;
    return move;
}

int32_t MeterAmount(const CHARA_DATA& fighter, const CHARA_DATA& opponent, int32_t delta) {
    const BtlSideGaugeServices& gauge = BtlSideGauge_Services();
    const int32_t side = fighter.side;
    // The lower bound of 1 keeps the division below defined. More bars mean smaller gains and
    // larger losses: at 3 bars the scales are 3 and 2, so a delta of 100 gains 150 and -100 costs
    // 100; at 1 bar the loss scale rounds to 0.
    const int32_t bars = std::clamp(Hook_Ask(gauge.meterBars, 0, side), 1, 6);
    const int32_t gainScale = 9 / bars;
    const int32_t lossScale = bars * 75 / 100;
    const bool opponentBusy = IsBusy(opponent);
    int32_t amount = 0;
    if (delta < 0) {
        amount = opponent.IsMoveName(kCaptureMove) ? 0 : delta * lossScale / 2;
        if (opponentBusy) amount /= 2;
    } else {
        // A busy opponent cancels a gain but merely halves a loss. Gauge modes 1 and 3 halve gains
        // alone.
        amount = opponentBusy ? 0 : gainScale * delta / 2;
        const int32_t mode = Hook_Ask(gauge.gaugeMode, 0, side);
        if (mode == 1 || mode == 3) amount /= 2;
    }
    return amount;
}

}  // namespace

int32_t PressureMeter_Update(CHARA_DATA& fighter, BtlPressureRecord& record) {
    // Keeps the meter to one run per frame however many animation steps the fighter takes; other
    // counts leave the record untouched.
    if (fighter.animStepCount != 1) return 0;
    if (g_BtlRoundPhase != 0) {
        ResetToMidpoint(record);
        return 0;
    }
    const CHARA_DATA* opponent = Chara_FindNearestEnemy(fighter, kDistanceHorizontal, 0);
    if (!opponent) return 0;

    const int32_t myX = MeterVisibleX(fighter);
    const int32_t itsX = MeterVisibleX(*opponent);
    const int32_t middle = int32_t((int64_t(myX) + itsX) / 2);
    const int32_t dx = int32_t(int64_t(middle) - record.centre);
    const int32_t dy = int32_t(int64_t(kResetHeight) - record.heightMark);
    const CentreMove move = MeasureMove(dx, dy);

    const int32_t v = Trunc_ToInt32(move.distance * 1000.0);
    // A tenth of the gap is both the centre's step and the base of the delta. A midpoint 4000
    // units ahead of the centre gives q 400 and, when forward, a delta of 100, the upper limit.
    const int32_t q = v / 10;
    const bool forward = (move.direction < 1.0 && myX < itsX) || (move.direction > 1.0 && myX >= itsX);
    // A change of direction steps the counter back by one instead of clearing it, so a brief
    // reversal doesn't lose the built-up press.
    record.pressCounter += forward ? 1 : -1;
    int32_t delta = std::clamp(q * (forward ? 1 : -1) / 4, -100, 100);
    // Pressing counts from the 16th net run and backing off from the 46th, so retreat is tolerated
    // longer.
    if (record.pressCounter <= 15 && record.pressCounter >= -45) delta = 0;
    // A midpoint within 1024 units of the centre counts as standing still and ends the press,
    // though the centre still moves on below.
    if (v <= 1024) {
        record.pressCounter = 0;
        delta = 0;
    }
    record.lastDelta = delta;
    record.stepX = Trunc_ToInt32(DetSin(move.direction * kMeterPi) * q);
    record.stepY = 0;

    // Just the payment depends on this; the counter and centre advance even while the fighter
    // can't act.
    if (!IsBusy(fighter) && BtlPlayer_IsFreeToAct(fighter.side)) {
        const int32_t amount = MeterAmount(fighter, *opponent, delta);
        const BtlSideGaugeServices& gauge = BtlSideGauge_Services();
        // The lock holds back gains, while losses still go through.
        if (amount != 0 && (amount < 0 || !Hook_Ask(gauge.gainLocked, false, int32_t(fighter.side))))
            Hook_Call(gauge.addMeter, int32_t(fighter.side), amount);
    }
    // Moving a tenth of the way makes the centre trail the fighters, so a gap, and with it a
    // delta, lasts only while they keep moving or shortly after.
    record.centre += record.stepX;
    record.heightMark += record.stepY;
    return 1;
}

void PressureMeter_Reset() {
    for (BtlPressureRecord& record : g_BtlPressureRecords) record = BtlPressureRecord{};
}

namespace {
// Six 32-bit words for each of two records make the 48 bytes; reordering or adding fields changes
// the format for Save and Load alike.
constexpr auto kVisitPressure = [](auto& ar, auto& records) {
    for (auto& r : records) ar.Fields(r.centre, r.heightMark, r.stepX, r.stepY, r.pressCounter, r.lastDelta);
};
}  // namespace

size_t PressureMeter_Save(uint8_t* out, size_t room) {
    return Snap_Save(out, room, kVisitPressure, g_BtlPressureRecords);
}

size_t PressureMeter_Load(const uint8_t* in, size_t size) {
    return Snap_Load(in, size, kVisitPressure, g_BtlPressureRecords);
}

// The lesson's life and gauge rules, applied every frame of a lesson: life
// held at a share of the maximum while a side is not being hit, the gauge
// held full, empty or at half, and the bar meters and shared gauge the
// lesson's tug type asks for.
#include <algorithm>

#include "chara/state/battle_flow_state.h"
#include "tutorial/tutorial_manager.h"

namespace {
// One bar in the units AddMeter takes; bar counts from the lesson are multiplied by it.
constexpr int32_t kMeterBar = 10000;
constexpr int32_t kMeterEmpty = -9999;
constexpr int32_t kMeterCleared = -120000;
constexpr int32_t kMeterStateSpent = 10;
// Marks in gaugeRefill that a side was hit; it is a flag, not an amount.
constexpr int32_t kRefillAfterHit = 255;
constexpr int32_t kNoSide = -1;

const LessonGaugeServices& Gauges() { return TutorialManager_Services().gauges; }

// A query that was not supplied reads as 0, so the arithmetic below needs no null checks.
int32_t Ask(int32_t (*query)(int32_t), int32_t side) { return query ? query(side) : 0; }

void AddMeter(int32_t side, int32_t amount) {
    if (Gauges().addMeter) Gauges().addMeter(side, amount);
}
void HoldMeter(int32_t side, int32_t hold) {
    if (Gauges().setMeterHold) Gauges().setMeterHold(side, hold);
}
void SetShared(int32_t value) {
    if (Gauges().setShared) Gauges().setShared(value);
}
int32_t SharedMax() { return Gauges().sharedMax ? Gauges().sharedMax() : 0; }
// The fullest the shared gauge is set: one below its maximum.
int32_t SharedTop() { return std::max(SharedMax() - 1, 0); }

// Life percent of the hptype: 0 full, 1 thirty percent, others no rule.
int32_t LifePercent(int32_t hptype) { return hptype == 0 ? 100 : hptype == 1 ? 30 : -1; }

// Kind 0 on either side passes whatever the other is, as do 2 with 2 and 2 with 3 in either order;
// 3 with 3 is refused.
bool SharedKindsAllow(int32_t a, int32_t b) {
    return (a == 2 && b == 2) || a == 0 || b == 0 || (a == 2 && b == 3) || (a == 3 && b == 2);
}
}  // namespace

// Works in two parts: life and gauge for each side, then the meters and the shared gauge for the
// pair. In the second part later calls build on earlier ones, so the order of the blocks matters.
void CTutorialManager::ApplyGaugeRules() {
    const CTutorialInfo_Item* lesson = GetCurrentLesson();
    if (!lesson || runKind == kTutorialRunChallenge) return;
    const LessonGaugeServices& g = Gauges();
    for (int32_t side = 0; side < 2; ++side) {
        bool hit = g.inStun && g.inStun(side);
        if (!lesson->ko) {
            if (hit) {
                gaugeRefill = kRefillAfterHit;
            } else {
                gaugeLock = 1;
                // The mark left by a hit becomes 1 on the first pass of a side that is not hit,
                // and 0 on the next. Both sides share gaugeRefill and gaugeLock, so side 1 sees
                // what side 0 has just written.
                gaugeRefill = gaugeRefill == kRefillAfterHit ? 1 : 0;
            }
        } else if (gaugeLock == 1) {
            // In a ko lesson the lock has to be set before this call; life is then put to the
            // target even for a side in stun.
            hit = false;
        }
        const int32_t percent = LifePercent(lesson->hptype);
        if (gaugeLock == 1 && percent >= 0) {
            // The product is taken in 64 bits so a large maximum cannot overflow. With hptype 1
            // and a maximum of 10000 the target is 3000.
            const int32_t target = int32_t(int64_t(percent) * Ask(g.maxLife, side) / 100);
            // A side being hit is only brought down to the target, never raised. With a target of
            // 3000, life 3500 becomes 3000, while 2500 stays until the hit is over.
            if (target < Ask(g.life, side) || !hit) {
                if (g.setLife) g.setLife(side, target);
            }
            if (g.checkLowLife) g.checkLowLife(side);
        }
        // Skips the gauge rules alone; the life rule has already run for this side.
        if (g.gaugeRulesOff && g.gaugeRulesOff(side)) continue;
        const int32_t max = Ask(g.gaugeMax, side);
        const bool still = sideBusy[size_t(side)] == 0 && anyAttack == 0;
        const auto setGauge = [&](int32_t value) {
            if (!still || !g.addGauge) return;
            // The level is reached by taking the whole maximum off and adding the value. For
            // exstype 4 and a maximum of 10000 the calls are -10000 and 5000.
            g.addGauge(side, -max);
            g.addGauge(side, value);
        };
        switch (lesson->exstype) {
            case 1:
                setGauge(max);
                break;
            case 2:
                setGauge(0);
                break;
            case 3:
                // Unlike the other types, this one does not wait for the sides to be still.
                if (g.addGauge) g.addGauge(side, max);
                break;
            case 4:
                setGauge(max / 2);
                break;
            default:
                break;
        }
    }

    const int32_t player = g_BtlModeInfo.humanSide;
    // Holds only while humanSide is 0 or 1.
    const int32_t enemy = 1 - player;
    // Holds are released on each call, so that just the ones this tugtype sets below remain.
    for (int32_t side = 0; side < 2; ++side) HoldMeter(side, 0);
    if (g.setSharedHold) g.setSharedHold(0);
    // Chosen in the switch but applied further down, after the starting bars have been added.
    int32_t held = kNoSide, partner = kNoSide;
    bool shared = false;
    const int32_t tug = lesson->tugtype;
    switch (tug) {
        case 1:
            held = enemy;
            break;
        case 2:
            held = player;
            break;
        case 3:
            held = enemy, partner = player, shared = true;
            break;
        case 4:
            held = player, partner = enemy, shared = true;
            break;
        case 5:
            for (int32_t side = 0; side < 2; ++side) {
                AddMeter(side, kMeterEmpty);
                HoldMeter(side, 1);
            }
            SetShared(0);
            if (g.setSharedHold) g.setSharedHold(-1);
            break;
        default:
            if (tug >= 100 && tug <= 112) {
                // Takes twelve bars off before the wanted number goes on, so bars do not pile up
                // from frame to frame. Tugtype 103 subtracts 120000 and then adds 30000.
                AddMeter(player, kMeterCleared);
                if (Ask(g.meterState, player) == kMeterStateSpent) {
                    AddMeter(player, -99999);
                    SetShared(0);
                }
                AddMeter(player, (tug - 100) * kMeterBar);
                shared = true;
                AddMeter(enemy, kMeterCleared);
                HoldMeter(enemy, 1);
            }
            break;
    }
    if (gaugeStartPending) {
        // With tsvalue 50 and a maximum of 1000 the gauge starts at 500; 100 gives 1000, which is
        // cut to 999. A maximum of 0 gives 0.
        if (tug == 0) SetShared(std::clamp(int32_t(int64_t(lesson->tsvalue) * SharedMax() / 100), 0, SharedTop()));
        AddMeter(0, lesson->starttug_p * kMeterBar);
        AddMeter(1, lesson->starttug_e * kMeterBar);
        gaugeStartPending = 0;
    }
    // Comes after the starting bars so that the held side has this amount taken from them too.
    if (held != kNoSide) {
        AddMeter(held, kMeterEmpty);
        HoldMeter(held, 1);
    }
    // Types 3 and 4 also need the partner's meter state to be 0; types 100 to 112 name no partner
    // and pass that test.
    if (shared && (partner == kNoSide || Ask(g.meterState, partner) == 0) &&
        Ask(g.meterState, 0) != kMeterStateSpent && Ask(g.meterState, 1) != kMeterStateSpent &&
        SharedKindsAllow(Ask(g.meterKind, 0), Ask(g.meterKind, 1)))
        SetShared(SharedTop());
    gaugeStartPending = 0;
    // The lock serves one call and must be set anew for the next. The early return above leaves it
    // as it was.
    gaugeLock = 0;
}

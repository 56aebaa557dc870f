// The guard decision of the impact step: one answer for all the hit records
// a defender collected in a frame. Each record's guard kind (standing,
// crouching, airborne) comes from the held direction, or for a CPU fighter
// that means to guard from the attack itself; an attack whose hit
// conditions carry the kind's guardable bit is guarded. Strict guard (the
// defender's guard-state byte, or the training dummy's guard setting) also
// needs the kind's extra bit, which some attacks cancel.
#pragma once
#include <cstdint>

class CHARA_DATA;

enum BtlImpactGuard : int32_t {
    kImpactNotGuarded = 0,
    kImpactGuardedByInput = 1,
    kImpactGuardedByFrame = 2,  // the defender's move guards by itself
};

struct BtlGuardOutcome {
    int32_t result = kImpactNotGuarded;
    bool strict = false;
    int32_t posture = 0;  // the guard posture the records leave (0 standing, 1 airborne, 2 crouching)
};

// Records with attack flags go before those without: each is swapped with
// the first earlier record whose attack flag byte is 0.
void BtlImpact_OrderRecords(CHARA_DATA& defender);
// Strict guard is on for the defender.
bool BtlImpact_StrictGuard(CHARA_DATA& defender);
// The guard decision over the defender's records, in order. A record
// without attack data, with no hit conditions or without a guard kind
// ends it unguarded. A CPU defender with several records guards only when
// the bits their conditions share still guard. Tells the CPU defender's
// reader the outcome.
BtlGuardOutcome BtlImpact_DecideGuard(CHARA_DATA& defender);

// The damage formula: turns the base damage of one hit into the life the
// defender loses. The caller fills a request, calls BtlDamage_Calc and takes
// the figures from the request.
//
// The base damage passes the battle rule's damage level (70, 85, 100, 125,
// 180 percent), the Survival bonus on the CPU's hits from the tenth win on,
// the attacker's attack percent and its owner side's damage reduction; then
// either the guard rules (chip damage) or the defender's hit scaling, the
// attacker side's combo scaling and the defender's posture percent; a
// normal hit never falls below the move's guaranteed minimum, and any hit
// that has damage at all deals at least 1. Last come the liberation and TUG
// bonuses. Every factor is an integer percent whose product is divided
// with truncation towards zero; products are taken in 64 bits and a result
// beyond 32 bits is held at the nearest 32-bit value.
#pragma once
#include <cstdint>

class CHARA_DATA;

// Bits of BtlDamageRequest::flags.
enum BtlDamageFlag : uint8_t {
    kDamageGuarded = 0x2,  // a guarded hit: chip damage
    kDamageOwnChip = 0x4,  // with kDamageGuarded: the attacker's own chip percentage
};

struct BtlDamageRequest {
    CHARA_DATA* defender = nullptr;
    CHARA_DATA* attacker = nullptr;  // may be none
    int32_t hitKind = 0;             // 1 from hit resolution; not read here
    int32_t baseDamage = 0;
    int32_t minimumPercent = 0;  // 0 or less: no minimum
    int32_t proration = 0;       // combo scaling the hit applies to the attacker side; 0 none
    // Results.
    int32_t attackDamage = 0;  // after the rule, mode and attacker factors
    int32_t result = 0;
    int32_t resultBeforeBonuses = 0;
    int32_t bonusTotal = 0;  // the liberation and TUG bonuses
    int32_t extra = 0;
    int32_t flooredMinimum = 0;  // the minimum, when the following hit would fall below it
    int32_t minimum = 0;         // normal hits only
    uint8_t flags = 0;
};

// The final damage, also stored as the request's result. Updates the
// defender owner's hit-scaling percentage and hit latch and the attacker
// side's combo scaling.
int32_t BtlDamage_Calc(BtlDamageRequest& request);

// The guaranteed minimum of a hit of `damage` (after the rule and Survival
// steps): 80 % of the move's minimum percent of it, the percent first scaled
// by the attacker's (or its parent's) two minimum-damage bytes; 0 when the
// percent is 0 or less.
int32_t BtlDamage_Minimum(const BtlDamageRequest& request, int32_t damage);

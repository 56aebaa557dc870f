// Hit information: the figures of one landed hit that the impact step works
// with before the damage formula: which vector the hit plays (counter-hit
// and alternative vectors), whether it is a counter hit, the hit stop of
// both sides, the damage scaling by both fighters' life, and the guard
// damage rate. The impact step fills a BtlHitInfo per hit record.
#pragma once
#include <cstdint>

#include "chara/battle_object.h"

struct BtlHitInfo {
    int32_t vector = -1;        // -1 none, -2 the attacker takes the defender
    int32_t savedVector = -1;   // the vector -2 replaced
    int32_t counter = 0;        // 0 none, else the counter-hit kind 1 or 2
    int32_t damage = 0;
    int32_t hitStopAttacker = 0;
    int32_t hitStopDefender = 0;
    int32_t defenderGain = 0;
    int32_t attackerGain = 0;
};

// Counter-hit kind of a frame's counter setting: 1 gives 2, 2 gives 1, 3
// gives 2 or 0 and 4 gives 1 or 0 at random (the battle's generator), other
// settings 0.
int32_t BtlHit_GetCounterKind(int32_t setting);
// A vector number from a counter or alternative column: above 9999 it names
// vector n - 10000.
int32_t BtlHit_ColumnVector(int32_t vector);
// The hit stop of both sides from the attack's hit-stop level (the current
// table's hit-stop list): the defender takes the level's value, the attacker
// too, or on a counter hit the level's counter value when listed, else the
// value x 13 / 10. A level outside the list gives 0.
void BtlHit_HitStops(int32_t level, bool counter, BtlHitInfo& info);
// On a counter hit: a non-zero `value` replaces the attacker's hit stop, else
// it grows by 30 %.
void BtlHit_ScaleHitStop(BtlHitInfo& info, int32_t value);
// The part of a damage that a guard lets through, in percent: 100 - (100 -
// r) x c / 100, with r the rate (100 when 0 or less) and c the chip factor
// (50 when 0).
int32_t BtlHit_GetGuardDamageRate(int32_t rate, int32_t chip);
// The damage of `base` scaled by both fighters' state: the attacker's rate
// (its status record's attack rate when below 1), then the defender's and
// the attacker's life levels (a quarter of the maximum life each, at most 3)
// pick a percentage of their status records that moves the damage back
// towards `base`. Never negative.
int32_t BtlHit_ScaleDamage(CHARA_DATA& defender, CHARA_DATA& attacker, int32_t base, int32_t rate);

// Hit information: the figures of one landed hit that the impact step works
// with around the damage formula: which vector the hit plays (the attack's
// column for the defender's posture, or the set's counter-hit vector),
// whether it is a counter hit, the hit stop of both sides, the hit stun, the
// damage scaling by both fighters' life, whether the hit may land at all, and
// the base that the meter gain of both sides starts from
// (battle/impact/hit_gauge.h). Chip damage is the damage formula's
// (battle/impact/damage_formula.h).
//
// The impact step, per hit record: BtlHit_BuildInfo (its `damage` is the
// attack's damage scaled by both fighters' state), the damage formula on
// that damage, BtlHit_AddGauge, then BtlHit_SetHitStun for the reaction it
// starts.
#pragma once
#include <cstdint>

#include "chara/objects/battle_object.h"

struct Kdx6AtRecord;

struct BtlHitInfo {
    const Kdx6AtRecord* attack = nullptr;
    int32_t hitIndex = 0;       // hits the attack landed before this one
    int32_t firstHit = 0;       // 1 for the attack's first hit
    int32_t guarded = 0;
    int32_t allowed = 1;        // 0: the hit does not land (the impact passes the record over)
    int32_t vector = -1;        // -1 none, -2 the attacker takes the defender
    int32_t savedVector = -1;   // the vector -2 replaced
    int32_t counter = 0;        // 0 none, else the counter-hit kind 1 or 2
    int32_t counterSource = 0;  // the defender's counter-hit setting
    int32_t guardValue = 0;     // a guard's meter base: the attack's guard value, else its damage
    int32_t damage = 0;         // the scaled damage the damage formula starts from
    int32_t gainBase = 0;       // a hit's meter base: the attack's damage
    int32_t hitStopAttacker = 0;
    int32_t hitStopDefender = 0;
    int32_t autoGuard = 0;  // 1 while the attacker's guard mode is set
    int32_t hold = 0;       // the attack holds the defender
    int32_t defenderGain = 0;  // meter actually added to each side
    int32_t attackerGain = 0;
    int32_t stunPercent = 100;  // the attacker side's combo scaling of the hit stun
};

// Fills the record for `attack` of `attacker` landing on `defender`, guarded
// or not. The damage is the attack's damage through BtlHit_ScaleDamage
// with the attacker's status rate. The vector is the attack's hit or guard column of the defender's
// posture; on a counter hit the set's counter-hit vector replaces it (unless
// the attack has kAttackAttrNoCounterVector), and the set's alternative
// vector ("HitFlagVector") replaces that when the defender's owner carries
// the bit the set checks ("HitFlagCheck"). Column vectors above 9999 name
// vector n - 10000. A vector whose first step names its motion by a name
// the attacker's motion list lacks becomes none (-1). The hit stop: the attack's
// override when it has one (only on its first hit with
// kAttackAttrFirstHitStop), else the value of its hit-stop level; the
// defender takes none with kAttackAttrAttackerStopOnly and its second
// level's value with kAttackAttrSecondStopLevel; on a counter hit the
// attacker takes the level's counter value when listed, else 30 % more.
// In the single-player practice modes (training, arcade training and the
// lessons) only a hit on the side's active fighter is allowed.
void BtlHit_BuildInfo(BtlHitInfo& info, CHARA_DATA& attacker, CHARA_DATA& defender, const Kdx6AtRecord& attack,
                      bool guarded);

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
// The damage of `base` scaled by both fighters' state: the attacker's rate
// (its status record's attack rate when below 1), then the defender's and
// the attacker's life levels (a quarter of the maximum life each, at most 3)
// pick a percentage of their status records that moves the damage back
// towards `base`. Life below 0 is level 0; a maximum life under 4 (no
// quarters to count) is level 3. Never negative, and a product beyond 32
// bits does not wrap.
int32_t BtlHit_ScaleDamage(CHARA_DATA& defender, CHARA_DATA& attacker, int32_t base, int32_t rate);

// How the defender's reaction takes the hit: whether the stun and the
// vector apply, and for how long the stun holds.
struct BtlHitStun {
    uint8_t applyStun = 1;    // cleared by kAttackAttrNoStun and by a stun of -1
    uint8_t applyVector = 1;  // cleared by kAttackAttrNoVector
    uint8_t marker = 1;       // a stun length is given: cleared by kAttackAttrNoStunMarker and other negatives
    int32_t frames = -1;      // the stun length
    uint8_t knockDown = 0;
};
// The hit stun of a record with a vector (false, `out` untouched, without
// one): the attack's stun, or when 0 the first step's time of the vector;
// 80 % longer on a counter hit, then scaled by the record's stun percentage
// (at least 1 frame); the hit knocks down unless the attack has
// kAttackAttrNoKnockDown.
bool BtlHit_SetHitStun(const BtlHitInfo& info, BtlHitStun& out);

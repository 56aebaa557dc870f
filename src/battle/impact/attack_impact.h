// The attack impact and the clash check. The impact step, at the start of
// the update after the collision phase, turns the hit records left on each
// fighter into consequences: the guard decision (impact_guard.h), the hit
// point, damage through the damage formula, drain, score, the knock-out
// check, hit stop, the reaction vector, the hit marks (hit_marks.h), the
// capture of a single-target hit, and the "AttackImpact" and
// "DamageImpact" calls. The clash check, in the collision phase, stops two
// attacks of the same clash class that meet with a fixed hit stop instead
// of letting them hit.
#pragma once
#include <cstdint>

class CHARA_DATA;

// Results in the impact information.
enum BtlImpactResult : int16_t {
    kImpactGuarded = 1,
    kImpactHit = 2,
    kImpactClash = 4,
};

constexpr int32_t kClashHitStop = 25;

// Consumes the defender's hit records of the frame. Without records it
// requests the proximity-guard move the held direction asks for.
void BtlImpact_Process(CHARA_DATA& defender);
// Every live pool fighter in collision-list order, then the frame's records
// are gone.
void BtlImpact_Pass();
// The reaction set a fighter knocked out by a throw's release `vector`
// falls with: the set's KO vector as a strike's knock-out takes it, except
// in network play, where the vector stays.
int32_t BtlImpact_KoReactionVector(int32_t vector);

// 1 when the object's attack took part in a clash check; clashes found stop
// both attacks (kClashHitStop frames), tell both scripts and spark
// "Eff_Sousai" at each clash point.
int32_t BtlClash_Check(CHARA_DATA& attacker);
// The object may clash: hits left, not in hit stop, a clash class, attack
// data whose conditions allow it.
bool BtlClash_CanClash(const CHARA_DATA& object);

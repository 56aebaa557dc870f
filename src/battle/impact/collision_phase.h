// The hit work of the battle frame, called by the frame in its fixed order
// (battle/loop/battle_frame.cpp): the hit interrupts at the start of the
// update, the effect objects' interrupts and collisions, the stale hit
// records after the character loop, and the collision phase of the
// fighters. The attack impact itself is BtlImpact_Pass
// (battle/impact/attack_impact.h).
#pragma once
#include <cstdint>

// The hit interrupt of a whole update phase: phase 3 (the update's start)
// visits every pool fighter in use, which also ends a grab that never
// ends; other phases visit the collision list.
void BtlCollision_HitInterruptAll(int32_t phase);
// The effects' phase-0 commands, unless stop time freezes every object and
// the effect does not run through it.
void BtlCollision_EffectInterrupts();
// The effects' collision phase: their phase-1 commands, the attack catch of
// an effect not in hit stop and the clashes, then their attacks against the
// fighters.
void BtlCollision_EffectCollisions();
// Every fighter in use drops the hit records that outlived their frame.
void BtlCollision_DropStaleRecords();
// The fighters' collision phase: the hit-state and push-apart bookkeeping,
// then per fighter of the collision list in order the hit interrupt with
// phase 1, the attack catch (unless a throw lock forbids it) and the clash
// check; then per fighter the multi-target and the single-target hit
// detection (the latter only while it took no hit record this frame).
void BtlCollision_Phase();

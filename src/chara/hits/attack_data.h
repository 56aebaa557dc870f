// Which values of a frame's kdx6 records hit resolution reads, under the
// names the hit code uses. The attack record (AT) gives the attack's hit
// conditions ("ATGD": the guardable and reaction conditions), its flag byte
// ("ATKK": 0x01 single-target, 0x02 test hurt box 0 only, 0x04 test the
// target's foot point, 0x08 and 0x40 the invulnerability choice), its
// property flags ("ATF1": 0x200 may hit its own side, 0x1000000 gives meter
// when it starts), its meter value ("ATCA"), hit-stop level ("ATHS"),
// scaling ("ATSP") and decay ("ATVD"). The motion-state record (AS) gives
// the posture, the body state (the invulnerability kind) and the attack and
// defend group masks.
//
// What a landed hit reads besides (hit_information.h, combo_record.h): the
// damage ("ATAT"), the second hit-stop level ("ATSH") and the hit-stop
// override ("ATHH", frames; 0 none), the hit stun ("ATAB", frames; 0 takes
// the vector step's time), the guard value that a guard's meter gain starts
// from ("ATGN"; 0 takes the damage), the special percent of a fighter's
// special list ("ATSA"), the combo's first-hit percent ("ATRF"), the hit
// stun's combo percent ("ATNG") and its first-hit percent ("ATBG"); the
// property flags carry the hit's attribute bits (AttackAttribute).
#pragma once
#include <cstdint>

#include "chara/objects/battle_object.h"
#include "sprite/kdx6_pattern.h"

// The hit conditions of an object without attack data: none at all.
constexpr uint32_t kHitConditionsNone = 0x40000000;

enum AttackFlagByte : uint8_t {
    kAttackSingleTarget = 0x01,
    kAttackBodyBoxOnly = 0x02,
    kAttackFootPoint = 0x04,
    kAttackInvulPierce = 0x08,
    kAttackInvulOwnConditions = 0x40,
};

enum AttackProperty : uint32_t {
    kAttackPropHitsOwnSide = 0x200,
    kAttackPropMeterOnStart = 0x1000000,
};

// Attribute bits of a landed hit, in the property flags.
enum AttackAttribute : uint32_t {
    kAttackAttrNoStun = 0x80,            // the defender's stun is not applied
    kAttackAttrNoStunMarker = 0x100,     // clears the hit stun's third flag
    kAttackAttrAttackerStopOnly = 0x400,  // the defender takes no hit stop
    kAttackAttrNoCounterVector = 0x4000,  // a counter hit keeps the attack's vector
    kAttackAttrHold = 0x8000,            // the hit holds the defender
    kAttackAttrFirstHitStop = 0x10000,   // the first hit takes the hit-stop override
    kAttackAttrNoKnockDown = 0x20000,
    kAttackAttrNoVector = 0x800000,      // the vector is not started
    kAttackAttrSecondStopLevel = 0x2000000,  // the defender's hit stop from the second level
};

inline uint32_t Attack_HitConditions(const Kdx6AtRecord& at) { return at.guard; }
inline uint8_t Attack_FlagByte(const Kdx6AtRecord& at) { return at.kk; }
inline uint32_t Attack_Properties(const Kdx6AtRecord& at) { return at.flags1; }
inline int32_t Attack_MeterValue(const Kdx6AtRecord& at) { return at.ca; }
inline uint8_t Attack_HitStopLevel(const Kdx6AtRecord& at) { return at.hs; }
inline uint8_t Attack_ScalingPercent(const Kdx6AtRecord& at) { return at.sp; }
inline int32_t Attack_DecayValue(const Kdx6AtRecord& at) { return at.vd; }
inline int32_t Attack_Damage(const Kdx6AtRecord& at) { return at.at; }
inline uint8_t Attack_SecondStopLevel(const Kdx6AtRecord& at) { return at.sh; }
inline int32_t Attack_HitStopOverride(const Kdx6AtRecord& at) { return at.hh; }
inline int32_t Attack_HitStun(const Kdx6AtRecord& at) { return at.ab; }
inline int32_t Attack_GuardValue(const Kdx6AtRecord& at) { return at.gn; }
inline int32_t Attack_SpecialPercent(const Kdx6AtRecord& at) { return at.sa; }
inline int32_t Attack_FirstHitPercent(const Kdx6AtRecord& at) { return at.rf; }
inline int32_t Attack_StunPercent(const Kdx6AtRecord& at) { return at.ng; }
inline int32_t Attack_FirstHitStunPercent(const Kdx6AtRecord& at) { return at.bg; }

// The attack record of the object's current frame; none when it does not
// attack.
inline const Kdx6AtRecord* Chara_AttackData(const CHARA_DATA& object) {
    return object.frameRecord ? object.frameRecord->at.get() : nullptr;
}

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
#pragma once
#include <cstdint>

#include "chara/battle_object.h"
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

inline uint32_t Attack_HitConditions(const Kdx6AtRecord& at) { return at.guard; }
inline uint8_t Attack_FlagByte(const Kdx6AtRecord& at) { return at.kk; }
inline uint32_t Attack_Properties(const Kdx6AtRecord& at) { return at.flags1; }
inline int32_t Attack_MeterValue(const Kdx6AtRecord& at) { return at.ca; }
inline uint8_t Attack_HitStopLevel(const Kdx6AtRecord& at) { return at.hs; }
inline uint8_t Attack_ScalingPercent(const Kdx6AtRecord& at) { return at.sp; }
inline int32_t Attack_DecayValue(const Kdx6AtRecord& at) { return at.vd; }

// The attack record of the object's current frame; none when it does not
// attack.
inline const Kdx6AtRecord* Chara_AttackData(const CHARA_DATA& object) {
    return object.frameRecord ? object.frameRecord->at.get() : nullptr;
}

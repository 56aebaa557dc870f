// The attack catch: a fighter in a catching stance (its atkCatch slot runs
// and names a catch box of its frame) takes an opponent whose attack touches
// that box, the fighter's script having the last word ("CheckAttackCatch").
// It runs in the collision phase, before the clash check.
//
// The catch record is the atkCatch slot (box index, clear mask, time) with
// the catch flags beside it (atkCatchFlags, below).
#pragma once
#include <cstdint>

#include "chara/objects/battle_object.h"

enum BtlCatchFlag : uint32_t {
    kCatchStandGuardable = 0x1,   // also: the catcher loses one remaining hit instead of all
    kCatchAirGuardable = 0x2,     // also: the caught attacker loses one remaining hit
    kCatchCrouchGuardable = 0x4,  // also: the catcher's remaining hits are untouched
    kCatchUnguardablePlain = 0x8,  // also: the caught attacker gets the reverse reaction
    kCatchUnguardableFlagged = 0x10,
    kCatchWhileStanding = 0x20,
    kCatchWhileAirborne = 0x40,
    kCatchWhileCrouching = 0x80,
    kCatchSpecialStand = 0x100,
    kCatchSpecialAir = 0x200,
    kCatchSpecialCrouch = 0x400,
    kCatchKeepInvul = 0x10000,  // refuses attacks with condition 0x4000, keeps the invulnerability bytes
};

// Reaction flags of a catch and of its reverse.
constexpr uint32_t kCatchReaction = 0x800F;
constexpr uint32_t kCatchReverseReaction = 0x400F;

// The collision phase tries the catch only for an object that is not frozen
// by its hit stop and is not locked in a throw: neither held nor holding.
bool BtlCatch_MayCatch(const CHARA_DATA& catcher);
// The catch box of the catcher's frame in world units; false while the
// record does not run or names no box.
bool BtlCatch_GetBox(const CHARA_DATA& catcher, ContactRect& out);
// The attacker's attack may be caught by the catcher's flags.
bool BtlCatch_AttackQualifies(const CHARA_DATA& catcher, const CHARA_DATA& attacker);
// Tries the live objects of the update list in order; at the first whose
// attack touches the catch box the script decides: 1 takes the attacker
// (reactions, links, remaining hits by the flags) and answers 1, anything
// else ends the check for this frame with 0.
int32_t BtlCatch_Check(CHARA_DATA& catcher);

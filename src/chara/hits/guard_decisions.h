// Guard decisions: whether a fighter may guard, in which posture the
// direction it holds guards, and whether an opponent's attack is close
// enough that holding back already raises the guard (proximity guard). The
// impact step asks them when a hit lands, the scripts every frame while the
// fighter holds back.
//
// Where the object model keeps what they read: the guard reach is the status
// record's "GuardRange"; the move's guard bits (0x100 standing, 0x200
// crouching, 0x400 airborne) and its reverse-guard bit (bit 31) are in the
// current frame's "ASF0" flags; the forced state is the asStatusFlag slot
// (0x4 reverse, 0x10, 0x20, 0x40 the guard bits) while it runs; the facing
// change counter is turnDelay; the guard mode and guard lock are the fields
// of the hit-resolution block.
#pragma once
#include <cstdint>

#include "chara/objects/battle_object.h"

// Guard results.
enum BtlGuardResult : int32_t {
    kGuardNone = 0,
    kGuardStanding = 1,
    kGuardCrouching = 2,
    kGuardAir = 3,
};

// Numpad masks: back directions 1, 4, 7 and forward 3, 6, 9 (bit d for d).
constexpr uint32_t kGuardBackMask = 146;
constexpr uint32_t kGuardFrontMask = 584;
// The reach of the proximity guard without a status record (512 pixels).
constexpr int32_t kGuardDefaultReach = 65536;

// An opponent's attack box lies in the guard range in front of the object
// ([x - reach, x] facing left, [x, x + reach] facing right), or the
// object's x lies in an opponent's proximity-guard box (the hurt box 8
// beyond the one its virtualGuardFlag slot names). An opponent whose
// atkGuardFlag slot runs with 0, or does not run while its guard mode is 1,
// counts for neither.
int32_t BtlChara_CheckVGuardRange(const CHARA_DATA& object);
// The result the proximity-guard keep check gives: 0 for non-fighters,
// tag partners, blocked or stopped objects and out of range; else the guard
// posture of the held direction.
int32_t BtlChara_CheckVGuard(CHARA_DATA& object);
// The guard posture that the held direction gives; `forced` guards whatever
// is held; `attacker` (may be none) is the attacking object with its
// attack's flag byte.
int32_t BtlChara_GetGuardPosture(const CHARA_DATA& object, bool forced, const CHARA_DATA* attacker);
// Guard bits 0x100..0x400 of the current move (the forced state while it
// runs).
int32_t BtlChara_GetGuardBits(const CHARA_DATA& object);
// `flag`, inverted while the move reverses guarding.
int32_t BtlChara_GuardReverse(const CHARA_DATA& object, int32_t flag);
// The object may guard now.
bool BtlChara_CanGuard(const CHARA_DATA& object);
// Kind maps: 1 -> 0, 2 -> 2, 3 -> 1, other -1; and 0 -> 1, 1 -> 3, 2 -> 2,
// other 0 (a posture to its guard result).
int32_t BtlGuard_KindToIndex(int32_t kind);
int32_t BtlGuard_PostureToResult(int32_t posture);

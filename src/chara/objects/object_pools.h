// The battle object pools: 12 fighters, one standalone fighter (it holds the
// common effect data) and 2000 effect objects, built before the game starts
// and kept for the whole run.
//
// Snapshots and the script status stack name objects by 32-bit handles that
// stay valid across a restore into the same pools: 0 is none, and an object's
// handle is 1 + its global index (fighters 0-11, the standalone fighter 12,
// effect objects 13-2012).
#pragma once
#include <cstdint>

#include "chara/objects/battle_object.h"

constexpr int32_t kBtlPlayerCount = 12;
constexpr int32_t kBtlEffectCount = 2000;

using BtlObjHandle = uint32_t;
constexpr BtlObjHandle kBtlObjHandleNone = 0;
constexpr BtlObjHandle kBtlObjHandleStandalone = 1 + kBtlPlayerCount;
constexpr BtlObjHandle kBtlObjHandleFirstEffect = kBtlObjHandleStandalone + 1;
constexpr BtlObjHandle kBtlObjHandleLast = kBtlObjHandleFirstEffect + kBtlEffectCount - 1;

extern PL_EFFECT g_BtlEffectPool[kBtlEffectCount];
extern PLAYER_DATA g_BtlStandalonePlayer;
extern PLAYER_DATA g_BtlPlayerPool[kBtlPlayerCount];

// The effect objects' reuse serials (battle_object.h) in pool order, each
// equal to its object's own field: CHARA_DATA::Reset and
// BtlObj_SetReuseSerial keep both. The effect lists' snapshot writes and
// reads all 2000 serials every frame; taken from the objects themselves,
// 2 KB apart, each cost a cache miss.
const uint16_t* BtlEffectPool_ReuseSerials();
// After an object's reuse serial changed: a pool effect's entry follows it.
void BtlObj_NoteReuseSerial(const CHARA_DATA& object);
// Sets an object's reuse serial, and a pool effect's entry with it.
void BtlObj_SetReuseSerial(CHARA_DATA& object, uint16_t serial);

// Index of `object` (an element or its base part U) in a pool of `count`
// elements starting at `pool`; -1 when it is not one of them. Compared as
// addresses so that objects outside the pool are answered, not undefined.
template <typename T, typename U>
int32_t BtlObj_IndexIn(const T* pool, int32_t count, const U* object) {
    const uintptr_t first = reinterpret_cast<uintptr_t>(static_cast<const U*>(pool));
    const uintptr_t at = reinterpret_cast<uintptr_t>(object);
    if (at < first) return -1;
    const uintptr_t offset = at - first;
    if (offset % sizeof(T) != 0 || offset / sizeof(T) >= uintptr_t(count)) return -1;
    return int32_t(offset / sizeof(T));
}

// The handle of a pool object; none for null and for objects outside the
// pools. Told by address alone: an object inside a pool is one of its
// elements, so no virtual call is needed to learn its kind. Inline, as are
// handles back to objects: every snapshot block names its links so.
inline BtlObjHandle BtlObj_GetHandle(const CHARA_DATA* object) {
    if (!object) return kBtlObjHandleNone;
    if (const int32_t index = BtlObj_IndexIn(g_BtlEffectPool, kBtlEffectCount, object); index >= 0)
        return BtlObjHandle(kBtlObjHandleFirstEffect + index);
    if (const int32_t index = BtlObj_IndexIn(g_BtlPlayerPool, kBtlPlayerCount, object); index >= 0)
        return BtlObjHandle(1 + index);
    return object == &g_BtlStandalonePlayer ? kBtlObjHandleStandalone : kBtlObjHandleNone;
}
// The pool object a handle names; none for 0 and for handles out of range.
inline CHARA_DATA* BtlObj_FromHandle(BtlObjHandle handle) {
    if (handle == kBtlObjHandleNone || handle > kBtlObjHandleLast) return nullptr;
    if (handle < kBtlObjHandleStandalone) return &g_BtlPlayerPool[handle - 1];
    if (handle == kBtlObjHandleStandalone) return &g_BtlStandalonePlayer;
    return &g_BtlEffectPool[handle - kBtlObjHandleFirstEffect];
}

// Before an object is freed: every live pool object that names it as its
// last-damage, last-catch or last-hit link forgets it.
void BtlObj_ClearLinksTo(const CHARA_DATA& object);

// The active fighter of a side: the fighter at the side's pool index, or in
// tag mode the fighter at the member list's current entry. None for a side
// other than 0 and 1 or a member entry outside the pool.
PLAYER_DATA* BtlSide_GetActiveFighter(int32_t side);

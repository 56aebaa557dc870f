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

// The handle of a pool object; none for null and for objects outside the pools.
BtlObjHandle BtlObj_GetHandle(const CHARA_DATA* object);
// The pool object a handle names; none for 0 and for handles out of range.
CHARA_DATA* BtlObj_FromHandle(BtlObjHandle handle);

// Before an object is freed: every live pool object that names it as its
// last-damage, last-catch or last-hit link forgets it.
void BtlObj_ClearLinksTo(const CHARA_DATA& object);

// The active fighter of a side: the fighter at the side's pool index, or in
// tag mode the fighter at the member list's current entry. None for a side
// other than 0 and 1 or a member entry outside the pool.
PLAYER_DATA* BtlSide_GetActiveFighter(int32_t side);

#include "chara/objects/object_pools.h"

#include "chara/state/battle_side_record.h"

// Effect objects are defined before the fighters so that they are destroyed
// after them: a fighter's destructor resets it, and the reset clears the
// parent link of every effect object it created.
PL_EFFECT g_BtlEffectPool[kBtlEffectCount];
PLAYER_DATA g_BtlStandalonePlayer;
PLAYER_DATA g_BtlPlayerPool[kBtlPlayerCount];

namespace {

// Index of `object` (an element or its base part U) in a pool of `count`
// elements starting at `pool`; -1 when it is not one of them. Compared as
// addresses so that objects outside the pool are answered, not undefined.
template <typename T, typename U>
int32_t IndexIn(const T* pool, int32_t count, const U* object) {
    const uintptr_t first = reinterpret_cast<uintptr_t>(static_cast<const U*>(pool));
    const uintptr_t at = reinterpret_cast<uintptr_t>(object);
    if (at < first) return -1;
    const uintptr_t offset = at - first;
    if (offset % sizeof(T) != 0 || offset / sizeof(T) >= uintptr_t(count)) return -1;
    return int32_t(offset / sizeof(T));
}

// Constant-initialised, so it holds zeros before any pool object is built.
uint16_t g_effectReuseSerials[kBtlEffectCount];

}  // namespace

const uint16_t* BtlEffectPool_ReuseSerials() { return g_effectReuseSerials; }

void BtlObj_NoteReuseSerial(const CHARA_DATA& object) {
    const int32_t index = IndexIn(g_BtlEffectPool, kBtlEffectCount, &object);
    if (index >= 0) g_effectReuseSerials[index] = object.reuseSerial;
}

void BtlObj_SetReuseSerial(CHARA_DATA& object, uint16_t serial) {
    object.reuseSerial = serial;
    BtlObj_NoteReuseSerial(object);
}

// Told by address alone: an object inside a pool is one of its elements, so
// no virtual call is needed to learn its kind (a snapshot names each link so).
BtlObjHandle BtlObj_GetHandle(const CHARA_DATA* object) {
    if (!object) return kBtlObjHandleNone;
    if (const int32_t index = IndexIn(g_BtlEffectPool, kBtlEffectCount, object); index >= 0)
        return BtlObjHandle(kBtlObjHandleFirstEffect + index);
    if (const int32_t index = IndexIn(g_BtlPlayerPool, kBtlPlayerCount, object); index >= 0)
        return BtlObjHandle(1 + index);
    return object == &g_BtlStandalonePlayer ? kBtlObjHandleStandalone : kBtlObjHandleNone;
}

CHARA_DATA* BtlObj_FromHandle(BtlObjHandle handle) {
    if (handle == kBtlObjHandleNone || handle > kBtlObjHandleLast) return nullptr;
    if (handle < kBtlObjHandleStandalone) return &g_BtlPlayerPool[handle - 1];
    if (handle == kBtlObjHandleStandalone) return &g_BtlStandalonePlayer;
    return &g_BtlEffectPool[handle - kBtlObjHandleFirstEffect];
}

void BtlObj_ClearLinksTo(const CHARA_DATA& object) {
    for (BtlObjHandle handle = 1; handle <= kBtlObjHandleLast; ++handle) {
        CHARA_DATA& other = *BtlObj_FromHandle(handle);
        if (!other.IsLive()) continue;
        for (CHARA_DATA** link : {&other.lastDamageLink, &other.lastCatchLink, &other.lastHitLink}) {
            if (*link == &object) *link = nullptr;
        }
    }
}

PLAYER_DATA* BtlSide_GetActiveFighter(int32_t side) {
    const int32_t index = BtlSide_ActiveSlot(side);
    if (index < 0 || index >= kBtlPlayerCount) return nullptr;
    return &g_BtlPlayerPool[index];
}

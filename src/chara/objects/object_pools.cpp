#include "chara/objects/object_pools.h"

#include "chara/state/battle_side_record.h"

// Effect objects are defined before the fighters so that they are destroyed
// after them: a fighter's destructor resets it, and the reset clears the
// parent link of every effect object it created.
PL_EFFECT g_BtlEffectPool[kBtlEffectCount];
PLAYER_DATA g_BtlStandalonePlayer;
PLAYER_DATA g_BtlPlayerPool[kBtlPlayerCount];

namespace {

// Constant-initialised, so it holds zeros before any pool object is built.
uint16_t g_effectReuseSerials[kBtlEffectCount];

}  // namespace

const uint16_t* BtlEffectPool_ReuseSerials() { return g_effectReuseSerials; }

void BtlObj_NoteReuseSerial(const CHARA_DATA& object) {
    const int32_t index = BtlObj_IndexIn(g_BtlEffectPool, kBtlEffectCount, &object);
    if (index >= 0) g_effectReuseSerials[index] = object.reuseSerial;
}

void BtlObj_SetReuseSerial(CHARA_DATA& object, uint16_t serial) {
    object.reuseSerial = serial;
    BtlObj_NoteReuseSerial(object);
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

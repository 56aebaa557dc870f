/*
 * Picks pool slots in a circle, hands creation requests on to the spawner and applies the flag
 * rules for objects. The slot taken last is the shared state: a successful search moves it on, and
 * saving it lets the search after a load go on from the same place.
 */
#include "chara/effects/effect_create.h"

#include "chara/effects/effect_spawn.h"
#include "chara/objects/battle_object.h"
#include "chara/objects/object_pools.h"
#include "files/byte_reader.h"
#include "files/byte_writer.h"

namespace {

// Starts at the last slot, so the first search begins at slot 0.
int32_t g_lastTaken = kBtlEffectCount - 1;

}  // namespace

PL_EFFECT* BtlEffect_Alloc() {
    for (int32_t step = 1; step <= kBtlEffectCount; ++step) {
        const int32_t slot = (g_lastTaken + step) % kBtlEffectCount;
        if (g_BtlEffectPool[slot].IsInUse()) continue;
        // Only the cursor moves; the slot is not marked in use here.
        g_lastTaken = slot;
        return &g_BtlEffectPool[slot];
    }
    return nullptr;
}

CHARA_DATA* BtlEffect_Create(const BtlEffectCreateRequest& request) {
    BtlSpawnRequest spawn;
    spawn.owner = request.owner;
    spawn.x = request.x;
    spawn.y = request.y;
    spawn.kind = request.dataType;
    spawn.flags = request.flags;
    spawn.moveName = request.moveName;
    spawn.value = request.teamId;
    return BtlEffect_SpawnFromRequest(spawn);
}

void BtlObj_SetFlags(CHARA_DATA& object, uint32_t flags) {
    const bool fighter = object.objectType == kObjectTypeFighter;
    // This bit lies outside the settable mask and is handled apart: an object that already has it
    // is not re-based a second time, and one without a parent does not get it.
    if ((flags & kEffFlagParentMove) && !fighter && !(object.objectFlags & kEffFlagParentMove) && object.parentLink) {
        // From now on the effect rides on its parent, keeping its place.
        BtlObj_RebaseOnto(object, *object.parentLink);
        object.objectFlags |= kEffFlagParentMove;
    }
    uint32_t settable = flags & kEffFlagsSettable;
    // Of all the settable bits a fighter can still get 0x30B10040.
    if (fighter) settable &= ~uint32_t(kEffFlagsEffectOnly);
    object.objectFlags |= settable;
}

void BtlObj_EraseFlags(CHARA_DATA& object, uint32_t flags) {
    if ((flags & kEffFlagParentMove) && object.objectType != kObjectTypeFighter)
        object.objectFlags &= ~uint32_t(kEffFlagParentMove);
    object.objectFlags &= ~(flags & kEffFlagsSettable);
}

size_t BtlEffectCursor_Save(uint8_t* out, size_t room) {
    ByteWriter writer(out, room);
    writer.BeI32(g_lastTaken);
    return writer.Failed() ? 0 : writer.Size();
}

size_t BtlEffectCursor_Load(const uint8_t* in, size_t size) {
    ByteReader reader(in, size);
    const int32_t slot = reader.BeI32();
    // Refused data leaves the cursor as it was.
    if (reader.Failed() || slot < 0 || slot >= kBtlEffectCount) return 0;
    g_lastTaken = slot;
    return reader.Position();
}

void BtlEffectCursor_Reset() { g_lastTaken = kBtlEffectCount - 1; }

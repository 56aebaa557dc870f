#include "chara/effects/effect_create.h"

#include "chara/effects/effect_manager.h"
#include "chara/moves/move_change.h"
#include "chara/objects/battle_object.h"
#include "chara/objects/object_list.h"
#include "chara/objects/object_pools.h"
#include "chara/objects/update_list.h"
#include "files/byte_reader.h"
#include "files/byte_writer.h"

namespace {

constexpr int16_t kCreatedDrawPrio = 100;
constexpr uint8_t kCommonPlayerNoCopy = 254;

int32_t g_lastTaken = kBtlEffectCount - 1;

}  // namespace

PL_EFFECT* BtlEffect_Alloc() {
    for (int32_t step = 1; step <= kBtlEffectCount; ++step) {
        const int32_t slot = (g_lastTaken + step) % kBtlEffectCount;
        if (g_BtlEffectPool[slot].IsInUse()) continue;
        g_lastTaken = slot;
        return &g_BtlEffectPool[slot];
    }
    return nullptr;
}

namespace {

void TakeOwnersLooks(CHARA_DATA& effect, const CHARA_DATA& owner) {
    effect.side = owner.side;
    effect.colorNo = owner.colorNo;
    effect.paletteSlot = owner.paletteSlot;
    effect.otherPalette = owner.otherPalette;
    effect.stopTimeId = owner.stopTimeId;
    effect.muki = effect.mukiNext = owner.muki;
    effect.drawPrio = kCreatedDrawPrio;
    effect.scaleX = effect.scaleY = 1.0f;
}

}  // namespace

CHARA_DATA* BtlEffect_Create(const BtlEffectCreateRequest& request) {
    CHARA_DATA* owner = request.owner;
    if (!owner) return nullptr;
    const bool common = request.dataType == kEffDataCommon;
    if (!common && request.dataType != kEffDataMe) return nullptr;
    PL_EFFECT* effect = BtlEffect_Alloc();
    if (!effect) return nullptr;

    effect->Reset(common ? kEffTypeCommon : kEffTypeOwn);
    effect->inUse = 1;
    if (!BtlEffectList_Append(*effect)) {
        effect->Reset(kObjectTypeFreed);
        return nullptr;
    }
    const CHARA_DATA& data = common ? static_cast<const CHARA_DATA&>(g_BtlStandalonePlayer) : *owner;
    effect->dataSet = data.dataSet;
    effect->motionList = data.motionList;
    effect->playerNo = common ? 0 : owner->playerNo;
    effect->playerNoCopy = common ? kCommonPlayerNoCopy : owner->playerNoCopy;

    CHARA_DATA* player = owner->GetPlayerOrSelf();
    effect->parentLink = owner;
    ObjectList_Add(*owner, *effect);
    effect->playerLink = player;
    effect->rootLink = player;
    effect->teamId = request.teamId;
    TakeOwnersLooks(*effect, *owner);

    // Sub-pixel offsets are cut to whole pixels unless the creator asked
    // for pixels.
    const bool pixels = (request.flags & kEffCreatePixels) != 0;
    const int32_t x = pixels ? request.x : request.x >> 7;
    const int32_t y = pixels ? request.y : request.y >> 7;
    effect->posX = int32_t(uint32_t(EffVisibleX(*owner)) + uint32_t(owner->muki ? -x : x) * 128u);
    effect->posY = int32_t(uint32_t(EffVisibleY(*owner)) + uint32_t(y) * 128u);
    BtlCharaUpdateList_Append(*effect);

    if (!request.moveName.empty() && Chara_RequestMove(*effect, request.moveName.c_str(), 0) &&
        effect->nextMove.HasName())
        effect->nextMove.mvAction = owner->move.HasName() ? owner->move.mvAction : 0;
    return effect;
}

void BtlObj_SetFlags(CHARA_DATA& object, uint32_t flags) {
    const bool fighter = object.objectType == kObjectTypeFighter;
    if ((flags & kEffFlagParentMove) && !fighter && !(object.objectFlags & kEffFlagParentMove) && object.parentLink) {
        // From now on the effect rides on its parent, keeping its place.
        BtlObj_RebaseOnto(object, *object.parentLink);
        object.objectFlags |= kEffFlagParentMove;
    }
    uint32_t settable = flags & kEffFlagsSettable;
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
    if (reader.Failed() || slot < 0 || slot >= kBtlEffectCount) return 0;
    g_lastTaken = slot;
    return reader.Position();
}

void BtlEffectCursor_Reset() { g_lastTaken = kBtlEffectCount - 1; }

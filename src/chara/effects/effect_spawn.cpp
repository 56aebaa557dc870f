/*
 * Turns spawn records into live effect objects. Event, system and request spawns all go through
 * Spawn, which takes a pool slot, lets BtlEffect_InitFromEvent list, link and place the effect,
 * then gives it its data and starts its action. A scatter builds one record per effect and sends
 * each down the event path. Facing is settled before placement, because the screen edge branches
 * read it. A spawn that finds the pool or the effect list full gives nullptr.
 */
#include "chara/effects/effect_spawn.h"

#include <algorithm>
#include <numbers>
#include <string>

#include "chara/effects/child_objects.h"
#include "chara/effects/effect_create.h"
#include "chara/effects/effect_manager.h"
#include "chara/motion/chara_animation.h"
#include "chara/motion/fighter_queries.h"
#include "chara/moves/move_change.h"
#include "chara/natives/effect_family.h"
#include "chara/objects/battle_object.h"
#include "chara/objects/object_list.h"
#include "chara/objects/object_numbers.h"
#include "chara/objects/update_list.h"
#include "files/det_math.h"
#include "sound/sync_rand.h"

namespace {

constexpr int32_t kSpawnOrderWord = 100;
constexpr int32_t kSpawnLowOrderWord = 74;
constexpr int32_t kRelativeKindFirst = 101;
constexpr int32_t kRelativeKindLast = 999;
// As w5 of a scatter record this value selects the circle form; another w5 is the range of the y
// draw.
constexpr int32_t kScatterCircle = 30000;
constexpr int32_t kSpawnLayerWord = 9;
constexpr int32_t kSpawnCountWord = 10;

// Keeps the low 32 bits of a 64-bit sum, so an overflowing coordinate wraps round instead of being
// undefined: 2147483647 + 1 gives -2147483648.
int32_t Wrap(int64_t value) { return int32_t(uint32_t(uint64_t(value))); }

// Gives the effect its parent's identity, colours and facing. These are starting values:
// ApplyFacingFlags may change the order word and facing afterwards, and Spawn replaces
// playerNoCopy.
void LinkUnderParent(PL_EFFECT& effect, CHARA_DATA& parent) {
    effect.parentLink = &parent;
    ObjectList_Add(parent, effect);
    CHARA_DATA* player = parent.GetPlayerOrSelf();
    effect.playerLink = player;
    effect.rootLink = player;
    effect.eventPending = 1;
    effect.drawPrio = kSpawnOrderWord;
    effect.side = parent.side;
    effect.playerNo = parent.playerNo;
    effect.playerNoCopy = parent.playerNoCopy;
    effect.colorNo = parent.colorNo;
    effect.paletteSlot = parent.paletteSlot;
    effect.otherPalette = parent.otherPalette;
    effect.stopTimeId = parent.stopTimeId;
    Chara_SetMuki(effect, parent.muki, 0);
}

// The facing flags are tested in turn, so when several are set the later call is made on top of
// the earlier: kSpawnParentFacing comes last.
void ApplyFacingFlags(PL_EFFECT& effect, const CHARA_DATA& parent, uint32_t flags) {
    if (flags & kSpawnLowOrder) effect.drawPrio = kSpawnLowOrderWord;
    if (flags & kSpawnSideFacing) Chara_SetMuki(effect, parent.side & 1, 0);
    if (flags & kSpawnFlip) Chara_SetMuki(effect, -1, 0);
    if (flags & kSpawnParentFacing) Chara_SetMuki(effect, parent.muki, 0);
}

int32_t ScreenEdgeX(bool left) { return BtlCamera_GetBound(left ? kCameraBoundLeft : kCameraBoundRight, 0); }

// Works in 1/128 pixel and mirrors the x offset when the parent's muki is set. With the parent's
// visible x at 12800 and w2 at 10, x is 12800 + 1280 = 14080, or 11520 when mirrored.
void Place(const BtlSpawnRecord& record, CHARA_DATA& parent, PL_EFFECT& effect, uint32_t flags) {
    const int32_t dx = record.w[2] * 128;
    const int32_t dy = record.w[3] * 128;
    int32_t x = Wrap(int64_t(EffVisibleX(parent)) + (parent.muki ? -int64_t(dx) : dx));
    int32_t y = Wrap(int64_t(EffVisibleY(parent)) + dy);
    // The four x sources exclude each other and the first set flag wins. This one and the two edge
    // flags drop the w2 offset altogether.
    if (flags & kSpawnOpponentDistance) {
        int32_t distance = 0;
        const CHARA_DATA* opponent = Chara_GetEnemyAndDistance(parent, distance);
        x = opponent && EffVisibleX(*opponent) < EffVisibleX(parent) ? -distance : distance;
    } else if (flags & kSpawnBackEdge) {
        // Reads the effect's own facing, not the parent's, so ApplyFacingFlags must have run. With
        // muki 0 the back edge is the left bound.
        x = ScreenEdgeX(effect.muki == 0);
    } else if (flags & kSpawnFrontEdge) {
        x = ScreenEdgeX(effect.muki != 0);
    } else if (flags & kSpawnScreen) {
        const bool camera = !(flags & kSpawnNoCamera);
        const BtlCameraElement view = camera && EffectFamily_Services().cameraElement
                                          ? EffectFamily_Services().cameraElement(kCameraDisplay)
                                          : BtlCameraElement{};
        // Screen offsets are not mirrored with the parent's facing.
        x = Wrap(int64_t(dx) + view.x);
        y = Wrap(int64_t(dy) + view.y);
    }
    // Tested after the chain, so it also discards the camera's y.
    if (flags & kSpawnAbsoluteY) y = dy;
    // Overrides whichever x was chosen above, using the parent's posX rather than its visible x,
    // and undoes the facing flags by writing both muki fields.
    if (flags & kSpawnOwnX) {
        x = Wrap(int64_t(parent.posX) + dx);
        effect.muki = effect.mukiNext = 0;
    }
    effect.posX = x;
    effect.posY = y;
    effect.originX = effect.originY = 0;
    if (flags & kSpawnAttached) BtlObj_RebaseOnto(effect, parent);
}

// Uses 1/256 steps with x counted from 128, unlike Place: w2 of 128 gives posX 0, and w2 of 0
// gives -32768. The caller must have stored objectFlags already, since a bit is added to them
// here.
void PlaceOnScreen(const BtlSpawnRecord& record, PL_EFFECT& effect) {
    effect.posX = Wrap((int64_t(record.w[2]) - 128) * 256);
    effect.posY = Wrap(int64_t(record.w[3]) * 256);
    effect.originX = effect.originY = 0;
    effect.objectFlags |= kSpawnOwnX;
    effect.muki = effect.mukiNext = 0;
}

constexpr uint8_t kSystemOwnerKind = 254;

bool HasSystemData() { return g_BtlStandalonePlayer.dataSet || g_BtlStandalonePlayer.motionList; }

// Takes a slot and runs the spawn rule with the data of `data` under the
// object type; none when the pool or the list is full.
PL_EFFECT* Spawn(CHARA_DATA& parent, const BtlSpawnRecord& record, const CHARA_DATA& data, int32_t objectType,
                 uint8_t ownerKind) {
    PL_EFFECT* effect = BtlEffect_Alloc();
    if (!effect) return nullptr;
    const int32_t action = BtlEffect_InitFromEvent(record, parent, *effect);
    if (action < 0) return nullptr;
    // Set only after BtlEffect_InitFromEvent, whose linking step copies the parent's playerNoCopy,
    // and before Chara_SetActionFrame, so the action starts with the chosen data.
    effect->objectType = objectType;
    effect->playerNoCopy = ownerKind;
    effect->dataSet = data.dataSet;
    effect->motionList = data.motionList;
    Chara_SetActionFrame(*effect, action, 0);
    return effect;
}

// A request's coordinate as a spawn offset in pixels.
int32_t RequestPixels(int32_t value, int32_t flags) {
    // The shift rounds down where a division would round to zero: 300 gives 2 and -1 gives -1.
    // Place multiplies by 128 again, so the fraction is lost.
    return (flags & kSpawnRequestPixels) ? value : int32_t(int64_t(value) >> 7);
}

}  // namespace

BtlSpawnRecord BtlSpawnRecord_FromEvent(const Kdx6EfRecord& event) {
    BtlSpawnRecord record;
    record.w[0] = event.type;
    record.w[1] = event.number;
    std::copy(event.parameters.begin(), event.parameters.end(), record.w + 2);
    return record;
}

int32_t BtlEffect_InitFromEvent(const BtlSpawnRecord& record, CHARA_DATA& parent, PL_EFFECT& effect) {
    effect.Reset(kObjectTypeFreed);
    effect.inUse = 1;
    // Listing comes before linking and numbering, so a refusal has only the slot itself to reset.
    if (!BtlEffectList_Append(effect)) {
        effect.Reset(kObjectTypeFreed);
        return -1;
    }
    int32_t action = record.w[1];
    // For kinds 101 to 999 the action counts from the parent's current one: w1 of 20 under action
    // 300 starts 320.
    if (record.Kind() >= kRelativeKindFirst && record.Kind() <= kRelativeKindLast)
        action = Wrap(int64_t(action) + parent.anim.action);

    LinkUnderParent(effect, parent);
    BtlObjNum_Take(effect, kObjNumEffect);
    // kSpawnAttachedToo implies kSpawnAttached, both for Place and in the stored objectFlags.
    const uint32_t flags = record.Flags() | ((record.Flags() & kSpawnAttachedToo) ? uint32_t(kSpawnAttached) : 0u);
    effect.drawOrder = record.w[kSpawnLayerWord];
    if (flags & kSpawnLayerRelative) effect.drawOrder = Wrap(int64_t(effect.drawOrder) + parent.drawOrder);
    effect.scaleX = effect.scaleY = 1.0f;
    effect.objectFlags = flags;
    ApplyFacingFlags(effect, parent, flags);
    effect.countCode = record.w[kSpawnCountWord] & 0xFFFF;

    // Leaves before the update list append, yet the effect stays in the effect list and under its
    // parent.
    if (flags & kSpawnScreenFixed) {
        PlaceOnScreen(record, effect);
        return action;
    }
    Place(record, parent, effect, flags);
    BtlCharaUpdateList_Append(effect);
    return action;
}

CHARA_DATA* BtlEffect_SpawnFromEvent(CHARA_DATA& parent, const BtlSpawnRecord& record) {
    return Spawn(parent, record, parent, kEffTypeOwn, parent.playerNoCopy);
}

CHARA_DATA* BtlEffect_SpawnSystem(CHARA_DATA& parent, const BtlSpawnRecord& record) {
    if (!HasSystemData()) return nullptr;
    return Spawn(parent, record, g_BtlStandalonePlayer, kEffTypeCommon, kSystemOwnerKind);
}

CHARA_DATA* BtlEffect_SpawnFromRequest(const BtlSpawnRequest& request) {
    CHARA_DATA* owner = request.owner;
    if (!owner) return nullptr;
    const bool system = request.kind == kEffDataCommon;
    if ((!system && request.kind != kEffDataMe) || (system && !HasSystemData())) return nullptr;
    BtlSpawnRecord record;
    // Kind 1 is outside the relative range and w1 stays 0, hence action 0. The flag words stay 0
    // too, so the x offset is mirrored with the owner's facing.
    record.w[0] = 1;
    record.w[2] = RequestPixels(request.x, request.flags);
    record.w[3] = RequestPixels(request.y, request.flags);
    PL_EFFECT* effect = system ? Spawn(*owner, record, g_BtlStandalonePlayer, kEffTypeCommon, kSystemOwnerKind)
                               : Spawn(*owner, record, *owner, kEffTypeOwn, owner->playerNoCopy);
    if (!effect) return nullptr;
    // Must follow Spawn, which copied the owner's playerNo.
    if (system) effect->playerNo = 0;
    effect->teamId = request.value;
    if (!request.moveName.empty() && Chara_RequestMove(*effect, request.moveName.c_str(), 0) &&
        effect->nextMove.HasName())
        effect->nextMove.mvAction = owner->move.HasName() ? owner->move.mvAction : 0;
    // Runs after the move request so that the pending name can be matched as well.
    BtlEffect_FinishUniqueSiblings(*effect, request.unique);
    return effect;
}

void BtlEffect_SpawnScatter(CHARA_DATA& parent, const BtlSpawnRecord& record) {
    const int32_t* w = record.w;
    // With w6 of 3 and w7 of 0, three effects take actions w1, w1 + 1 and w1 + 2. With w7 of 5,
    // five effects each draw one of those three. A negative count spawns nothing.
    int32_t count = w[7] != 0 ? w[7] : w[6];
    if (count == 0) count = 1;
    if (count < 0) return;
    const bool relative = record.Kind() >= kRelativeKindFirst;
    for (int32_t i = 0; i < count; ++i) {
        BtlSpawnRecord one;
        one.w[0] = relative ? kRelativeKindFirst : 1;
        // The order of the draws (action, offsets, layer) decides which random value lands where,
        // so moving one changes the whole scatter.
        one.w[1] = Wrap(int64_t(w[1]) + (w[7] != 0 ? SyncRand_Next(std::max(w[6], 1)) : i));
        const int32_t range = std::max(w[4], 1);
        if (w[5] == kScatterCircle) {
            const int32_t radius = SyncRand_Next(range);
            const double angle = SyncRand_Next(360) * (std::numbers::pi / 180.0);
            one.w[2] = Wrap(int64_t(w[2]) + Trunc_ToInt32(DetSin(angle) * radius));
            one.w[3] = Wrap(int64_t(w[3]) + Trunc_ToInt32(DetCos(angle) * radius));
        } else {
            // Draws start at 0, so the spread is one-sided: a range of 50 gives w2 to w2 + 49.
            one.w[2] = Wrap(int64_t(w[2]) + SyncRand_Next(range));
            one.w[3] = Wrap(int64_t(w[3]) + SyncRand_Next(std::max(w[5], 1)));
        }
        one.w[8] = w[8];
        // The layer comes from w10 here, and the new record's own counter word stays 0.
        one.w[kSpawnLayerWord] = Wrap(int64_t(w[10]) + (w[11] ? SyncRand_Next(w[11]) : 0));
        // Splits the flags into the halves that Flags() joins: 0x02000004 becomes w4 = 4 and w5 =
        // 0x200.
        one.w[4] = w[12] & 0xFFFF;
        one.w[5] = int32_t(uint32_t(w[12]) >> 16);
        // The first refused spawn ends the scatter; effects already made remain.
        if (!BtlEffect_SpawnFromEvent(parent, one)) return;
    }
}

void BtlEffect_FinishUniqueSiblings(PL_EFFECT& effect, uint8_t unique) {
    if (unique == 1) {
        const std::string& name = effect.move.mvName;
        const std::string& pending = effect.nextMove.mvName;
        PL_EFFECT* held[kBtlEffectCount];
        // Walks a copy because releasing an effect may change the live list.
        const int32_t count = BtlEffectList_CopyEntries(g_BtlEffectList, held);
        for (int32_t i = 0; i < count; ++i) {
            PL_EFFECT* other = held[i];
            if (!other || other == &effect || !other->IsLive() || !other->unique) continue;
            const std::string& otherName = other->move.mvName;
            // Unnamed effects are skipped first; otherwise they would match an empty pending name.
            if (otherName.empty() || (otherName != name && otherName != pending)) continue;
            BtlChara_Release(*other);
        }
    }
    effect.unique = unique;
}

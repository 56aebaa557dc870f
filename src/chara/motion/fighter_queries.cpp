/*
 * Answers questions about fighters and their surroundings from the object pools, the update list
 * and the motion services. Distances and stage tests share one visible position, origin plus
 * offset. The enemy searches differ in reach: Chara_FindNearestEnemy accepts only active fighters
 * from the update list, while BtlEnemyIter walks the pools and also finds effect objects. A few
 * functions change state: they begin or clear a reaction, or rebuild the camera's targets.
 */
#include "chara/motion/fighter_queries.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "chara/motion/battle_inline.h"
#include "chara/motion/motion_services.h"
#include "chara/motion/vector_table.h"
#include "chara/objects/frame_attributes.h"
#include "chara/objects/object_boxes.h"
#include "chara/objects/object_pools.h"
#include "chara/objects/update_list.h"
#include "chara/timing/frame_gates.h"
#include "shell/hook_call.h"

namespace {

constexpr uint32_t kStatusMaskInReaction = 0x80000000u;
constexpr uint32_t kExistNoCamera = 0x1;
constexpr uint8_t kCaptureFollowedByCamera = 0x20;
constexpr int32_t kObjectSlots = kBtlPlayerCount + kBtlEffectCount;

// Widened before adding, since two 32-bit positions can exceed the 32-bit range together.
int64_t QueryVisibleX(const CHARA_DATA& object) { return int64_t(object.originX) + object.posX; }
int64_t QueryVisibleY(const CHARA_DATA& object) { return int64_t(object.originY) + object.posY; }

bool QueryIsPoolFighter(const CHARA_DATA& object) {
    return object.objectType == kObjectTypeFighter && object.GetObjectKind() == kObjectKindPlayer;
}

// An object without an owner counts as active; only an owner marked as tag partner rules it out.
bool QueryOwnerActive(const CHARA_DATA& object) {
    const PLAYER_DATA* owner = object.GetOwnerPlayer();
    return !owner || !(owner->playerFlags & kPlayerFlag_TagPartner);
}

int32_t Clamp32(int64_t value) { return int32_t(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX)); }

// The straight-line distance is taken in thousands of units and scaled back;
// sqrt is exact, so every machine agrees on it.
int64_t DistanceTo(const CHARA_DATA& a, const CHARA_DATA& b, int32_t mode) {
    const int64_t dx = QueryVisibleX(b) - QueryVisibleX(a);
    // Any mode other than straight is horizontal. An offset of 3000 across and 4000 up gives 3000
    // horizontally and 5000 straight.
    if (mode != kDistanceStraight) return dx < 0 ? -dx : dx;
    const double x = double(dx) / 1000.0;
    const double y = double(QueryVisibleY(b) - QueryVisibleY(a)) / 1000.0;
    return int64_t(std::sqrt(x * x + y * y) * 1000.0);
}

// There is no range check: the slot must be from 0 to kObjectSlots - 1. Effect slots start right
// after the last fighter slot.
CHARA_DATA* SlotObject(int32_t slot) {
    if (slot < kBtlPlayerCount) return &g_BtlPlayerPool[slot];
    return &g_BtlEffectPool[slot - kBtlPlayerCount];
}

}  // namespace

bool Chara_IsInPlay(const CHARA_DATA& fighter) {
    // A running slot decides alone: a nonzero value keeps the fighter in play even while outOfPlay
    // is 1.
    if (fighter.aliveFlag.Runs()) return fighter.aliveFlag.value != 0;
    return fighter.outOfPlay != 1;
}

bool Chara_IsActiveFighter(const CHARA_DATA& object) {
    return QueryIsPoolFighter(object) && BtlSide_GetActiveFighter(object.side) == &object;
}

CHARA_DATA* Chara_GetOwnerFighter(CHARA_DATA& object) {
    if (object.objectType == kObjectTypeFighter) return &object;
    return object.GetOwnerPlayer();
}

// Only `b` has to be active and in play; nothing but the side of `a` is tested, so it may be an
// effect object.
bool Chara_IsEnemyFighter(const CHARA_DATA& a, const CHARA_DATA& b) {
    return &a != &b && a.side != b.side && Chara_IsActiveFighter(b) && Chara_IsInPlay(b);
}

bool Chara_OwnerOffField(const CHARA_DATA& object) {
    if (object.GetObjectKind() != kObjectKindPlayer) return false;
    const PLAYER_DATA* owner = object.GetOwnerPlayer();
    if (!owner && object.parentLink) owner = object.parentLink->GetOwnerPlayer();
    return owner && (owner->playerFlags & kPlayerFlag_TagPartner);
}

CHARA_DATA* Chara_FindNearestEnemy(const CHARA_DATA& object, int32_t mode, int32_t maxDistance) {
    CHARA_DATA* nearest = nullptr;
    int64_t best = 0;
    for (const int32_t i : BtlCharaUpdateList_FighterPoolEntries()) {
        CHARA_DATA* other = BtlCharaUpdateList_LiveAt(i);
        if (!other || !Chara_IsEnemyFighter(object, *other)) continue;
        const int64_t distance = DistanceTo(object, *other, mode);
        // The limit is inclusive and measured in the same mode as the search, so a horizontal
        // search ignores height here too.
        if (maxDistance != 0 && distance > maxDistance) continue;
        // The strict comparison keeps the earlier list entry on a tie, which makes the result
        // depend on the list order.
        if (!nearest || distance < best) {
            nearest = other;
            best = distance;
        }
    }
    return nearest;
}

CHARA_DATA* Chara_GetEnemyAndDistance(CHARA_DATA& object, int32_t& distance) {
    // A last hit wins over a nearer enemy and is not tested for being in play. If the hit object
    // has no owner the result is null, without falling back to the search. A distance of 0 can
    // also mean the same x, so test the pointer.
    CHARA_DATA* enemy = object.lastHitLink ? Chara_GetOwnerFighter(*object.lastHitLink)
                                           : Chara_FindNearestEnemy(object, kDistanceHorizontal, 0);
    distance = enemy ? Clamp32(DistanceTo(object, *enemy, kDistanceHorizontal)) : 0;
    return enemy;
}

// The enemy is chosen by straight distance but measured horizontally: one 3000 across and 4000 up
// competes with 5000 and answers 3000.
int32_t Chara_GetEnemyDistanceIfFrameFlag(const CHARA_DATA& object) {
    const CHARA_DATA* enemy = Chara_FindNearestEnemy(object, kDistanceStraight, 0);
    if (!enemy || !enemy->frameData || !FrameAttr_Measured(*enemy->frameData)) return 0;
    return Clamp32(DistanceTo(object, *enemy, kDistanceHorizontal));
}

void BtlEnemyIter_Init(BtlEnemyIter& iter, const CHARA_DATA& object) {
    iter.self = &object;
    iter.slot = 0;
}

CHARA_DATA* BtlEnemyIter_Next(BtlEnemyIter& iter) {
    while (iter.slot < kObjectSlots) {
        // The slot advances before the tests, so a skipped or returned object is not visited again
        // until BtlEnemyIter_Init rewinds the walk.
        CHARA_DATA* object = SlotObject(iter.slot++);
        if (object == iter.self || !object->IsInUse() || !Chara_IsInPlay(*object)) continue;
        // Without a self object there is no side to compare, and the walk returns objects of all
        // sides.
        if (iter.self && object->side == iter.self->side) continue;
        return object;
    }
    return nullptr;
}

int32_t Chara_FramesUntilProjectileHit(const CHARA_DATA& object) {
    if (!object.frameRecord) return -1;
    ContactRect body;
    Chara_GetHurtBoxUnion(object, body);
    int32_t cursor = 0;
    while (const CHARA_DATA* other = BtlObjIter_NextLive(cursor)) {
        if (!object.IsApproachingAttack(*other)) continue;
        ContactRect attack;
        if (!Chara_GetAttackBoxUnion(*other, attack)) continue;
        const int32_t frames = other->FramesUntilContact(attack, body);
        // The first hit in list order is returned, which need not be the soonest. Results of 0 and
        // -1 both mean this object will not touch, and the search goes on.
        if (frames > 0) return frames;
    }
    return 0;
}

bool Chara_TestReactionFlags(const CHARA_DATA& object, uint32_t mask) {
    const ReactionRecord& r = object.boundPending;
    // The kind is tested first so that a cleared record is not looked up as step 0 of set 0.
    return r.kind != kReactionNone && BtlVectorTable_TestStepFlags(r.vectorSet, r.step, mask);
}

void Chara_BeginReaction(CHARA_DATA& object) {
    // Has to run before the new reaction is written to boundPending; afterwards this test would
    // return at once and the combo state would stay as it was.
    if (object.boundPending.kind != kReactionNone || object.captureState) return;
    BtlPcGauge& gauge = object.GetPlayerOrSelf()->gauge;
    // A latch that is already set keeps its count, so a combo in progress is not counted from zero
    // again.
    if (!gauge.comboLatch) {
        gauge.comboLatchCount = 0;
        gauge.comboLatch = 1;
    }
    object.statusMask |= kStatusMaskInReaction;
    if (PLAYER_DATA* owner = object.GetOwnerPlayer()) {
        std::memset(owner->comboLimitBits, 0, sizeof owner->comboLimitBits);
        owner->comboLimitLevel = -1;
    }
}

void Chara_ClearReaction(CHARA_DATA& object) {
    ReactionRecord_Clear(object.boundPending);
    object.speed = ObjVector{};
}

int32_t BtlStage_HalfWidth() {
    const int64_t width = Hook_Ask(CharaMotion_Services().stageWidth, kBtlDefaultStageWidth);
    // Half the width times 128 is the width times 64: a width of 1000 gives 64000.
    return Clamp32(width * 64);
}

// The sign tells the side: with a half width of 64000, x -70000 gives -6000 and x 70000 gives
// 6000. Exactly on an edge the answer is 0.
int32_t Chara_GetStageOverflow(const CHARA_DATA& object) {
    const int64_t x = QueryVisibleX(object);
    const int64_t half = BtlStage_HalfWidth();
    if (x + half < 0) return Clamp32(x + half);
    if (x - half > 0) return Clamp32(x - half);
    return 0;
}

int32_t Chara_GetStageSide(const CHARA_DATA& object) {
    const int64_t x = QueryVisibleX(object);
    const int64_t half = BtlStage_HalfWidth();
    if (x < -half) return 0;
    // The edges are not treated alike: x equal to the right edge is already side 1, although its
    // overflow is 0, while x equal to the left edge is still on the stage.
    if (x >= half) return 1;
    return 2;
}

int32_t BtlCamera_GetBound(int32_t kind, int32_t argument) {
    const auto view = CharaMotion_Services().cameraView;
    // Without a camera view service a default view is used, and the bounds are still limited by
    // the stage.
    const BtlCameraView camera = view ? view(argument) : BtlCameraView{};
    const int32_t half = BtlStage_HalfWidth();
    switch (kind) {
        case kCameraBoundLeft: return std::max(camera.range.left, -half);
        case kCameraBoundRight: return std::min(camera.range.right, half);
        case kCameraBoundThird: return camera.third;
        case kCameraBoundFloor: return camera.fourth <= 0 ? camera.fourth : 0;
        default: return 0;
    }
}

void BtlCamera_UpdateTargets(bool skipWhenHalted) {
    if (skipWhenHalted && BtlChara_IsHalted()) return;
    const CharaMotionServices& services = CharaMotion_Services();
    // The target list is rebuilt on each update: cleared, filled with the fighters that qualify
    // now, then used. Updating before the loop would work without this frame's targets.
    Hook_Call(services.clearCameraTargets);
    for (int32_t i = 0; i < g_BtlCharaUpdateList.count; ++i) {
        const CHARA_DATA* object = BtlCharaUpdateList_LiveAt(i);
        if (!object || !QueryIsPoolFighter(*object) || !QueryOwnerActive(*object)) continue;
        if (object->existFlags & kExistNoCamera) continue;
        // A captured fighter is followed only when its capture state has the camera bit; a free
        // one is not restricted here.
        if (object->captureState != 0 && !(object->captureState & kCaptureFollowedByCamera)) continue;
        Hook_Call(services.addCameraTarget, Clamp32(QueryVisibleX(*object) + object->cameraShiftX),
                  Clamp32(QueryVisibleY(*object) + object->cameraShiftY));
    }
    Hook_Call(services.updateCamera);
}

/*
 * Applies the system events that change an object's state: life, speed, position, owner flags or
 * the camera's focus. BtlEvent_SystemState picks a helper by the event's number, and that helper
 * gives w2 to w13 its own meaning. Positions are in 1/128 pixel, so pixel offsets are multiplied
 * by 128, and a new position has the object's origin taken off where it was worked out as a
 * visible one. Camera data comes through the effect family services, with a default element when
 * no hook answers.
 */
#include "chara/effects/system_events.h"

#include <algorithm>
#include <cmath>

#include "chara/state/battle_flow_state.h"
#include "chara/objects/battle_object.h"
#include "chara/effects/event_geometry.h"
#include "chara/effects/frame_events.h"
#include "chara/hits/push_apart.h"
#include "chara/natives/effect_family.h"
#include "chara/objects/object_pools.h"
#include "shell/hook_call.h"
#include "sound/sync_rand.h"

namespace {

// Compared with the event's number, so the values must match those in the pattern data.
enum BtlStateEvent : int32_t {
    kStateLifeRecover = 4,
    kStateHoming = 8,
    kStatePlace = 12,
    kStateScreenSpeed = 16,
    kStateOwnerFlag1 = 254,
    kStateOwnerFlag2 = 255,
    kStateCameraFocus = 301,
};

// 32 pixels in 1/128 pixel units.
constexpr int32_t kHomingLift = 4096;
constexpr int32_t kFocusNoPosition = -12345678;
constexpr float kFocusZoomUnits = 10000.0f;

// Sums are made in 64 bits and cut to the low 32 here, so they wrap instead of overflowing.
int32_t StateWrap(int64_t value) { return int32_t(uint32_t(uint64_t(value))); }

BtlCameraElement StateCamera(int32_t kind) {
    return Hook_Ask(EffectFamily_Services().cameraElement, BtlCameraElement{}, kind);
}

// Acts on the root, whichever object carries the event, and raises life no further than hpRecover:
// life 500 with a limit of 800 and an amount of 1000 ends at 800.
void RecoverLife(CHARA_DATA& object, const Kdx6EfRecord& e) {
    CHARA_DATA& root = *object.GetRoot();
    const int32_t amount = BtlEvent_Word(e, 2);
    if (g_BtlRoundFlow.IsFinishing() || root.captureState != 0 || amount == 0) return;
    if (root.hp >= root.hpRecover) return;
    const int64_t raised = std::min<int64_t>(int64_t(root.hp) + amount, root.hpRecover);
    root.hp = int32_t(std::clamp<int64_t>(raised, 0, root.GetLifeMax()));
}

// Prefers the root's linked target while it is live, else takes the first live player of another
// side in pool order.
CHARA_DATA* HomingTarget(CHARA_DATA& object) {
    CHARA_DATA& root = *object.GetRoot();
    if (root.linkedTarget && root.linkedTarget->IsLive()) return root.linkedTarget;
    for (PLAYER_DATA& player : g_BtlPlayerPool)
        if (player.IsLive() && player.side != root.side) return &player;
    return nullptr;
}

// The speeds grow by w3 along the direction to the target (aimed a little
// above its feet); the accelerations stop.
void Homing(CHARA_DATA& object, const Kdx6EfRecord& e) {
    const CHARA_DATA* target = HomingTarget(object);
    if (!target) return;
    // The division by 4 drops out again in dx / length; it does not affect the direction.
    const double dx = (double(EffVisibleX(*target)) - EffVisibleX(object)) / 4.0;
    const double dy = (double(EffVisibleY(*target)) - kHomingLift - EffVisibleY(object)) / 4.0;
    const double length = std::sqrt(dx * dx + dy * dy);
    // Guards the division when the object is already at the aim point. For a direction of 3 to 4
    // and w3 = 500 the speeds grow by about 300 and 400.
    if (length > 0.0) {
        object.speed.x = StateWrap(int64_t(object.speed.x) + int64_t(dx / length * BtlEvent_Word(e, 3)));
        object.speed.y = StateWrap(int64_t(object.speed.y) + int64_t(dy / length * BtlEvent_Word(e, 3)));
    }
    object.speed.xAdd = object.speed.yAdd = 0;
}

// w13 chooses what the offset is measured from: the object's own position (0), the camera (1) or
// the parent (2).
void PlaceByEvent(CHARA_DATA& object, const Kdx6EfRecord& e) {
    const int64_t dx = int64_t(BtlEvent_Word(e, 2)) * 128;
    const int64_t dy = int64_t(BtlEvent_Word(e, 3)) * 128;
    switch (BtlEvent_Word(e, 13)) {
    case 0: {
        // Bit 16 of w6 keeps the offset unmirrored whatever the facing.
        const bool mirror = !(BtlEvent_Word(e, 6) & 16) && object.muki;
        int64_t moveX = mirror ? -dx : dx;
        // A walking move stops at the first body it would run into.
        if (BtlEvent_Word(e, 12)) moveX = BtlPush_SweepX(object, StateWrap(moveX));
        object.posX = StateWrap(int64_t(object.posX) + moveX);
        object.posY = StateWrap(int64_t(object.posY) + dy);
        break;
    }
    case 1: {
        const BtlCameraElement camera = StateCamera(kCameraTrue);
        const bool mirror = (BtlEvent_Word(e, 12) & 1) && object.GetRoot()->muki;
        // posX is relative to the origin: camera 12800 plus 1280 with an origin of 2000 stores
        // 12080.
        object.posX = StateWrap(int64_t(camera.x) + (mirror ? -dx : dx) - object.originX);
        object.posY = StateWrap(int64_t(camera.y) + dy - object.originY);
        break;
    }
    case 2: {
        // An object without a parent link is placed from its root.
        const CHARA_DATA& parent = object.parentLink ? *object.parentLink : *object.GetRoot();
        object.posX = StateWrap(int64_t(EffVisibleX(parent)) + (parent.muki ? -dx : dx) - object.originX);
        object.posY = StateWrap(int64_t(EffVisibleY(parent)) + dy - object.originY);
        break;
    }
    default: break;
    }
}

// Speed along an angle in degrees (w2 plus a draw below w3), mirrored for a
// left-facing object; the size is w4 plus a draw up to w5.
void SpeedAlongAngle(CHARA_DATA& object, const Kdx6EfRecord& e) {
    int32_t angle = BtlEvent_Word(e, 2);
    // A w3 of 0 takes no draw from the synchronised generator. Adding, dropping or reordering
    // draws here would shift the random numbers that follow.
    if (BtlEvent_Word(e, 3)) angle = StateWrap(int64_t(angle) + SyncRand_Next(BtlEvent_Word(e, 3)));
    // Geo_PolarOffset brings the mirrored angle back into 0..359.
    if (object.muki) angle = 180 - angle % 360;
    int32_t size = BtlEvent_Word(e, 4);
    // The added 1 lets w5 itself come up: w5 = 10 draws from 0 to 10.
    if (BtlEvent_Word(e, 5)) size = StateWrap(int64_t(size) + SyncRand_Next(StateWrap(int64_t(BtlEvent_Word(e, 5)) + 1)));
    const GeoOffset offset = Geo_PolarOffset(angle, size);
    object.speed.y = offset.a;
    object.speed.x = offset.b;
}

void SpeedToScreenPoint(CHARA_DATA& object, const Kdx6EfRecord& e) {
    const BtlCameraElement camera = StateCamera(kCameraTrue);
    // At least one frame, which also avoids a division by zero.
    const int64_t frames = BtlEvent_Word(e, 4) > 1 ? BtlEvent_Word(e, 4) : 1;
    // The distance left, spread over the frames: 12800 units in 10 frames give 1280 a frame. The
    // accelerations are cleared below because they would bend the move away from the point.
    object.speed.x = StateWrap((int64_t(camera.x) + int64_t(BtlEvent_Word(e, 2)) * 128 - EffVisibleX(object)) / frames);
    object.speed.y = StateWrap((int64_t(camera.y) + int64_t(BtlEvent_Word(e, 3)) * 128 - EffVisibleY(object)) / frames);
    object.speed.xAdd = object.speed.yAdd = 0;
}

void FocusCamera(CHARA_DATA& object, const Kdx6EfRecord& e) {
    BtlCameraFocusRequest request;
    // A nonzero w8 focuses on the camera's present position and leaves the request's default zoom;
    // otherwise w7 sets it, 15000 meaning 1.5.
    if (BtlEvent_Word(e, 8)) {
        const BtlCameraElement camera = StateCamera(kCameraTrue);
        request.x = camera.x;
        request.y = camera.y;
    } else {
        request.x = StateWrap(int64_t(EffVisibleX(object)) + int64_t(BtlEvent_Word(e, 2)) * 128);
        request.y = StateWrap(int64_t(EffVisibleY(object)) + int64_t(BtlEvent_Word(e, 3)) * 128);
        request.zoom = float(BtlEvent_Word(e, 7)) / kFocusZoomUnits;
    }
    for (int32_t i = 0; i < 3; ++i) request.times[i] = BtlEvent_Word(e, 4 + i);
    Hook_Call(EffectFamily_Services().cameraFocus, static_cast<const BtlCameraFocusRequest&>(request));
}

}  // namespace

void BtlEvent_SystemState(CHARA_DATA& object, const Kdx6EfRecord& event) {
    switch (event.number) {
    case kStateLifeRecover: RecoverLife(object, event); break;
    case kStateHoming: Homing(object, event); break;
    case kStatePlace: PlaceByEvent(object, event); break;
    case kStateScreenSpeed:
        // Values of w13 other than 0 and 1 change nothing.
        if (BtlEvent_Word(event, 13) == 0) SpeedAlongAngle(object, event);
        if (BtlEvent_Word(event, 13) == 1) SpeedToScreenPoint(object, event);
        break;
    case kStateOwnerFlag1:
    case kStateOwnerFlag2:
        // The flag is added to those already set, and an object without an owning player is passed
        // over.
        if (PLAYER_DATA* owner = object.GetOwnerPlayer()) owner->playerFlags |= event.number == kStateOwnerFlag1 ? 1u : 2u;
        break;
    case kStateCameraFocus: FocusCamera(object, event); break;
    default: break;
    }
}

/*
 * Carries out the frame commands that move objects or act on another object, and supplies the
 * input test and the lookup of a command's target. Handlers that aim at a coded object stop while
 * a reaction is set on their own object, then look the target up and do nothing when there is
 * none. Positions are in 1/128 pixel with y growing downward. Limits are tested against the
 * visible position, so a handler that places an object on a limit takes the origin off before it
 * writes posX or posY.
 */
#include <algorithm>
#include <bit>
#include <cstdlib>

#include "chara/effects/child_objects.h"
#include "chara/effects/frame_command_kinds.h"
#include "chara/effects/frame_commands.h"
#include "chara/hits/capture.h"
#include "chara/motion/fighter_queries.h"
#include "chara/objects/battle_object.h"
#include "chara/objects/object_numbers.h"
#include "chara/objects/object_pools.h"
#include "input/numpad_direction.h"

namespace {

// 100 pixels at 128 units each, added beyond the stage's half width.
constexpr int32_t kOffScreenMargin = 12800;
constexpr int32_t kObjectCodeFirst = 100;
constexpr int32_t kScreenHalfPixels = 320;
// An edge argument of this value makes FrameCmd_ClampX read the edge from the object's lp[0].
constexpr int32_t kClampUsesValue = -30000;
constexpr int32_t kNudgeBothWays = 10;
constexpr uint32_t kDirectionAny = 255;
constexpr uint32_t kButtonsAny = 255;
// Reflected speed is scaled in 256ths, so 256 keeps it, 128 halves it and 512 doubles it.
constexpr int32_t kReflectScaleOne = 256;
constexpr uint32_t kInterruptReflect = 0x4;
// The stage's top limit: a screen's height (720 pixels) above the ground.
constexpr int64_t kStageTop = -720 * 128;

// A reaction with no speed and no acceleration does not count, so an object held still by one can
// still pass the input test.
bool MovingReaction(const CHARA_DATA& object) {
    const ObjVector& v = object.speed;
    return object.boundPending.kind != kReactionNone && (v.x || v.y || v.xAdd || v.yAdd);
}

bool InReactionState(const CHARA_DATA& object) { return object.boundPending.kind != kReactionNone; }

// The range cases rely on numpad numbering, where 1 to 3 are down, 4 and 6 the sides and 7 to 9
// up. For wanted 11, direction 8 matches because it lies between 6 and 9, while 2 fails.
bool DirectionMatches(uint32_t direction, uint32_t wanted) {
    switch (wanted) {
    case 10: return direction == kDirLeft || direction == kDirRight;
    case 11: return direction == kDirLeft || (direction >= kDirRight && direction <= kDirUpRight);
    case 12: return direction >= kDirUpLeft && direction <= kDirUpRight;
    case 13: return direction >= kDirDownLeft && direction <= kDirDownRight;
    default: return direction == wanted;
    }
}

// Keeps the low 32 bits, so a sum past the range wraps round (2147483648 becomes -2147483648)
// instead of overflowing a signed type.
int32_t CmdWrap(int64_t value) { return int32_t(uint32_t(uint64_t(value))); }

void ApplyBothHitStops(CHARA_DATA& object, CHARA_DATA& other, int32_t frames) {
    Chara_SetHitStop(other, frames, 0);
    Chara_SetHitStop(object, frames, 0);
}

// The hit total rises even when no hit is spent, and the remaining hits stop at 0. Callers spend
// one when argument 4 is 0.
void CountHit(CHARA_DATA& object, bool spendHit) {
    if (spendHit && object.remainingHits > 0) --object.remainingHits;
    ++object.hitCount;
}

// Moves `target` along x by `amount` towards `puller` (away for a negative
// amount), never past the puller.
void PullOne(const CHARA_DATA& puller, CHARA_DATA& target, int32_t amount, int32_t range, bool scaled) {
    const int64_t from = EffVisibleX(target);
    const int64_t to = EffVisibleX(puller);
    const int64_t distance = std::llabs(to - from);
    int64_t move = amount;
    // The range is in pixels; 0 or less means no limit. With scaling the move fades with distance:
    // amount 1000, range 100 (reach 12800) and distance 3200 give 1000 * 9600 / 12800 = 750.
    if (range > 0) {
        const int64_t reach = int64_t(range) * 128;
        if (distance >= reach) return;
        if (scaled) move = move * (reach - distance) / reach;
    }
    // A pull is cut to the distance so the target stops at the puller. A push has a negative
    // amount and needs no such limit.
    if (move > 0) move = std::min(move, distance);
    const int64_t step = to >= from ? move : -move;
    // The step is a difference between positions, so it can be added to posX without correcting
    // for the origin.
    target.posX = CmdWrap(int64_t(target.posX) + step);
}

uint8_t Turned(uint8_t facing) { return facing ? 0 : 1; }

// The side, facing and flight of a reflected object; `scale` of 0 keeps the
// speed.
void Reverse(CHARA_DATA& target, uint8_t side, int32_t scale) {
    target.side = side;
    target.muki = target.mukiNext = Turned(target.muki);
    // The scale acts on x alone, and y is just negated. With scale 384 a speed of 200 becomes 200
    // * 384 / 256 = 300, stored as -300.
    const int64_t x = scale ? int64_t(target.speed.x) * scale / kReflectScaleOne : target.speed.x;
    target.speed.x = CmdWrap(-x);
    target.speed.y = CmdWrap(-int64_t(target.speed.y));
}

void ReflectObject(CHARA_DATA& object, CHARA_DATA& target, int32_t scale) {
    Reverse(target, object.side, scale);
    // The reflected object now belongs to the reflector's root as well as to its side.
    target.playerLink = object.GetRoot();
    ++target.hitCount;
    for (CHARA_DATA* child : target.myObjects) {
        // Bound children are turned with their parent. Negating posX puts a child on the opposite
        // side of the point its position is measured from.
        if (!child || !(child->objectFlags & kChildBound)) continue;
        Reverse(*child, object.side, scale);
        child->posX = CmdWrap(-int64_t(child->posX));
    }
}

}  // namespace

// Direction and buttons must both pass, and inversion is applied to each of them separately, not
// to the combined result.
bool BtlFrameCmd_InputTest(const CHARA_DATA& object, const Kdx6IfRecord& command) {
    if (MovingReaction(object)) return false;
    const uint32_t flags = uint32_t(FrameCmd_Arg(command, 1));
    if ((flags & 0x20) && object.hitStatus == 0) return false;
    const bool invert = (flags & 0x1) != 0;
    const uint32_t wanted = uint32_t(FrameCmd_Arg(command, 2));
    const uint32_t direction = KeyState_Direction(object.keyState.current);
    // The inverse of "any direction" is no direction, so an inverted test with 255 fails here
    // before the buttons are read. The next line leaves 255 out because the inversion is already
    // done.
    bool directionOk = wanted == kDirectionAny ? !invert : DirectionMatches(direction, wanted);
    if (invert && wanted != kDirectionAny) directionOk = !directionOk;
    if (!directionOk) return false;
    const uint32_t mask = uint32_t(FrameCmd_Arg(command, 3));
    if (mask == kButtonsAny) return true;
    const uint32_t source = (flags & 0x2) ? object.keyState.current : object.keyState.pressed;
    const uint32_t buttons = source & mask & kKeyButtonMask;
    // With mask 3 and button bit 1 down, the plain test fails (1 is not 3) but passes with flag 4.
    // Inverted, it passes without flag 4, since not the whole mask is down, and fails with it.
    const bool anyOf = std::popcount(mask) == 1 || (flags & 0x4);
    if (!invert) return anyOf ? buttons != 0 : buttons == mask;
    return (flags & 0x4) ? buttons == 0 : buttons != mask;
}

CHARA_DATA* BtlFrameCmd_FindOpponent(CHARA_DATA& object) {
    // A captive is returned without the checks that the linked target has to pass.
    if (object.captureLink) return object.captureLink;
    CHARA_DATA* target = object.linkedTarget;
    if (target && target->IsLive() && target->GetObjectKind() == kObjectKindPlayer && target->side != object.side)
        return target;
    // A linked target that is dead, not a fighter or on the same side falls through to this
    // search.
    for (PLAYER_DATA& player : g_BtlPlayerPool)
        if (player.inUse && player.side != object.side && BtlSide_GetActiveFighter(player.side) == &player)
            return &player;
    return nullptr;
}

CHARA_DATA* BtlFrameCmd_FindByCode(CHARA_DATA& object, int32_t code) {
    // Code 100 is object number 0. The upper check keeps the number inside the manager's range,
    // and codes beyond it mean the opponent.
    if (code >= kObjectCodeFirst && code - kObjectCodeFirst < kObjNumCount)
        return g_BtlObjNumManager.ObjectOf(code - kObjectCodeFirst);
    return BtlFrameCmd_FindOpponent(object);
}

void FrameCmd_OffScreen(CHARA_DATA& object, const Kdx6IfRecord& command) {
    const int32_t which = FrameCmd_Arg(command, 1);
    const int64_t limit = int64_t(BtlStage_HalfWidth()) + kOffScreenMargin;
    const int64_t x = EffVisibleX(object);
    const int64_t y = EffVisibleY(object);
    const bool outX = (which & 0x1) && (x > limit || x < -limit);
    // Only the lower side is tested: the object must be more than 100 pixels below the ground at y
    // 0. Rising high does not count.
    const bool outY = (which & 0x2) && y > kOffScreenMargin;
    if (!outX && !outY) return;
    BtlChara_ReleaseOnce(object);
    // The counter is found through the object's root, so it is spent before the object is
    // released. Fighters stay, and other objects are released.
    BtlFrameCmd_SpendCounter(object, FrameCmd_Arg(command, 5));
    if (object.GetObjectKind() != kObjectKindPlayer) BtlChara_Release(object);
}

void FrameCmd_HitOther(CHARA_DATA& object, const Kdx6IfRecord& command) {
    if (InReactionState(object)) return;
    const int32_t flags = FrameCmd_Arg(command, 1);
    CHARA_DATA* other = BtlFrameCmd_FindByCode(object, FrameCmd_Arg(command, 2));
    if (!other || (flags & 0x1)) return;
    CountHit(object, FrameCmd_Arg(command, 4) == 0);
    ApplyBothHitStops(object, *other, FrameCmd_Arg(command, 5));
    if (flags & 0x6) {
        // Flag 4 turns the object towards the other and flag 2 alone turns it away. With the other
        // on the left, flag 4 gives facing 1 and flag 2 gives 0; if both are set, flag 4 decides.
        const bool otherLeft = EffVisibleX(*other) < EffVisibleX(object);
        const bool face = (flags & 0x4) != 0;
        Chara_SetMuki(object, otherLeft == face ? 1 : 0, 0);
    }
}

void FrameCmd_CaptureOther(CHARA_DATA& object, const Kdx6IfRecord& command) {
    if (InReactionState(object)) return;
    CHARA_DATA* other = BtlFrameCmd_FindByCode(object, FrameCmd_Arg(command, 2));
    // A refused capture leaves the hit counts and hit stops of both objects unchanged.
    if (!other || !BtlCapture_TryBegin(object, *other)) return;
    other->boundPending.active = 0;
    CountHit(object, FrameCmd_Arg(command, 4) == 0);
    ApplyBothHitStops(object, *other, FrameCmd_Arg(command, 5));
}

void FrameCmd_Reflect(CHARA_DATA& object, const Kdx6IfRecord& command) {
    // Argument 9 picks the form. At 0 the named object is turned round; otherwise the object
    // itself takes the side and facing of its linked target.
    if (FrameCmd_Arg(command, 9) == 0) {
        if (InReactionState(object)) return;
        CHARA_DATA* target = BtlFrameCmd_FindByCode(object, FrameCmd_Arg(command, 3));
        if (target && target != &object) ReflectObject(object, *target, FrameCmd_Arg(command, 2));
        return;
    }
    CHARA_DATA* target = object.linkedTarget;
    if (!target || !(object.hitStatus & kInterruptReflect)) return;
    // Passes once a hit has been spent or none remain: with a start of 3, a remainder of 3 stops
    // here, while 2 or 0 goes on.
    if (object.remainingHits != 0 && object.remainingHits >= object.remainingHitsStart) return;
    object.side = target->side;
    Chara_SetMuki(object, target->muki, 0);
    target->playerLink = object.GetRoot();
    if (FrameCmd_Arg(command, 4) != 0) BtlFrameCmd_SpendCounter(object, FrameCmd_Arg(command, 5));
}

void FrameCmd_CountOther(CHARA_DATA& object, const Kdx6IfRecord& command) {
    if (InReactionState(object)) return;
    CHARA_DATA* other = BtlFrameCmd_FindByCode(object, FrameCmd_Arg(command, 2));
    if (!other) return;
    CountHit(object, FrameCmd_Arg(command, 4) == 0);
    ApplyBothHitStops(object, *other, FrameCmd_Arg(command, 5));
}

void FrameCmd_Nudge(CHARA_DATA& object, const Kdx6IfRecord& command) {
    const int32_t direction = KeyState_Direction(object.keyState.current);
    const int32_t wanted = FrameCmd_Arg(command, 1);
    int32_t sign = 0;
    // In the two-way form, left reverses the whole push, y included. A single wanted direction has
    // sign 1.
    if (wanted == kNudgeBothWays) sign = direction == kDirRight ? 1 : direction == kDirLeft ? -1 : 0;
    else if (direction == wanted) sign = 1;
    if (sign == 0) return;
    // Argument 2 is relative to facing: with muki set and a value of 50, dx is -50.
    const int32_t dx = object.muki ? -FrameCmd_Arg(command, 2) : FrameCmd_Arg(command, 2);
    object.speed.x = CmdWrap(int64_t(object.speed.x) + int64_t(sign) * dx);
    object.speed.y = CmdWrap(int64_t(object.speed.y) + int64_t(sign) * FrameCmd_Arg(command, 3));
    const int32_t cap = FrameCmd_Arg(command, 5);
    // The cap limits the total x speed, including what the object had before the nudge. The y
    // speed has no cap.
    if (cap > 0) object.speed.x = std::clamp(object.speed.x, -cap, cap);
}

void FrameCmd_ClampX(CHARA_DATA& object, const Kdx6IfRecord& command) {
    int32_t edge = FrameCmd_Arg(command, 3);
    if (edge == kClampUsesValue) edge = object.lp[0];
    // Turns the visible x into a screen pixel where 0 is the left edge and 320 the middle.
    const int64_t p = int64_t(EffVisibleX(object)) / 128 + kScreenHalfPixels;
    const bool below = FrameCmd_Arg(command, 4) != 0;
    // A nonzero argument 4 makes the edge a minimum and 0 makes it a maximum. With edge 100 and
    // argument 4 at 0, an object at pixel 150 goes to (100 - 320) * 128 = -28160, less its origin.
    if (below ? p > edge : p < edge) return;
    object.posX = CmdWrap((int64_t(edge) - kScreenHalfPixels) * 128 - object.originX);
}

void FrameCmd_Pull(CHARA_DATA& object, const Kdx6IfRecord& command) {
    const int32_t amount = FrameCmd_Arg(command, 1);
    const int32_t range = FrameCmd_Arg(command, 3);
    const bool scaled = FrameCmd_Arg(command, 4) != 0;
    auto pull = [&](CHARA_DATA& target) {
        if (&target == &object || !target.IsLive() || target.side == object.side || target.IsSubChara()) return;
        PullOne(object, target, amount, range, scaled);
    };
    // Fighters and effects are both pulled; the lambda drops the object itself, its own side, dead
    // entries and sub-characters.
    for (PLAYER_DATA& player : g_BtlPlayerPool) pull(player);
    for (PL_EFFECT& effect : g_BtlEffectPool) pull(effect);
}

void FrameCmd_KeepInStage(CHARA_DATA& object) {
    const int64_t half = BtlStage_HalfWidth();
    // Tests where this frame's speed would take the object, so it is stopped before it crosses. An
    // object already outside but moving back in is left alone.
    const int64_t x = int64_t(EffVisibleX(object)) + object.speed.x;
    const int64_t y = int64_t(EffVisibleY(object)) + object.speed.y;
    // Left, right, top, ground: the first one crossed is the one that holds.
    const int64_t limitX = object.speed.x < 0 && x < -half ? -half : object.speed.x > 0 && x > half ? half : 0;
    // Here 0 means that no side was crossed. With half 50000, x 49900 and speed 200 the sum is
    // 50100, so the object is set to 50000 and loses its x speed and acceleration.
    if (limitX != 0) {
        object.posX = CmdWrap(limitX - object.originX);
        object.speed.x = object.speed.xAdd = 0;
        return;
    }
    const bool top = object.speed.y < 0 && y < kStageTop;
    if (!top && !(object.speed.y > 0 && y > 0)) return;
    object.posY = CmdWrap((top ? kStageTop : 0) - object.originY);
    object.speed.y = object.speed.yAdd = 0;
}

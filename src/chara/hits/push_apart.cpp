/*
 * Pushes the bodies of opposing objects apart sideways and keeps the left-to-right order of the
 * fighters. BtlPush_StepAll renews the order first, then steps each live object; the order settles
 * who goes left when two fighters share one x. An object's first hurt box stands for its body.
 * BtlPush_SweepX applies the same pairing and box tests to a planned move and cuts it short before
 * it enters an opponent. The order is also input to its own next update, so it has to persist
 * between frames.
 */
#include "chara/hits/push_apart.h"

#include <algorithm>
#include <cstdlib>

#include "chara/hits/hit_detection.h"
#include "chara/motion/fighter_queries.h"
#include "chara/objects/object_pools.h"
#include "chara/objects/small_sort.h"
#include "chara/objects/update_list.h"

namespace {

constexpr int32_t kShareFull = 255;
constexpr int32_t kHalvingFrom = 128;
constexpr uint32_t kExistUnpushable = 0x100;
constexpr int64_t kSweepStepUnits = 1280;  // ten pixels a sub-step
constexpr int64_t kSweepMaxSteps = 64;

// A slot that no longer runs weighs 0, whatever value it still holds.
int32_t Weight(const CHARA_DATA& object) { return object.pushWeight.Runs() ? object.pushWeight.value : 0; }

int64_t PushX(const CHARA_DATA& object) { return int64_t(object.posX) + object.originX; }

// Leaves `out` untouched when there is no usable box.
bool BodyBox(const CHARA_DATA& object, BtlHitBox& out) {
    if (!object.frameRecord || object.frameRecord->hurtBoxes.empty()) return false;
    const Kdx6Box* box = object.frameRecord->hurtBoxes[0].get();
    if (!Kdx6Box_IsValid(box)) return false;
    out = BtlHit_WorldBox(object, *box);
    return true;
}

// The sideways overlap of two boxes; 0 when they do not overlap.
int32_t OverlapX(const BtlHitBox& a, const BtlHitBox& b) {
    if (!(a.top < b.bottom && b.top < a.bottom && a.left < b.right && b.left < a.right)) return 0;
    // The shorter way out counts: spans 0 to 100 and 80 to 200 give min(20, 200) = 20. Boxes that
    // only touch do not overlap, because the tests above are strict.
    return std::min(a.right - b.left, b.right - a.left);
}

int32_t PoolPlace(const CHARA_DATA& object) {
    const BtlObjHandle handle = BtlObj_GetHandle(&object);
    // An object without a handle sorts behind those that have one.
    return handle == kBtlObjHandleNone ? INT32_MAX : int32_t(handle);
}

// The pool slot of a fighter; -1 for any other object.
int32_t FighterSlot(const CHARA_DATA& object) {
    const int32_t handle = int32_t(BtlObj_GetHandle(&object));
    return handle >= 1 && handle <= kBtlPlayerCount ? handle - 1 : -1;
}

int32_t FrontPlace(int32_t slot) { return slot >= 0 ? g_BtlFrontOrder.place[slot] : kFrontOrderNone; }

// The first moves left of the second.
bool MovesLeft(const CHARA_DATA& a, const CHARA_DATA& b) {
    // Position decides first, then the front order for two fighters, then the handle, so two
    // objects at one x still part in a repeatable direction.
    if (PushX(a) != PushX(b)) return PushX(a) < PushX(b);
    const int32_t slotA = FighterSlot(a);
    const int32_t slotB = FighterSlot(b);
    if (slotA >= 0 && slotB >= 0 && FrontPlace(slotA) != FrontPlace(slotB)) return FrontPlace(slotA) < FrontPlace(slotB);
    return PoolPlace(a) < PoolPlace(b);
}

struct OrderEntry {
    int32_t slot;
    int64_t x;
};

// A captured fighter is ordered by the x of the fighter whose capture link points at it, so its
// own position during a capture does not reorder the pair.
int64_t OrderX(const PLAYER_DATA& fighter) {
    const CHARA_DATA* holder = nullptr;
    if (fighter.captureState != 0)
        for (const PLAYER_DATA& other : g_BtlPlayerPool)
            if (other.IsLive() && other.captureLink == &fighter) holder = &other;
    return PushX(holder ? *holder : fighter);
}

// Tells whether two neighbours in the x order keep their earlier order: at equal x, while one
// captures the other, or while one chases the other.
bool Bound(const OrderEntry& a, const OrderEntry& b) {
    const PLAYER_DATA& fa = g_BtlPlayerPool[a.slot];
    const PLAYER_DATA& fb = g_BtlPlayerPool[b.slot];
    return a.x == b.x || fa.captureLink == &fb || fb.captureLink == &fa || BtlFrontOrder_Decide(fa, fb);
}

// `chaser` follows up on `target`: it cannot cancel its frame, its
// single-target attack aims first at `target` while that one reels, and its
// owner had a place in the order before.
bool FrontOrderChases(const CHARA_DATA& chaser, const CHARA_DATA& target) {
    const PLAYER_DATA* owner = chaser.GetOwnerPlayer();
    return chaser.GetActiveSlotFlag() == 0 && chaser.linkedTarget == &target &&
           target.boundPending.kind != kReactionNone && owner && FrontPlace(FighterSlot(*owner)) != kFrontOrderNone;
}

bool PreviouslyBefore(const OrderEntry& a, const OrderEntry& b) {
    return FrontPlace(a.slot) != FrontPlace(b.slot) ? FrontPlace(a.slot) < FrontPlace(b.slot) : a.slot < b.slot;
}

void TakeBackWallOverflow(CHARA_DATA& a, CHARA_DATA& b) {
    for (CHARA_DATA* fighter : {&a, &b}) {
        if (fighter->GetObjectKind() != kObjectKindPlayer) continue;
        // Both objects move back by the same amount, so the gap the push made between them stays.
        // The second overflow is measured after the first correction.
        const int32_t overflow = Chara_GetStageOverflow(*fighter);
        a.posX -= overflow;
        b.posX -= overflow;
    }
}

}  // namespace

bool BtlFrontOrder_Decide(const CHARA_DATA& a, const CHARA_DATA& b) {
    return FrontOrderChases(a, b) || FrontOrderChases(b, a);
}

// Starts with no places given; zeros would claim that each fighter stands at place 0.
BtlFrontOrder g_BtlFrontOrder = [] {
    BtlFrontOrder empty;
    std::fill(std::begin(empty.place), std::end(empty.place), kFrontOrderNone);
    std::fill(std::begin(empty.player), std::end(empty.player), kFrontOrderNone);
    return empty;
}();

void BtlFrontOrder_Reset() {
    std::fill(std::begin(g_BtlFrontOrder.place), std::end(g_BtlFrontOrder.place), kFrontOrderNone);
    std::fill(std::begin(g_BtlFrontOrder.player), std::end(g_BtlFrontOrder.player), kFrontOrderNone);
}

void BtlFrontOrder_SetPlace(int32_t slot, int32_t place) {
    // Refuses the value for no place too, so an entry can be emptied only through
    // BtlFrontOrder_Reset. The two writes below keep the arrays inverse to each other.
    if (slot < 0 || slot >= kBtlPlayerCount || place < 0 || place >= kFrontOrderNone) return;
    g_BtlFrontOrder.place[slot] = place;
    g_BtlFrontOrder.player[place] = slot;
}

void BtlFrontOrder_Update(bool keepGroups) {
    OrderEntry list[kBtlPlayerCount];
    int32_t count = 0;
    for (int32_t slot = 0; slot < kBtlPlayerCount; ++slot) {
        const PLAYER_DATA& fighter = g_BtlPlayerPool[slot];
        // Fighters that are not live, not in play or without a frame are left out and end up
        // without a place.
        if (fighter.IsLive() && Chara_IsInPlay(fighter) && fighter.frameRecord) list[count++] = {slot, OrderX(fighter)};
    }
    // The previous order first, then a sort by x that never passes an
    // equal x: equal positions keep the previous order.
    SmallStableSort(list, list + count, PreviouslyBefore);
    SmallStableSort(list, list + count, [](const OrderEntry& a, const OrderEntry& b) { return a.x < b.x; });
    // Runs of bound neighbours go back to their previous order. If A had place 0 and now stands at
    // 500 while B with place 1 stands at 480, the x sort gives B, A; when the two are bound, this
    // step restores A, B. Only neighbours are compared, so a group is a chain of bound pairs.
    if (keepGroups) {
        for (int32_t start = 0; start < count;) {
            int32_t end = start + 1;
            while (end < count && Bound(list[end - 1], list[end])) ++end;
            SmallStableSort(list + start, list + end, PreviouslyBefore);
            start = end;
        }
    }
    // The old places may be cleared only here, since the sorts and Bound above read them.
    BtlFrontOrder_Reset();
    for (int32_t place = 0; place < count; ++place) BtlFrontOrder_SetPlace(list[place].slot, place);
}

// Divides an overlap so that the heavier object moves less and the two parts add up to d. For
// weights 30 and 0 and d = 100 the shares are 225 and 255 of 480, giving 46 and 53; the leftover 1
// goes to the first, for 47 and 53.
BtlPushShares BtlPush_Split(int32_t weightA, int32_t weightB, int32_t d) {
    d = std::abs(d);
    if (weightA == 0 && weightB == 0) {
        // Without weights a small overlap falls wholly on the first object: 100 gives 100 and 0,
        // while 129 gives 65 and 64.
        if (d < kHalvingFrom) return {d, 0};
        return {d - d / 2, d / 2};
    }
    const int32_t shareA = weightA <= weightB ? kShareFull : kShareFull - (weightA - weightB);
    const int32_t shareB = weightB <= weightA ? kShareFull : kShareFull - (weightB - weightA);
    const int32_t sum = shareA + shareB;
    if (sum <= 0) return {d - d / 2, d / 2};
    BtlPushShares shares{int32_t(int64_t(shareA) * d / sum), int32_t(int64_t(shareB) * d / sum)};
    const int32_t remainder = d - shares.a - shares.b;
    const int32_t larger = std::max(shareA, shareB);
    // Truncation gives the larger share only its whole part of the remainder, and the other side
    // takes the rest, so no unit is lost.
    const int32_t toLarger = int32_t(float(remainder) * (float(larger) / float(sum)));
    if (shareA >= shareB) {
        shares.a += toLarger;
        shares.b += remainder - toLarger;
    } else {
        shares.b += toLarger;
        shares.a += remainder - toLarger;
    }
    return shares;
}

bool BtlPush_CanPush(const CHARA_DATA& object) {
    return object.IsLive() && Chara_IsInPlay(object) && object.captureState == 0 && !(object.existFlags & kExistUnpushable);
}

// Checks only the other object's state; callers test `object` itself with BtlPush_CanPush.
bool BtlPush_Pair(const CHARA_DATA& object, const CHARA_DATA& other) {
    return &other != &object && other.side != object.side && BtlPush_CanPush(other);
}

bool BtlPush_GetBox(const CHARA_DATA& object, BtlHitBox& out) { return BtlPush_CanPush(object) && BodyBox(object, out); }

bool BtlPush_GetOtherBox(const CHARA_DATA& object, const CHARA_DATA& other, BtlHitBox& out) {
    return BtlPush_CanPush(object) && BtlPush_Pair(object, other) && BodyBox(other, out);
}

// Returns how much of dx is free and moves nothing itself. A dx of 3000 is tried at 1000, 2000 and
// 3000; if the last one meets a body the answer is 2000, and a body met at the first step gives 0.
// An object that cannot push gets its full dx back.
int32_t BtlPush_SweepX(const CHARA_DATA& object, int32_t dx) {
    BtlHitBox own;
    if (dx == 0 || !BtlPush_GetBox(object, own)) return dx;
    // The cap limits the work for a huge dx, at the price of longer sub-steps beyond 64 * 1280
    // units.
    const int64_t steps = std::min<int64_t>(std::abs(int64_t(dx)) / kSweepStepUnits + 1, kSweepMaxSteps);
    int32_t travelled = 0;
    for (int64_t step = 1; step <= steps; ++step) {
        const int32_t trial = int32_t(int64_t(dx) * step / steps);
        BtlHitBox moved = own;
        moved.left += trial;
        moved.right += trial;
        for (int32_t i = 0; i < g_BtlCharaUpdateList.count; ++i) {
            const CHARA_DATA* other = BtlCharaUpdateList_LiveAt(i);
            BtlHitBox body;
            if (other && BtlPush_GetOtherBox(object, *other, body) && OverlapX(moved, body) != 0) return travelled;
        }
        travelled = trial;
    }
    return dx;
}

void BtlPush_Step(CHARA_DATA& object) {
    BtlHitBox own;
    if (!BtlPush_GetBox(object, own)) return;
    for (int32_t i = 0; i < g_BtlCharaUpdateList.count; ++i) {
        CHARA_DATA* other = BtlCharaUpdateList_LiveAt(i);
        BtlHitBox body;
        if (!other || !BtlPush_GetOtherBox(object, *other, body)) continue;
        const int32_t d = OverlapX(own, body);
        if (d == 0) continue;
        const BtlPushShares shares = BtlPush_Split(Weight(object), Weight(*other), d);
        // The left object goes further left and the other one right, so the two parts together
        // open the whole overlap.
        const int32_t sign = MovesLeft(object, *other) ? -1 : 1;
        object.posX += sign * shares.a;
        other->posX -= sign * shares.b;
        TakeBackWallOverflow(object, *other);
        // The object has moved, so its box is taken anew before it is compared with the next body.
        BodyBox(object, own);
    }
}

void BtlPush_StepAll() {
    // Has to run before the pushes: MovesLeft uses these places for ties, and they stay fixed
    // during the pass while positions change.
    BtlFrontOrder_Update(true);
    for (int32_t i = 0; i < g_BtlCharaUpdateList.count; ++i)
        if (CHARA_DATA* object = BtlCharaUpdateList_LiveAt(i)) BtlPush_Step(*object);
}

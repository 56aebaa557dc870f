/*
 * Keeps the tree of objects and their children consistent as they move, turn and go away. An
 * object stands at its origin plus its position, and a bound child's origin is the place of its
 * parent, so a change to the parent has to be pushed down the tree. Releasing an object first
 * releases the children tied to it, then hands bound survivors to the grandparent or sets them
 * free where they stand. Walks use a copy of the child list, because releasing and rebinding
 * change the real one.
 */
#include "chara/effects/child_objects.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "chara/moves/move_change.h"
#include "chara/objects/battle_object.h"
#include "chara/objects/object_list.h"
#include "chara/objects/object_numbers.h"
#include "chara/objects/object_pools.h"
#include "chara/objects/update_list.h"

namespace {

constexpr uint32_t kReleaseWithParentFlags = 0x20;

// A copy of the object's children, so that releases may change the list.
std::vector<CHARA_DATA*> ChildrenOf(const CHARA_DATA& object) {
    std::vector<CHARA_DATA*> children;
    for (CHARA_DATA* child : object.myObjects) {
        if (child) children.push_back(child);
    }
    return children;
}

bool IsEffectObject(const CHARA_DATA& object) { return object.GetObjectKind() == kObjectKindEffect; }

uint8_t Flipped(uint8_t facing) { return facing ? 0 : 1; }

// Trees are shallow, but a broken link must never recurse without end.
constexpr int32_t kMaxTreeDepth = kBtlEffectCount;

void UpdateChildPositionsAt(CHARA_DATA& object, int32_t depth) {
    if (depth >= kMaxTreeDepth) return;
    for (CHARA_DATA* child : ChildrenOf(object)) {
        // An unbound child does not depend on its parent's place, so its whole branch is left
        // alone.
        if (!(child->objectFlags & kChildBound)) continue;
        // A parent with origin 100 and position 20 gives the child origin 120; the child's own
        // offset stays. Unsigned sums wrap on overflow, where signed ones would be undefined.
        child->originX = int32_t(uint32_t(object.originX) + uint32_t(object.posX));
        child->originY = int32_t(uint32_t(object.originY) + uint32_t(object.posY));
        UpdateChildPositionsAt(*child, depth + 1);
    }
}

void PropagateFacingAt(CHARA_DATA& object, int32_t depth) {
    if (depth >= kMaxTreeDepth) return;
    for (CHARA_DATA* child : ChildrenOf(object)) {
        if (child->objectFlags & kChildFollowsFacing) {
            const uint8_t facing = (child->objectFlags & kChildInvertFacing) ? Flipped(object.muki) : object.muki;
            // Mirroring happens only on a real change; otherwise each repeated call would flip the
            // offset again.
            if (facing != child->muki) {
                child->muki = child->mukiNext = facing;
                const uint32_t mirrorBound = kChildMirrorsPosition | kChildBound;
                if ((child->objectFlags & mirrorBound) == mirrorBound) {
                    // A bound child's position is an offset from its parent, so mirroring is a
                    // change of sign, 30 to -30. Its own children's origins are then out of date
                    // and are refreshed next.
                    child->posX = int32_t(0u - uint32_t(child->posX));
                    UpdateChildPositionsAt(*child, depth + 1);
                }
            }
        }
        // Goes on below children that do not follow the facing too, since something deeper may
        // follow them.
        PropagateFacingAt(*child, depth + 1);
    }
}

}  // namespace

void BtlChara_BindTo(CHARA_DATA& object, CHARA_DATA* target) {
    // An object bound to itself would form a loop in the tree.
    if (target == &object) return;
    if (target) {
        // The lists change only for a new parent; binding again to the same one just rebases the
        // object.
        if (object.parentLink != target) {
            ObjectList_Leave(object);
            object.parentLink = target;
            ObjectList_Add(*target, object);
        }
        BtlObj_RebaseOnto(object, *target);
        object.objectFlags |= kChildBound;
        return;
    }
    // Folds the origin into the position so the object does not jump: origin 120 and offset 30
    // become position 150 and origin 0. The parent link is not touched here.
    object.objectFlags &= ~uint32_t(kChildBound);
    object.posX = int32_t(uint32_t(object.posX) + uint32_t(object.originX));
    object.posY = int32_t(uint32_t(object.posY) + uint32_t(object.originY));
    object.originX = object.originY = 0;
}

void BtlChara_UpdateChildPositions(CHARA_DATA& object) { UpdateChildPositionsAt(object, 0); }

void BtlChara_PropagateFacing(CHARA_DATA& object) { PropagateFacingAt(object, 0); }

void BtlChara_SetChildrenFacing(CHARA_DATA& parent) {
    for (CHARA_DATA* child : ChildrenOf(parent)) {
        if (!(child->objectFlags & kChildFollowsFacing)) continue;
        // A parent facing of 128 or more is negative as a signed byte and turns each child from
        // its own present facing instead of copying the parent's. Only direct children are
        // handled.
        const uint8_t facing = int8_t(parent.muki) < 0 ? Flipped(child->muki) : parent.muki;
        if (facing == child->muki) continue;
        child->muki = child->mukiNext = facing;
        child->turnDelay = 0;
        // Reflects the child about the parent's position: parent 100 and child 130 give 70.
        if (child->objectFlags & kChildMirrorsPosition)
            child->posX = int32_t(2u * uint32_t(parent.posX) - uint32_t(child->posX));
    }
}

void BtlChara_DetachChildren(CHARA_DATA& object) {
    CHARA_DATA* grandParent = object.parentLink;
    for (CHARA_DATA* child : ChildrenOf(object)) {
        const bool bound = (child->objectFlags & kChildBound) != 0;
        // The child leaves the list even when it is unbound; only bound ones need a new base
        // afterwards.
        ObjectList_Leave(*child);
        if (!bound) continue;
        if (grandParent && !(child->procFlags & kChildProcUnbindInPlace)) {
            BtlChara_BindTo(*child, grandParent);
        } else {
            BtlChara_BindTo(*child, nullptr);
        }
    }
}

void BtlChara_ReleaseChildren(CHARA_DATA& object, uint32_t flagMask, uint32_t procMask) {
    for (CHARA_DATA* child : ChildrenOf(object)) {
        // A child may already have gone through an earlier release in this same walk, as the
        // copied list still holds its pointer.
        if (!IsEffectObject(*child) || !child->IsLive()) continue;
        // When the mask is exactly kChildReleaseClass, a child carrying all of it is spared, even
        // if procMask would match.
        if (flagMask == kChildReleaseClass && (child->objectFlags & kChildReleaseClass) == kChildReleaseClass)
            continue;
        if (!(child->objectFlags & flagMask) && !(child->procFlags & procMask)) continue;
        // Runs before the release, while the child still has its move.
        if (child->move.HasName()) Chara_CallMoveFunction(*child, "LastUpdate");
        BtlChara_Release(*child);
    }
}

void BtlChara_Release(CHARA_DATA& object) {
    if (object.GetObjectKind() == kObjectKindPlayer) return;
    BtlChara_ReleaseChildren(object, kReleaseWithParentFlags, kChildProcParentRelease);
    // Needs object.parentLink to find the grandparent, so it comes before the object leaves its
    // own list. Reset is last because the earlier steps still read the object's links and count
    // code.
    BtlChara_DetachChildren(object);
    BtlChara_ReleaseCount(object);
    ObjectList_Leave(object);
    Chara_ReleaseObjNum(object);
    BtlObj_ClearLinksTo(object);
    BtlCharaUpdateList_MarkRemoved(object);
    object.Reset(kObjectTypeFreed);
}

void BtlChara_ReleaseCount(CHARA_DATA& object) {
    if (object.countReturned) return;
    // Set before the code is examined, so the return is tried only once, even when the code names
    // no counter.
    object.countReturned = 1;
    const int32_t code = object.countCode;
    // The last digit is the amount and the rest the counter: 23 gives 3 back to counter 2. An
    // amount of 0 returns nothing.
    const int32_t amount = code % 10;
    const int32_t counter = code / 10;
    if (amount <= 0 || counter < 0 || counter >= int32_t(std::size(object.resourceCounters))) return;
    uint8_t& value = object.GetRoot()->resourceCounters[counter];
    // Stops at 0, since 2 - 3 would wrap to 255 in the byte.
    value = uint8_t(std::max(int32_t(value) - amount, 0));
}

void BtlChara_ReleaseOnce(CHARA_DATA& object) {
    // Shares the latch with BtlChara_ReleaseCount, so a second call does nothing and a later full
    // release does not return the count twice. The object itself stays in place.
    if (object.countReturned) return;
    BtlChara_ReleaseChildren(object, kReleaseWithParentFlags, kChildProcParentRelease);
    BtlChara_ReleaseCount(object);
}

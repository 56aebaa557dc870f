// Trees of battle objects: a fighter creates effect objects, which may create
// more. A child bound to its parent (object flag 0x4) is placed relative to
// the parent's visible position and moves with it; a child may take its
// parent's facing. Releasing an object releases the children that must go
// with it, calling each released child's "LastUpdate" first.
//
// The children of an object are the objects it created (object_list.h); a
// bound child's origin is its parent's visible position.
#pragma once
#include <cstdint>

class CHARA_DATA;

// Bits of the object flags read here.
enum BtlChildFlag : uint32_t {
    kChildBound = 0x4,
    kChildInvertFacing = 0x800,
    kChildFollowsFacing = 0x1000,
    kChildMirrorsPosition = 0x2000,
    kChildReleaseClass = 0x4020,
};

// Bits of the process flags read here.
enum BtlChildProcFlag : uint32_t {
    kChildProcUnbindInPlace = 0x1,  // keeps its place when its parent goes
    kChildProcChangeMove = 0x2,     // goes when its parent changes moves
    kChildProcKeep = 0x4,           // stays when its parent keeps children
    kChildProcParentRelease = 0x8,  // goes with its parent
};

// Binds the object to `target` (none: unbinds it), keeping where it is seen.
void BtlChara_BindTo(CHARA_DATA& object, CHARA_DATA* target);
// Every bound child's origin becomes the object's visible position, down the
// tree.
void BtlChara_UpdateChildPositions(CHARA_DATA& object);
// The children that follow the object's facing take it (inverted with
// 0x800), down the tree; a turned child that mirrors its position and is
// bound is mirrored about its origin.
void BtlChara_PropagateFacing(CHARA_DATA& object);
// The children that follow the parent's facing take it (or turn round when
// the parent's facing byte is negative); a turned child restarts its turn
// count, and one that mirrors its position is mirrored about the parent.
void BtlChara_SetChildrenFacing(CHARA_DATA& parent);
// Before the object goes: each child leaves it; a bound child is bound to the
// object's own parent, or unbound in place with process bit 0x1.
void BtlChara_DetachChildren(CHARA_DATA& object);
// Releases the effect children whose object flags meet `flagMask` or whose
// process flags meet `procMask`, each after its "LastUpdate". With a mask of
// exactly the release class, children of that whole class stay.
void BtlChara_ReleaseChildren(CHARA_DATA& object, uint32_t flagMask, uint32_t procMask);
// Releases one object that is not a fighter: its children that go with it
// are released and the others detached, its count is given back, its number
// and every link to it are dropped, it is freed, and its update-list entry
// is marked removed.
void BtlChara_Release(CHARA_DATA& object);
// Gives the object's count code back once in its life: code k lowers its
// root's resource counter k / 10 by k mod 10, not below 0.
void BtlChara_ReleaseCount(CHARA_DATA& object);
// The first release of an object that leaves the screen or ends by a
// command: the children that go with it are released and its count is given
// back; later calls do nothing.
void BtlChara_ReleaseOnce(CHARA_DATA& object);

// Whether a battle object runs its frame: the battle may be halted or the
// loop suspended, a stop time may freeze the object, and an object that moves
// with its parents runs only while they may move.
#pragma once
#include <cstdint>

class CHARA_DATA;

// Bits of objectFlags read by the loop.
enum BtlLoopObjectFlag : uint32_t {
    kObjFlag_FollowsCreator = 0x4,
    kObjFlag_RunsThroughStopTime = 0x10400000,
    kObjFlag_ParentGatesFrame = 0x20008,
};

// True while a scene holds the character loop.
bool BtlChara_IsSuspended();
// True while the pause menu, a talk pause or a menu pause halts the battle.
bool BtlChara_IsHalted();

// Stopped by a stop time that does not exempt it.
bool Chara_IsFrozen(const CHARA_DATA& object);
// Live, not frozen, may move (so may the parents it depends on) and not held.
bool Chara_CanRunFrame(const CHARA_DATA& object);
// The same without the test of being held.
bool Chara_MayMoveWithParents(const CHARA_DATA& object);

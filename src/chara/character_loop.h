// The per-frame character loop: once per battle frame it rebuilds the update
// list, feeds input, and runs every live battle object's update with its
// script callbacks, animation, motion and screen limits, then counts down the
// per-side and global timers.
//
// Loops that run script code are cut off after 32 passes: a cut-off calls the
// stuck handler, which ends the repetition, and the frame goes on.
#pragma once
#include <cstdint>

class CHARA_DATA;
class PLAYER_DATA;

constexpr int32_t kCharaLoopGuard = 32;
constexpr int32_t kAnimStepCountCap = 200;

// Bits of objectFlags read by the loop.
enum BtlLoopObjectFlag : uint32_t {
    kObjFlag_FollowsCreator = 0x4,
    kObjFlag_RunsThroughStopTime = 0x10400000,
    kObjFlag_ParentGatesFrame = 0x20008,
};

// Draw-priority kinds of sub-characters that draw just above or below their
// parent.
enum BtlLoopDrawPrioKind : uint16_t {
    kDrawPrioAboveParent = 23,
    kDrawPrioBelowParent = 24,
};

// The whole per-frame pass. Returns the new value of the last countdown of the
// pause and training tools.
int32_t BtlCharaUpdate_Loop();
// True while a scene holds the character loop.
bool BtlChara_IsSuspended();
// True while the pause menu, a talk pause or a menu pause halts the battle.
bool BtlChara_IsHalted();

// One object's full update: animation and scripts, motion, wall bound and
// screen clamp, repeated while the object keeps landing.
void UpdateCharaData_Func(CHARA_DATA& object);
// One object's animation and script step, repeated while the scripts keep
// changing moves. Returns the last move-change result.
int32_t Chara_FrameUpdate(CHARA_DATA& object);

// Stopped by a stop time that does not exempt it.
bool Chara_IsFrozen(const CHARA_DATA& object);
// Live, not frozen, may move (so may the parents it depends on) and not held.
bool Chara_CanRunFrame(const CHARA_DATA& object);
// The same without the test of being held.
bool Chara_MayMoveWithParents(const CHARA_DATA& object);

// The stuck handler of the loop guards: ends a landing that keeps repeating,
// else ends an effect object or sends a fighter back to "Mv_Neutral".
void Chara_OnLoopGuard(CHARA_DATA& object, const char* message);

// A fighter being hit or held: captured, or in a hit reaction without
// guarding, unless its owner's hit-check option is set.
bool Chara_IsBeingHit(const CHARA_DATA& fighter);
// No live fighter of the side in the update list is being hit or held.
bool BtlSide_IsFreeOfHits(int32_t side);

// One frame of a player's reverse correction: the delay counts down first,
// then the correction decays, faster while it is small.
void ReverseCorrect_Step(PLAYER_DATA& player);

// The texts the guards pass to the stuck handler.
extern const char* const kLoopGuardTextUpdate;
extern const char* const kLoopGuardTextInner;
extern const char* const kLoopGuardTextOuter;

// The animation serial counter: every animation restart takes the next value.
extern int32_t g_BtlAnimSerialCounter;
int32_t BtlAnimSerial_Next();

// Queries about fighters that the battle, the CPU opponent and the script
// natives share: in play, the side's active fighter, the nearest opponent,
// the enemies of an object, projectiles about to hit, the stage and camera
// bounds, and the small reaction bookkeeping.
#pragma once
#include <cstdint>

#include "chara/objects/battle_object.h"

// Out of play while the aliveFlag slot runs with 0, or, without it running,
// while outOfPlay is 1.
bool Chara_IsInPlay(const CHARA_DATA& fighter);
// A fighter that is its side's active fighter.
bool Chara_IsActiveFighter(const CHARA_DATA& object);
// The fighter an object belongs to: a fighter itself, else its owner player.
CHARA_DATA* Chara_GetOwnerFighter(CHARA_DATA& object);
// `b` is another side's active fighter in play.
bool Chara_IsEnemyFighter(const CHARA_DATA& a, const CHARA_DATA& b);
// For a fighter: whether its owner is the tag member off the field (player
// flag 0x4), the parent's owner standing in for a missing owner. False for
// every other object.
bool Chara_OwnerOffField(const CHARA_DATA& object);

enum BtlDistanceMode : int32_t {
    kDistanceHorizontal = 0,
    kDistanceStraight = 1,
};

// The nearest enemy fighter in the update list (the first found on a tie)
// within `maxDistance` (0: any distance), by horizontal or straight-line
// distance of the visible positions.
CHARA_DATA* Chara_FindNearestEnemy(const CHARA_DATA& object, int32_t mode, int32_t maxDistance);
// The fighter behind the object's last hit, else the nearest enemy; the
// horizontal distance to it goes to `distance` (0 when none).
CHARA_DATA* Chara_GetEnemyAndDistance(CHARA_DATA& object, int32_t& distance);
// The horizontal distance to the nearest enemy (by straight-line distance)
// when that enemy's frame marks it as measured; else 0.
int32_t Chara_GetEnemyDistanceIfFrameFlag(const CHARA_DATA& object);

// Walks every battle object, fighters (12 slots) first and then effect
// objects (2000 slots), that is in use, in play, on another side and not the
// given object.
struct BtlEnemyIter {
    const CHARA_DATA* self = nullptr;
    int32_t slot = 0;
};
void BtlEnemyIter_Init(BtlEnemyIter& iter, const CHARA_DATA& object);
CHARA_DATA* BtlEnemyIter_Next(BtlEnemyIter& iter);

// The frames an attacking effect of another side flying at the object needs
// to touch its hurt boxes; 0 when none comes, -1 without a frame.
int32_t Chara_FramesUntilProjectileHit(const CHARA_DATA& object);

// The object plays a reaction whose current step has a bit of `mask`.
bool Chara_TestReactionFlags(const CHARA_DATA& object, uint32_t mask);
// Unless the object is in a reaction or held: starts the combo latch of its
// player's gauge, marks statusMask and clears the owner's combo limits.
void Chara_BeginReaction(CHARA_DATA& object);
// No reaction and no speed.
void Chara_ClearReaction(CHARA_DATA& object);

// How far the object's x lies beyond the stage's half width (0 inside), and
// which side of the stage it is on: 0 left of it, 1 at or right of its right
// edge, 2 on it.
int32_t Chara_GetStageOverflow(const CHARA_DATA& object);
int32_t Chara_GetStageSide(const CHARA_DATA& object);
// The stage's half width in 1/128 pixel.
int32_t BtlStage_HalfWidth();

enum BtlCameraBoundKind : int32_t {
    kCameraBoundLeft = 0,
    kCameraBoundRight = 1,
    kCameraBoundThird = 2,
    kCameraBoundFloor = 3,
};
// The camera view's left bound (at least the stage's left edge), right bound
// (at most its right edge), third value, or fourth value when it is at most
// 0 (else 0); other kinds 0.
int32_t BtlCamera_GetBound(int32_t kind, int32_t argument);
// Gives the camera the live fighters on the field, free or thrown, as its
// targets and updates it; with `skipWhenHalted` nothing happens while the
// battle is halted.
void BtlCamera_UpdateTargets(bool skipWhenHalted);

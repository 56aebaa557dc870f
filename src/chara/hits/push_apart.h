// Push-apart: two bodies of different sides whose body boxes (hurt box 0)
// overlap sideways are moved apart at the start of the collision phase, the
// heavier one less. The push weight is a timed byte of the object (0 while
// its timer does not run).
#pragma once
#include <cstdint>

#include "chara/objects/battle_object.h"

struct BtlPushShares {
    int32_t a = 0;  // how far each of the two moves (never negative)
    int32_t b = 0;
};

// Splits an overlap `d` (position units) between two objects of the given
// weights. Both weights 0: an overlap of 128 or more is halved, a smaller
// one is taken wholly by the first. Otherwise the lighter takes share 255
// and the heavier 255 less the weight difference, and `d` is divided in
// proportion to the shares, the remainder of the division going by the
// ratio of the larger share.
BtlPushShares BtlPush_Split(int32_t weightA, int32_t weightB, int32_t d);

// The object may push and be pushed: in play, not held, not marked
// unpushable (existFlags 0x100).
bool BtlPush_CanPush(const CHARA_DATA& object);
// `other` is a push partner of the object: not the object, of another side,
// and able to push.
bool BtlPush_Pair(const CHARA_DATA& object, const CHARA_DATA& other);

struct BtlHitBox;
// The object's body box (hurt box 0 of its frame) in world units, when it
// takes part in push-apart; false otherwise.
bool BtlPush_GetBox(const CHARA_DATA& object, BtlHitBox& out);
// The body box of `other` when both take part and `other` is a push partner.
bool BtlPush_GetOtherBox(const CHARA_DATA& object, const CHARA_DATA& other, BtlHitBox& out);
// How much of a sideways move `dx` the object can make before its body box
// meets a push partner's: the move is tried in |dx| / 1280 + 1 sub-steps (at
// most 64) and stops at the last one that is still clear. The whole of `dx`
// for an object that does not push or meets nobody.
int32_t BtlPush_SweepX(const CHARA_DATA& object, int32_t dx);

// Screen order: each pool fighter's place in the left-to-right order of the
// fighters in play (0 the leftmost; kFrontOrderNone without a place), and
// the fighter at each place. It breaks the ties of the push-apart.
constexpr int32_t kFrontOrderNone = 12;
struct BtlFrontOrder {
    int32_t place[12];   // by pool slot
    int32_t player[12];  // by place
};
extern BtlFrontOrder g_BtlFrontOrder;

// Nobody placed (battle and round start).
void BtlFrontOrder_Reset();
// Puts a pool fighter at a place (both arrays); ignored out of range.
void BtlFrontOrder_SetPlace(int32_t slot, int32_t place);
// Orders the fighters in play that have a frame by x (a held fighter by its
// holder's x), starting from the previous order so that fighters of equal x
// keep it (at first, pool slot order). With `keepGroups`, neighbours standing
// at the same x, holding one another or bound by BtlFrontOrder_Decide also
// keep their previous order among themselves.
void BtlFrontOrder_Update(bool keepGroups);
// The pair rule of the order: one of the two, in a frame it cannot cancel,
// aims its single-target attack first at the other while the other reels,
// and its owner had a place in the previous order (the order's record of the
// owners placed so far).
bool BtlFrontOrder_Decide(const CHARA_DATA& a, const CHARA_DATA& b);

// Pushes every live object of another side that overlaps the object's body
// box away from it, then takes back from both what a fighter stands beyond
// the stage's sides. The object with the smaller x moves left; of two
// fighters at equal x the one with the lower place, otherwise the lower pool
// object.
void BtlPush_Step(CHARA_DATA& object);
// The screen order (keeping groups), then BtlPush_Step for every live object
// of the update list, in list order.
void BtlPush_StepAll();

// Hit detection: which attacks touch which fighters this frame. The attack
// boxes and hurt boxes of the current frames are put into the world, the
// hit-condition, side, group and invulnerability rules are applied, and a
// hit becomes a hit record stored on the target (at most eight a frame, in
// `contacts`); nothing is decided about damage or guarding here, the impact
// step consumes the records at the next update (hit_services.h). A target
// whose catch mask absorbs an attack gets its catch result set instead.
//
// The order is the collision list's (hit_install.cpp): multi-target attacks
// of every object first, then single-target attacks of objects that were not
// hit themselves. Nothing here depends on the order objects were created in
// beyond that list, and everything is integer arithmetic.
//
// Box kinds of the general box queries: 0 all attack boxes; 1 hurt box 0
// (the body); 2 hurt boxes 1 to 8; k of 3 or more the single hurt box k + 6.
#pragma once
#include <cstdint>
#include <vector>

#include "chara/objects/battle_object.h"

// A box in world units (1/128 pixel), edges in order, with its mask byte.
struct BtlHitBox {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    uint8_t mask = 0;
};
using BtlHitBoxList = std::vector<BtlHitBox>;

constexpr int32_t kBtlHitRecordMax = 8;

// Bits of CHARA_DATA::existFlags that hit detection reads.
enum BtlHitStateFlag : uint32_t {
    kHitStateNoBodyHits = 0x100,   // not hittable by body-box single-target attacks
    kHitStateNoHits = 0x200,       // not hittable by other attacks
    kHitStateCannotAttack = 0x400,
};

// Bits of the hit conditions (an attack's "ATGD" ORed with the attacker's
// timed override).
enum BtlHitCondition : uint32_t {
    kCondStandGuardable = 0x1,
    kCondAirGuardable = 0x2,
    kCondCrouchGuardable = 0x4,
    kCondNotBody1 = 0x1,        // with body state 1: refused
    kCondNotBody2 = 0x4,        // with body state 2: refused
    kCondNotStanding = 0x100,
    kCondNotAirborne = 0x200,
    kCondNotCrouching = 0x400,
    kCondNotInReaction = 0x800,
    kCondNotGuarding = 0x1000,
    kCondNotSecondReaction = 0x2000,
    kCondOnlyInReaction = 0x4000,
    kCondAnyReaction = 0x10000,
    kCondUnguardedReaction = 0x20000,
    kCondNotSecondWhenUnguarded = 0x40000,
    kCondGuardOverride = 0x400000,
};

// Relation answers.
enum BtlHitRelation : int32_t {
    kRelationNone = 0,
    kRelationHit = 1,
    kRelationCatch = 255,
};

// World form of a box of the object's current frame.
BtlHitBox BtlHit_WorldBox(const CHARA_DATA& object, const Kdx6Box& box);
// Appends the world form of each attack box of the current frame in frame
// order; the number of boxes in the list afterwards.
int32_t BtlHit_CollectAttackBoxes(const CHARA_DATA& object, BtlHitBoxList& list);
// Strict overlap (touching edges do not overlap) of boxes whose masks share
// no bit, with the intersection in `out`.
bool BtlHit_BoxesOverlap(const BtlHitBox& attack, const BtlHitBox& hurt, ContactRect* out);
// Hurt boxes of `target` from `first`, `count` of them (or to the frame's
// end), each against every box of the list in list order; the first pair
// that overlaps decides. 1 and the intersection, or 0.
int32_t BtlHit_TestHurtBoxes(const BtlHitBoxList& list, const CHARA_DATA& target, int32_t first, int32_t count,
                             ContactRect& out);
// 1 when the target's foot point lies strictly inside an attack box (masks
// ignored), with the point repeated in `out`.
int32_t BtlHit_TestCollisionBox(const BtlHitBoxList& list, const CHARA_DATA& target, ContactRect& out);

// The object's current hit conditions: its attack's ORed with its timed
// override; kHitConditionsNone without attack data.
uint32_t BtlHit_CurrentConditions(const CHARA_DATA& object);
// The attack's conditions allow the target's state (posture, body state,
// reaction, guard and hold).
bool BtlHit_ConditionAllows(const CHARA_DATA& attacker, const CHARA_DATA& target);
// 0 no hit, 1 hit, 255 caught by the target's catch mask.
int32_t BtlHit_Relation(const CHARA_DATA& attacker, const Kdx6AtRecord& attack, const CHARA_DATA& target);
uint32_t BtlHit_CatchMask(const CHARA_DATA& attacker, const CHARA_DATA& target);
// Kind 0 the timed override while it runs, else the frame's mask; kind 1
// the frame's mask; kind 2 the override only (0 when it does not run).
uint32_t BtlHit_GetAttackGroup(const CHARA_DATA& object, int32_t kind);
uint32_t BtlHit_GetDefendGroup(const CHARA_DATA& object, int32_t kind);
bool BtlHit_GroupsDisjoint(const CHARA_DATA& attacker, const CHARA_DATA& target);
// Frozen by its hit stop: frames left, unless it is a fighter without the
// tag flag on its owner that is exempt from its hit stop.
bool BtlHit_IsHitStopped(const CHARA_DATA& object);
// The object takes part as an attacker: hits left, not frozen, in play, a
// frame with attack data and at least one attack box.
bool BtlHit_AttackerReady(const CHARA_DATA& object);

// The two passes over the collision list.
void BtlHit_DetectMulti(CHARA_DATA& attacker, CHARA_DATA* const* list, int32_t count);
void BtlHit_DetectSingle(CHARA_DATA& attacker, CHARA_DATA* const* list, int32_t count);

// Hit records. A record names the attacker and, packed in its value word,
// the action (high 16 bits) and frame (low 16 bits) whose attack hit, so a
// snapshot of a record needs no pointer. Appending fails on a full target.
bool BtlHitRecord_Append(CHARA_DATA& target, CHARA_DATA& attacker, const ContactRect& rect);
const Kdx6AtRecord* BtlHitRecord_AttackData(const ContactEntry& record);
// Removes the records whose attacker is no longer in use and has no data
// set, moving the later ones down (the frame's stale-record step).
void BtlHitRecord_DropStale(CHARA_DATA& target);

// General box queries for frame events and commands: the world rectangles
// of the object's boxes of a kind, in slot order (at most `capacity`);
// whether a box of a kind of the object overlaps one of the rectangles.
int32_t BtlBox_Collect(const CHARA_DATA& object, int32_t kind, ContactRect* out, int32_t capacity);
int32_t BtlBox_ListOverlapsObject(const ContactRect* rects, int32_t count, const CHARA_DATA& object, int32_t kind);
// The filter of an attack-box search (filter d modulo 10) on an attack's
// flag byte (its single-target bit) and hit conditions: 1 and 2 multi-target
// attacks guardable standing or crouching, 3 and 6 any multi-target attack,
// 4 and 5 single-target attacks guardable standing or crouching, 7 and 8 any
// attack guardable standing or crouching; a single-target attack must also
// have a guardable bit. A filter of 0 or above 8 allows everything.
int32_t BtlBox_FilterAllows(uint8_t attackFlags, uint32_t conditions, int32_t filter);
// The first object whose boxes of kind `otherKind` touch the object's own
// boxes of kind `ownKind` (at most 10 own boxes are used): group 0 is the
// fighter pool in slot order, group 1 the effect pool in slot order, over
// `groups` groups. Side rule 0 takes other sides only, 1 the same side, any
// other both. With other kind 0 the other's attack boxes count only when it
// has hits left (unless the filter is 10 or more), attack data without
// property 0x08, and passes the filter. None when nothing touches.
CHARA_DATA* BtlBox_FindOverlap(const CHARA_DATA& object, int32_t ownKind, int32_t otherKind, int32_t sideRule,
                               int32_t groups, int32_t filter);

/*
 * Puts a character into a reaction vector: as a prepared step, as the forced end of a grab, or at
 * once after a throw. Chara_CheckGrabTimeout drives the forced end; past the limit it calls
 * Chara_ReleaseGrab for the fighter and its partner, which detaches the holders, folds the origin
 * into the position and starts the vector. New steps are handed over in boundNext, while
 * boundPending holds the reaction being played.
 */
#include "chara/hits/grab_release.h"

#include <algorithm>

#include "chara/hits/capture.h"
#include "chara/hits/combo_record.h"
#include "chara/motion/hit_reactions.h"
#include "chara/motion/vector_start.h"
#include "chara/motion/vector_table.h"
#include "chara/objects/battle_object.h"
#include "chara/objects/object_pools.h"
#include "chara/objects/update_list.h"
#include "chara/state/battle_flow_state.h"

namespace {

bool StandsFree(const CHARA_DATA& object) { return object.GetActiveSlotFlag() != 0; }

bool InGrab(const CHARA_DATA& object) { return object.captureState != 0; }

int32_t ReleaseStepMotion(const CHARA_DATA& object, int32_t number, const std::string& name) {
    // A pattern number above 0 wins over the name; an empty name, or one that finds no motion,
    // gives motion 0.
    if (number > 0) return number;
    return name.empty() ? 0 : std::max(object.FindMotionIndex(name.c_str(), -1), 0);
}

// Held, and every fighter that holds it stands free; an object holding it
// never lets go by itself, so that does not count as stuck.
bool HeldByFreeFighters(const CHARA_DATA& fighter) {
    if (!InGrab(fighter)) return false;
    bool any = false;
    for (const PLAYER_DATA& other : g_BtlPlayerPool) {
        if (!other.inUse || other.captureLink != &fighter) continue;
        if (other.IsSubChara() || !StandsFree(other)) return false;
        any = true;
    }
    // Stays false when no fighter links to this one, so a held state without a holder is not stuck
    // by this test.
    return any;
}

CHARA_DATA* GrabPartner(CHARA_DATA& fighter) {
    return fighter.captureLink ? fighter.captureLink : fighter.GetRoot()->captureLink;
}

bool GrabLooksStuck(CHARA_DATA& fighter) {
    if (HeldByFreeFighters(fighter)) return true;
    const CHARA_DATA* partner = GrabPartner(fighter);
    return partner && (partner->IsSubChara() || (StandsFree(*partner) && !InGrab(*partner)));
}

void LetGo(CHARA_DATA& character) {
    for (PLAYER_DATA& other : g_BtlPlayerPool)
        if (other.captureLink == &character) BtlCapture_Release({}, other, character);
    character.captureState = 0;
}

bool IsFighter(const CHARA_DATA& object) { return object.objectType == kObjectTypeFighter; }

// The larger order entry faces left where two fighters stand at one x: the
// thrown fighter thrown to the right of its thrower takes the larger one.
void OrderForThrow(const CHARA_DATA& held, const CHARA_DATA& thrower, int32_t posCheck) {
    if (held.playerNo >= kBtlSideOrderSlots || thrower.playerNo >= kBtlSideOrderSlots) return;
    const bool throwerFacesRight = thrower.muki == 0;
    const bool thrownToTheRight = posCheck == 1 ? throwerFacesRight : !throwerFacesRight;
    int32_t& heldOrder = g_BtlSideOrderTable[held.playerNo];
    int32_t& throwerOrder = g_BtlSideOrderTable[thrower.playerNo];
    // Example: held has 0, thrower 1, posCheck is 1 and the thrower faces right. The held one
    // should have the larger entry and does not, so they swap to 1 and 0.
    if ((heldOrder > throwerOrder) != thrownToTheRight) std::swap(heldOrder, throwerOrder);
}

}  // namespace

bool Chara_StartVectorReaction(CHARA_DATA& object, int32_t vector, bool guarded, int32_t facing, int32_t decayIndex,
                               bool mirrored) {
    const ReactionRecord playing = object.boundPending;
    BtlVectorStartRecord start;
    start.vector = vector;
    start.facing = facing;
    const bool started = mirrored ? BtlVector_StartMirrored(start, object, decayIndex)
                                  : BtlVector_Start(start, object, decayIndex);
    if (!started) return false;
    ReactionRecord prepared = object.boundPending;
    // Starting a vector leaves its step in boundPending. The step moves on to boundNext and the
    // playing reaction goes back, or the object would drop its current reaction before the
    // reaction move takes over.
    object.boundPending = playing;
    prepared.guardReaction = guarded ? 1 : 0;
    if (const BtlVectorStep* step = BtlVectorTable_GetStep(vector, 0))
        prepared.motion = guarded ? ReleaseStepMotion(object, step->guardPatternNumber, step->guardPatternName)
                                  : ReleaseStepMotion(object, step->hitPatternNumber, step->hitPatternName);
    object.boundNext = prepared;
    return true;
}

void Chara_ReleaseGrab(CHARA_DATA& character, int32_t vector) {
    LetGo(character);
    character.posX = int32_t(uint32_t(character.posX) + uint32_t(character.originX));
    // Heights are negative above the ground, so the minimum with 0 keeps the sum from ending below
    // it: -300 + 500 becomes 0. The unsigned additions wrap on overflow instead of being
    // undefined.
    character.posY = std::min(int32_t(uint32_t(character.posY) + uint32_t(character.originY)), 0);
    // The offset now sits in the position; left in place it would be counted twice.
    character.originX = character.originY = 0;
    Chara_StartVectorReaction(character, vector, false, character.muki, BtlCombo_DecayOn(character), true);
}

void Chara_ThrowRelease(CHARA_DATA& held, CHARA_DATA& thrower, int32_t vector, int32_t posCheck) {
    ReactionRecord& next = held.boundNext;
    if (const BtlVectorStep* step = BtlVectorTable_GetStep(vector, 0)) {
        next.vectorSet = vector;
        // Replaces the times of the step prepared earlier with the table's full time; no combo
        // decay shortens it here.
        next.framesLeft = next.stepFrames = step->vectorTime;
        next.motion = ReleaseStepMotion(held, step->hitPatternNumber, step->hitPatternName);
    }
    Chara_TakeNextReaction(held);
    if (posCheck != 0 && IsFighter(held) && IsFighter(thrower)) OrderForThrow(held, thrower, posCheck);
    BtlCharaUpdateList_Requeue(held);
}

void Chara_CheckGrabTimeout(CHARA_DATA& fighter) {
    if (!GrabLooksStuck(fighter)) {
        fighter.grabTimeout = std::max(fighter.grabTimeout - 1, 0);
        return;
    }
    // A grab stuck from a count of 0 reaches 600 on frame 60, which is not yet past the limit, and
    // is released on frame 61 at 610.
    fighter.grabTimeout += kGrabTimeoutStep;
    if (fighter.grabTimeout <= kGrabTimeoutLimit) return;
    CHARA_DATA* partner = GrabPartner(fighter);
    // The partner is read before this, because GrabPartner follows the link that is cleared here.
    fighter.captureLink = nullptr;
    Chara_ReleaseGrab(fighter);
    if (partner && partner != &fighter) Chara_ReleaseGrab(*partner);
    fighter.grabTimeout = 0;
}

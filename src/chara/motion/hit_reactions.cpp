/*
 * Plays a victim's reaction as a chain of vector table steps. boundPending holds the step being
 * played and boundNext the one prepared. Chara_ReactionStep counts the playing step down; at zero
 * Chara_NextReactionStep fills boundNext and requests a move, and Chara_ApplyReactionStep puts the
 * step in boundPending onto the object as motion, speed and recovery time. Landing enters the same
 * chain through Chara_StartReaction. Chara_PassHitStatus is the separate path that records a hit
 * on an object that is not in a reaction.
 */
#include "chara/motion/hit_reactions.h"

#include <algorithm>
#include <cstdio>

#include "chara/motion/chara_animation.h"
#include "chara/motion/fighter_queries.h"
#include "chara/motion/motion_services.h"
#include "chara/motion/vector_table.h"
#include "chara/moves/move_change.h"
#include "chara/objects/object_pools.h"
#include "script/move_list.h"
#include "shell/hook_call.h"

namespace {

constexpr uint32_t kHitPassLastHit = 0x2;
// The bit dropped from the old hitStatus when a new hit is recorded; the other old bits are kept.
constexpr uint32_t kHitKeepOnPass = ~uint32_t(0x800);
constexpr uint32_t kHitStatusHit = 0x2000;
constexpr uint32_t kHitStatusKind1 = 0x2020;
constexpr uint32_t kHitStatusKindOther = 0x2010;
constexpr uint32_t kHitStatusByFighter = 0x1000;
constexpr uint32_t kHitStatusByEndedReaction = 0x100;
constexpr uint32_t kObjFlag_SharesHitsWithPlayer = 0x40000;
constexpr uint8_t kPartnerShareHits = 0x1;
constexpr int32_t kParentChainMax = 9;
constexpr uint32_t kReactionNoVector = 0x1;
constexpr uint32_t kReactionMirrorX = 0x2;
constexpr uint32_t kReactionMinimumRecovery = 0x8000;
constexpr uint32_t kReactionFixedRecovery = 0x10000;
constexpr int32_t kRecoveryOff = -1;
constexpr int32_t kRecoveryLongBase = -1000;
constexpr int32_t kRecoveryMinimum = 4;

// The table answers null past a set's last step, which is how the end of a set is found.
bool HasNextStep(int32_t set, int32_t step) { return BtlVectorTable_GetStep(set, step + 1) != nullptr; }

// The motion of a step: its number, or the index of its name in the motion
// list; 0 when neither gives one.
int32_t StepMotion(const CHARA_DATA& object, int32_t number, const std::string& name) {
    // A name that isn't found gives -1, raised here to 0, which the caller takes as "keep the
    // motion of the step before".
    return number != 0 ? number : std::max(object.FindMotionIndex(name.c_str(), -1), 0);
}

// Clamps instead of wrapping, so a time of 40000 is stored as 32767 and can't turn negative.
int16_t ToInt16(int64_t value) { return int16_t(std::clamp<int64_t>(value, INT16_MIN, INT16_MAX)); }

void ApplyRecoveryTime(CHARA_DATA& object, const BtlVectorStep* step) {
    const ReactionRecord& r = object.boundPending;
    int32_t u = step ? step->ukemiTime : 0;
    if (u == kRecoveryOff) {
        // With this byte at 0 the last line of the function sets ukemiTime to -1.
        object.stateBytes2[1] = 0;
    } else if (u < 0) {
        // For example, -1030 with 20 frames already set gives 20 + 1030 - 1000 = 50. Values from
        // -2 to -1000 leave the time as it is.
        object.stateByte = 0;
        // Below -1000 the value lengthens a recovery time already set.
        if (u < kRecoveryLongBase && object.ukemiTime > 0)
            object.ukemiTime = ToInt16(int64_t(object.ukemiTime) - u + kRecoveryLongBase);
    } else {
        // A time already set takes precedence over the step's own.
        if (object.ukemiTime > 0) u = object.ukemiTime;
        if (!(uint32_t(r.hitFlags) & kReactionFixedRecovery) && object.stateBytes2[0] != 0) {
            // The correction may shorten the time to half at most, and never below 4. With u 30
            // and a correction of 20, the result is 15; if the minimum-recovery flag applies, the
            // floor is 4 and the result 10.
            int32_t minimum = std::max(u / 2, kRecoveryMinimum);
            if (object.captureState == 0 && (uint32_t(r.hitFlags) & kReactionMinimumRecovery)) minimum = kRecoveryMinimum;
            PLAYER_DATA* owner = object.GetOwnerPlayer();
            if (owner && u > 0) {
                const int32_t c = Hook_Ask(CharaMotion_Services().recoverCorrection, 0, *owner,
                                           int32_t(object.startCorrect[3]));
                u = int32_t(std::max<int64_t>(int64_t(u) - c, minimum));
            } else {
                // Without an owner, or with a time of 0, no correction is asked for, but the floor
                // still lifts 0 to 4.
                u = std::max(u, minimum);
            }
        }
        object.ukemiTime = ToInt16(u);
        object.stateByte = 1;
    }
    // ukemiTime2 is a lower bound for a valid time; a negative time means off and isn't raised.
    if (object.ukemiTime >= 0 && object.ukemiTime < object.ukemiTime2) object.ukemiTime = object.ukemiTime2;
    object.hitByte3 = 0;
    // Has to come after the assignments above, since it overrides them.
    if (object.stateBytes2[1] == 0) object.ukemiTime = -1;
}

// The player a sub-character shares a hit with counts it only while it still
// plays the move the sub-character came from.
bool PlayerStillInCreatingMove(const CHARA_DATA& sub, const CHARA_DATA& player) {
    // Climbs the parent links to the one directly below the player and compares the move that link
    // saw. For an effect made by another effect, that is the outer effect's record, not the sub's
    // own. The step bound ends the walk on a long or circular chain.
    const CHARA_DATA* link = &sub;
    for (int32_t steps = 0; steps < kParentChainMax && link; ++steps) {
        if (link->parentLink == &player)
            return link->stateWords[kStateWordSeenMoveId] == player.stateWords[kStateWordMoveId];
        link = link->parentLink;
    }
    return false;
}

void ShareHitStatus(CHARA_DATA& object, CHARA_DATA& attacker, uint32_t status, uint32_t flags) {
    if (object.objectType == kObjectTypeFighter) {
        const PLAYER_DATA* owner = object.GetOwnerPlayer();
        if (!owner || !(owner->playerFlags & kPlayerFlag_TagPartner)) return;
        if (!object.partnerFlag.Runs() || !(object.partnerFlag.value & kPartnerShareHits)) return;
        PLAYER_DATA* active = BtlSide_GetActiveFighter(object.side);
        // An active fighter in a reaction of its own is left untouched, the same rule
        // Chara_PassHitStatus applies to the object.
        if (!active || active == &object || active->side != object.side || active->boundPending.kind) return;
        active->hitStatusLatest = status;
        active->hitStatus |= status;
        if (flags & kHitPassLastHit) active->lastHitLink = &attacker;
        return;
    }
    if (!object.IsSubChara()) return;
    CHARA_DATA& player = *object.GetPlayerOrSelf();
    if (player.side != object.side || player.boundPending.kind) return;
    // The latest status reaches the player even when the test below fails; the accumulated
    // hitStatus and the last-hit link need the flag and the matching move.
    player.hitStatusLatest = status;
    if (!(object.objectFlags & kObjFlag_SharesHitsWithPlayer) || !PlayerStillInCreatingMove(object, player)) return;
    player.hitStatus |= status;
    if (flags & kHitPassLastHit) player.lastHitLink = &attacker;
}

}  // namespace

int32_t Chara_StartReaction(CHARA_DATA& object) {
    ReactionRecord& current = object.boundPending;
    if (current.kind == kReactionNone) return 0;
    // Cleared before the next step is prepared, so push from before the landing doesn't carry on.
    object.pushVector = ObjVector{};
    if (!Chara_NextReactionStep(object)) current.kind = kReactionPlain;
    // Still tests the step that landed, because Chara_NextReactionStep writes the new step number
    // to boundNext. The count stops at 255 instead of wrapping to 0.
    if (!BtlVectorTable_TestStepFlags(current.vectorSet, current.step, kVecStep_NoBoundMutekiPlus))
        object.wallCount = uint8_t(std::min(object.wallCount + 1, 255));
    return 1;
}

int32_t Chara_NextReactionStep(CHARA_DATA& object) {
    ReactionRecord& current = object.boundPending;
    const bool keepsGoing = BtlVectorTable_TestStepFlags(current.vectorSet, current.step, kVecStep_NextNoDown);
    if (!HasNextStep(current.vectorSet, current.step)) {
        if (!keepsGoing) current.endMark = 1;
        return 0;
    }
    ReactionRecord& next = object.boundNext;
    // Copying the whole record carries over the set, flip, hit flags and guard state, as well as
    // `active`, which Chara_TakeNextReaction tests. The lines below replace what differs per step.
    next = current;
    next.step = current.step + 1;
    const BtlVectorStep& step = *BtlVectorTable_GetStep(next.vectorSet, next.step);
    int32_t length = step.vectorTime;
    // Without the service the table's own length stands.
    if (step.flags & kVecStep_UseComboPoint)
        length = Hook_Ask(CharaMotion_Services().boundCorrect, length, static_cast<const ReactionRecord&>(next), object,
                          length, int32_t(object.startCorrect[3]));
    next.framesLeft = next.stepFrames = length;
    next.framesInStep = 0;
    next.endMark = int32_t(step.flags & kVecStep_Down);
    next.kind = step.vectorType != 0 ? kReactionNamedStep : kReactionPlain;
    const int32_t motion = next.guardReaction ? StepMotion(object, step.guardPatternNumber, step.guardPatternName)
                                              : StepMotion(object, step.hitPatternNumber, step.hitPatternName);
    // A step that names no motion keeps the one copied from the current step.
    if (motion > 0) next.motion = motion;
    Chara_PlayReactionMotion(object);
    if (!(step.flags & kVecStep_NextNoDown) && !HasNextStep(next.vectorSet, next.step)) current.endMark = 1;
    return 1;
}

void Chara_PlayReactionMotion(CHARA_DATA& object) {
    const ReactionRecord& next = object.boundNext;
    if (next.guardReaction) {
        Chara_RequestMove(object, "Mv_Guard", kReactionMovePriority);
        return;
    }
    // Tested after the guard case, so a guard reaction never ends up in the capture move.
    if (next.motion < 0) {
        Chara_RequestMove(object, "Mv_Bound_Capture", kReactionMovePriority);
        return;
    }
    char name[32];
    // Set 12 gives "Mv_Bound_0012". The set's own move is requested if the owner's move list has
    // it, otherwise the shared "Mv_Bound". The buffer holds the prefix and any 32-bit number.
    std::snprintf(name, sizeof name, "Mv_Bound_%04d", next.vectorSet);
    const PLAYER_DATA* owner = object.GetOwnerPlayer();
    const bool known = owner && owner->moveList && owner->moveList->HasMember(name);
    Chara_RequestMove(object, known ? name : "Mv_Bound", kReactionMovePriority);
}

void Chara_TakeNextReaction(CHARA_DATA& object) {
    if (!object.boundNext.active) return;
    Chara_BeginReaction(object);
    Chara_PlayReactionMotion(object);
    // Runs the request at once rather than waiting for the next pass, so stateByte below can
    // already reflect the new step.
    Chara_RunMoveChanges(object, true);
    // Once a recovery time is in force, its timer counts from the start of this step.
    if (object.stateByte) object.stateTimer = 0;
}

void Chara_ReactionStep(CHARA_DATA& object) {
    // Taken first, so the counting below applies to the new step in the same frame.
    Chara_TakeNextReaction(object);
    ReactionRecord& current = object.boundPending;
    // Hit stop freezes the counters as well as the step's remaining time.
    if (current.kind == kReactionNone || object.hitStop != 0) return;
    ++current.framesInStep;
    ++current.framesInReaction;
    ++object.stateTimer;
    ++object.stateTimer2;
    // A step whose length is 0 or less never runs out here, and a captured object's step is held
    // though its counters still advance.
    if (current.framesLeft <= 0 || object.captureState) return;
    // A step of 3 frames moves on at the third counted call.
    if (--current.framesLeft > 0) return;
    if (!Chara_NextReactionStep(object)) {
        object.move.finalizeState = kFinalizeRequested;
        object.move.finalizeCode = 0;
    }
}

void Chara_ApplyReactionStep(CHARA_DATA& object) {
    const ReactionRecord& r = object.boundPending;
    Chara_SetActionFrame(object, r.motion, 0);
    BtlVectorValue vector = BtlVectorTable_GetVector(r.vectorSet, r.step);
    auto mirrorX = [&vector] {
        vector.x = int32_t(0u - uint32_t(vector.x));
        vector.xAdd = int32_t(0u - uint32_t(vector.xAdd));
    };
    // The order matters: the no-vector flag zeroes what the flip produced, and the mirror flag
    // after a flip turns x back to its original sign. Negating as unsigned keeps INT32_MIN
    // defined.
    if (r.flip == 1) mirrorX();
    if (uint32_t(r.hitFlags) & kReactionNoVector) vector = BtlVectorValue{};
    if (uint32_t(r.hitFlags) & kReactionMirrorX) mirrorX();
    const int32_t flagBit = BtlVectorTable_ReadSet(r.vectorSet, BtlVecSetField::HitFlagSet);
    PLAYER_DATA* owner = object.GetOwnerPlayer();
    // The range test also keeps the shift within the width of the word.
    if (owner && flagBit >= 0 && flagBit < kVecHitFlagBits) owner->vecHitFlags |= 1u << flagBit;
    // Assigned after the motion is set, so it replaces any speed the motion change left behind.
    object.speed = vector;
    // A limit left from an earlier frame would otherwise clip the reaction's speed in
    // Chara_Integrate.
    object.speedLimitX = 0;
    if (const char* effect = BtlVectorTable_OutEffectName(r.vectorSet, r.step))
        Hook_Call(CharaMotion_Services().createCommonEffect, object, effect);
    if (r.kind == kReactionNamedStep) {
        ApplyRecoveryTime(object, BtlVectorTable_GetStep(r.vectorSet, r.step));
    } else {
        // A plain step leaves ukemiTime as it was.
        object.hitByte3 = 0;
    }
}

BtlReactionReturn Chara_ReactionReturn(const ReactionRecord& reaction) {
    const BtlVectorStep* step = BtlVectorTable_GetStep(reaction.vectorSet, reaction.step);
    if (!step) return {};
    return {step->returnTime, step->returnValue};
}

void Chara_PassHitStatus(CHARA_DATA& object, CHARA_DATA& attacker, int32_t kind, uint32_t flags) {
    // Once a victim is in a reaction, its hitStatus is not rewritten by this path.
    if (object.boundPending.kind != kReactionNone) return;
    object.hitStatusTimer = 0;
    uint32_t status = flags | (object.hitStatus & kHitKeepOnPass) | kHitStatusHit;
    if (flags & kHitPassLastHit) object.lastHitLink = &attacker;
    // Kind 0 adds 0x2010, kind 1 0x2021 and kind 2 0x2012; a kind outside that range adds no kind
    // bits. Bits of earlier kinds remain, since the old status is merged in above.
    if (kind >= 0 && kind <= 2) status |= uint32_t(kind) | (kind == 1 ? kHitStatusKind1 : kHitStatusKindOther);
    if (attacker.objectType == kObjectTypeFighter) status |= kHitStatusByFighter;
    if (attacker.boundPending.kind != kReactionNone && attacker.boundPending.endMark) status |= kHitStatusByEndedReaction;
    object.hitStatus = status;
    ShareHitStatus(object, attacker, status, flags);
}

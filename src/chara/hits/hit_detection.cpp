/*
 * Finds the contacts between attacks and fighters by testing world-space boxes, and answers
 * general box-overlap queries on the same geometry. BtlHit_DetectMulti and BtlHit_DetectSingle
 * each check that the attacker is ready, filter the candidates by side, state, group and
 * invulnerability, test the boxes, and then either append a contact to the target or set its catch
 * result. A contact stores the action and frame that hit, so BtlHitRecord_AttackData can find the
 * attack again after the attacker's animation has moved on. The box queries go through
 * BtlBox_Collect instead and change no object. Both detection passes write to attackers and
 * targets as they run, so the order of the calls affects later results.
 */
#include "chara/hits/hit_detection.h"

#include <algorithm>

#include "chara/hits/attack_data.h"
#include "chara/motion/fighter_queries.h"
#include "chara/motion/frame_entry.h"
#include "chara/objects/frame_attributes.h"
#include "chara/objects/object_boxes.h"
#include "chara/objects/object_pools.h"

namespace {

constexpr int32_t kHurtFirst = 1;
constexpr int32_t kHurtCount = 8;
constexpr int32_t kHitCapCount = 3;  // a target hit this often without the cap lifted takes no more
constexpr uint8_t kSingleHitInvul = 4;
constexpr uint32_t kAttributeInvert = 0x40000000;
// Clears bit 30 from a catch result, because in an attribute mask that bit is the invert switch
// and not an attribute.
constexpr uint32_t kCatchMaskKeep = 0xBFFFFFFF;
constexpr uint32_t kOwnConditionsLow = 0xF;
constexpr int32_t kMeterPercentBase = 100;

enum BoxKind : int32_t {
    kBoxKindAttack = 0,
    kBoxKindBody = 1,
    kBoxKindHurt = 2,
    kBoxKindSingleFirst = 3,  // kind k: hurt box k + 6
};
// Kind 3 therefore names hurt box 9, the first one past the 1 to 8 window of kBoxKindHurt.
constexpr int32_t kSingleKindOffset = 6;

bool InReaction(const CHARA_DATA& object) { return object.boundPending.kind != kReactionNone; }
bool Guarding(const CHARA_DATA& object) { return object.guardStatus != 0; }
bool Inactive(const CHARA_DATA& object) { return !object.IsLive() || !Chara_IsInPlay(object); }

int32_t Posture(const CHARA_DATA& object) { return object.GetMoveKind(); }
int32_t BodyState(const CHARA_DATA& object) { return object.frameData ? object.frameData->mv : 0; }

bool IsSet(const Kdx6Box* box) { return Kdx6Box_IsValid(box); }

// Gives null both for an index outside the frame's slots and for a slot whose box is not valid, so
// callers can walk a fixed window without checking how many slots the frame fills.
const Kdx6Box* SlotBox(const Kdx6Slots<Kdx6Box>& boxes, int32_t index) {
    if (index < 0 || size_t(index) >= boxes.size()) return nullptr;
    const Kdx6Box* box = boxes[size_t(index)].get();
    return IsSet(box) ? box : nullptr;
}

ContactRect ToRect(const BtlHitBox& box) { return {box.left, box.top, box.right, box.bottom}; }

// The hurt-box window of a box kind: first index and count.
bool KindWindow(const Kdx6FrameRecord& frame, int32_t kind, int32_t& first, int32_t& count) {
    // The size is made signed so that an empty list gives hurt - 1 = -1 and fails the count test
    // below, where an unsigned value would wrap to a huge count.
    const int32_t hurt = int32_t(frame.hurtBoxes.size());
    switch (kind) {
        case kBoxKindBody:
            first = 0;
            count = hurt >= 1 ? 1 : 0;
            return true;
        case kBoxKindHurt:
            first = kHurtFirst;
            // With 5 slots this gives 4 boxes (1 to 4); with 12 slots it is capped at 8 (1 to 8).
            count = std::min(hurt - 1, kHurtCount);
            return count > 0;
        default:
            first = kind + kSingleKindOffset;
            count = hurt > first ? 1 : 0;
            return count > 0;
    }
}

// Touching edges do not count: spans 0 to 10 and 10 to 20 do not overlap. Unlike
// BtlHit_BoxesOverlap, it compares no masks.
bool StrictOverlap(const ContactRect& a, const ContactRect& b) {
    return a.top < b.bottom && b.left < a.right && b.top < a.bottom && a.left < b.right;
}

bool OwnerFlagClear(const CHARA_DATA& object) {
    if (object.GetObjectKind() != kObjectKindPlayer) return false;
    const PLAYER_DATA* owner = object.GetOwnerPlayer();
    return owner && !(owner->playerFlags & kPlayerFlag_TagPartner);
}

// The invulnerability rule of a single-target attack.
bool SingleInvulnerabilityPasses(const Kdx6AtRecord& attack, const CHARA_DATA& target) {
    // Two invulnerabilities can apply. Throw invulnerability is used when the attack lacks
    // kAttackInvulOwnConditions and the low four condition bits of the target's own current attack
    // are clear; otherwise strike invulnerability decides. Throw level 0 lets the attack through,
    // level 1 only with kAttackInvulPierce, and level 2 or more refuses it regardless of that
    // flag.
    const uint8_t flags = Attack_FlagByte(attack);
    if (!(flags & kAttackInvulOwnConditions) && (BtlHit_CurrentConditions(target) & kOwnConditionsLow) == 0) {
        const int32_t level = GetThrowInvul(target);
        if (level >= 2) return false;
        return level < 1 || (flags & kAttackInvulPierce);
    }
    return GetStrikeInvul(target) < 1;
}

void GiveStartMeter(CHARA_DATA& attacker, const Kdx6AtRecord& attack) {
    if (!(Attack_Properties(attack) & kAttackPropMeterOnStart) || attacker.meterCharges == 0) return;
    const CharaStatusData* status = attacker.GetStatusRecord();
    const int32_t percent = status ? status->Swing_ExgPlusVal : 0;
    // Integer division drops the fraction: a meter value of 15 at 50 percent gives 7. Without a
    // status record the percentage is 0 and no meter is added.
    const int32_t amount = Attack_MeterValue(attack) * percent / kMeterPercentBase;
    if (amount != 0) Chara_AddGaugeValue(attacker, amount, true);
    // The charge is spent even when the amount came out as 0, so an attack frame that stays
    // current for several updates pays out only while charges remain.
    --attacker.meterCharges;
}

void CountLandedHit(CHARA_DATA& attacker) {
    // Only a positive count goes down. BtlHit_AttackerReady refuses just 0, so a negative count is
    // never used up and works as unlimited hits.
    if (attacker.remainingHits > 0) --attacker.remainingHits;
    ++attacker.hitCount;
}

// A qualified single-target candidate, by the rules the attack chose.
bool SingleCandidateQualifies(const CHARA_DATA& attacker, const Kdx6AtRecord& attack, const CHARA_DATA& target,
                              uint32_t stateMask) {
    // Single-target attacks consider fighters only; effects in the collision list drop out here.
    if (target.GetObjectKind() != kObjectKindPlayer || !Chara_IsActiveFighter(target)) return false;
    if (target.side == attacker.side && !(Attack_Properties(attack) & kAttackPropHitsOwnSide)) return false;
    // The cap holds unless hitLimitCancel is set: with wallCount at 3 the target is refused, at 2
    // it still qualifies.
    if (target.captureLink || (!target.hitLimitCancel && target.wallCount >= kHitCapCount)) return false;
    if (Inactive(target) || target.captureState != 0) return false;
    if (!SingleInvulnerabilityPasses(attack, target)) return false;
    // The caller picks the mask from the kind of attack; a mask of 0 means that no state flag can
    // refuse the target.
    return (target.existFlags & stateMask) == 0;
}

}  // namespace

BtlHitBox BtlHit_WorldBox(const CHARA_DATA& object, const Kdx6Box& box) {
    ContactRect rect{box.left, box.top, box.right, box.bottom};
    object.ToWorldBox(rect);
    // The conversion to world space can leave the edges reversed, for example left -10 and right
    // -50. The overlap tests assume ordered edges and would miss such a box, so it is stored as
    // -50 to -10.
    if (rect.left > rect.right) std::swap(rect.left, rect.right);
    if (rect.top > rect.bottom) std::swap(rect.top, rect.bottom);
    return {rect.left, rect.top, rect.right, rect.bottom, box.flag};
}

// Appends without clearing, so a caller that reuses a list must empty it first, as both detection
// passes do.
int32_t BtlHit_CollectAttackBoxes(const CHARA_DATA& object, BtlHitBoxList& list) {
    if (object.frameRecord)
        for (const auto& box : object.frameRecord->attackBoxes)
            if (IsSet(box.get())) list.push_back(BtlHit_WorldBox(object, *box));
    return int32_t(list.size());
}

bool BtlHit_BoxesOverlap(const BtlHitBox& a, const BtlHitBox& h, ContactRect* out) {
    // A shared mask bit keeps the two boxes apart however they lie; masks of 0 always go on to the
    // edge test.
    if ((a.mask & h.mask) != 0) return false;
    if (!(a.top < h.bottom && h.left < a.right && h.top < a.bottom && a.left < h.right)) return false;
    // The strict test above guarantees a rectangle with positive width and height: spans 0 to 40
    // and 30 to 60 give 30 to 40.
    if (out) *out = {std::max(h.left, a.left), std::max(h.top, a.top), std::min(h.right, a.right), std::min(h.bottom, a.bottom)};
    return true;
}

int32_t BtlHit_TestHurtBoxes(const BtlHitBoxList& list, const CHARA_DATA& target, int32_t first, int32_t count,
                             ContactRect& out) {
    if (!target.frameRecord || first < 0) return 0;
    const Kdx6Slots<Kdx6Box>& hurt = target.frameRecord->hurtBoxes;
    // Clamped to the slots present, so the window 1 to 8 on a frame with 4 hurt boxes tests only 1
    // to 3.
    const int32_t end = std::min<int32_t>(int32_t(hurt.size()), first + count);
    for (int32_t i = first; i < end; ++i) {
        const Kdx6Box* box = SlotBox(hurt, i);
        if (!box) continue;
        // Hurt boxes form the outer loop, so the lowest hurt slot that is touched supplies the
        // contact rectangle, even if an earlier attack box touches a later slot. Swapping the
        // loops would change the reported rectangle.
        const BtlHitBox world = BtlHit_WorldBox(target, *box);
        for (const BtlHitBox& attack : list)
            if (BtlHit_BoxesOverlap(attack, world, &out)) return 1;
    }
    return 0;
}

int32_t BtlHit_TestCollisionBox(const BtlHitBoxList& list, const CHARA_DATA& target, ContactRect& out) {
    // The sum is formed in 64 bits, since a signed 32-bit overflow would be undefined behaviour.
    const int32_t x = int32_t(int64_t(target.posX) + target.originX);
    const int32_t y = int32_t(int64_t(target.posY) + target.originY);
    for (const BtlHitBox& box : list) {
        if (box.left < x && x < box.right && box.top < y && y < box.bottom) {
            out = {x, y, x, y};
            return 1;
        }
    }
    return 0;
}

uint32_t BtlHit_CurrentConditions(const CHARA_DATA& object) {
    const Kdx6AtRecord* attack = Chara_AttackData(object);
    if (!attack) return kHitConditionsNone;
    uint32_t flags = Attack_HitConditions(*attack);
    // The override is ORed in, so it can add conditions but cannot remove one that the attack
    // sets.
    if (object.hitConditionOverride.Runs()) flags |= uint32_t(object.hitConditionOverride.value);
    return flags;
}

bool BtlHit_ConditionAllows(const CHARA_DATA& attacker, const CHARA_DATA& target) {
    uint32_t f = BtlHit_CurrentConditions(attacker);
    // An object without attack data imposes no conditions; the marker value itself must not be
    // read as a set of bits.
    if (f == kHitConditionsNone) f = 0;
    const int32_t p = Posture(target);
    const int32_t b = BodyState(target);
    const bool h = InReaction(target);
    const bool h2 = h && target.reactionSecond != 0;
    const bool g = Guarding(target);
    // A target in reaction can be accepted here at once, which skips all the body, posture and
    // guard refusals below. Failing these two tests is not a refusal: with 0x60000 set and an
    // unguarded target in its second reaction, control simply goes on to the ordinary rules.
    if (h) {
        if (f & kCondAnyReaction) return true;
        if ((f & kCondUnguardedReaction) && !g && !((f & kCondNotSecondWhenUnguarded) && h2)) return true;
    }
    // These two bits have the same values as kCondStandGuardable and kCondCrouchGuardable, so an
    // attack that carries them for guarding also refuses body states 1 and 2.
    if (((f & kCondNotBody1) && b == 1) || ((f & kCondNotBody2) && b == 2)) return false;
    if (((f & kCondNotStanding) && p == kPostureStand) || ((f & kCondNotAirborne) && p == kPostureAir) ||
        ((f & kCondNotCrouching) && p == kPostureCrouch))
        return false;
    // While the target is held, neither reaction requirement applies.
    if (target.captureState == 0) {
        if ((f & kCondOnlyInReaction) && !h) return false;
        // With kCondNotInReaction and kCondGuardOverride both set (0x400800), a target in reaction
        // passes if it is guarding and is refused if it is not.
        if ((f & kCondNotInReaction) && h && !(g && (f & kCondGuardOverride))) return false;
    }
    if ((f & kCondNotGuarding) && g && !(f & kCondGuardOverride)) return false;
    if ((f & kCondNotSecondReaction) && h2) return false;
    return true;
}

uint32_t BtlHit_CatchMask(const CHARA_DATA& attacker, const CHARA_DATA& target) {
    if (!target.catchMask.Runs()) return 0;
    // An attacker whose attribute mask is not running contributes 0 and so cannot be caught.
    uint32_t m = attacker.attributeMask.Runs() ? uint32_t(attacker.attributeMask.value) : 0;
    // Bit 30 turns the mask into a list of exceptions: 0x40000003 becomes 0xBFFFFFFC, which
    // matches every attribute except bits 0 and 1.
    if (m & kAttributeInvert) m = ~m;
    return uint32_t(target.catchMask.value) & m & kCatchMaskKeep;
}

uint32_t BtlHit_GetAttackGroup(const CHARA_DATA& object, int32_t kind) {
    const uint32_t frame = object.frameData ? object.frameData->at : 0;
    const uint32_t timed = object.invAtkFlag.Runs() ? object.invAtkFlag.value : 0;
    switch (kind) {
        // A running override replaces the frame's mask and is not merged with it, so an override
        // of 0 leaves the object with no group at all.
        case 0: return object.invAtkFlag.Runs() ? timed : frame;
        case 1: return frame;
        case 2: return timed;
        default: return 0;
    }
}

uint32_t BtlHit_GetDefendGroup(const CHARA_DATA& object, int32_t kind) {
    const uint32_t frame = object.frameData ? object.frameData->de : 0;
    const uint32_t timed = object.invDefFlag.Runs() ? object.invDefFlag.value : 0;
    switch (kind) {
        // The same replacement rule as for the attack group: while the override runs, the frame's
        // own mask has no effect.
        case 0: return object.invDefFlag.Runs() ? timed : frame;
        case 1: return frame;
        case 2: return timed;
        default: return 0;
    }
}

bool BtlHit_GroupsDisjoint(const CHARA_DATA& attacker, const CHARA_DATA& target) {
    // A common bit means that the target is immune: attack group 0x3 against defend group 0x2
    // shares bit 1 and cannot hit. If either group is 0 the attack is allowed.
    return (BtlHit_GetAttackGroup(attacker, 0) & BtlHit_GetDefendGroup(target, 0)) == 0;
}

int32_t BtlHit_Relation(const CHARA_DATA& attacker, const Kdx6AtRecord& attack, const CHARA_DATA& target) {
    if (attacker.side == target.side && !(Attack_Properties(attack) & kAttackPropHitsOwnSide)) return kRelationNone;
    if (target.captureLink || (!target.hitLimitCancel && target.wallCount >= kHitCapCount)) return kRelationNone;
    // hitThisFrame is also set on an attacker whose single-target attack lands, and while it is
    // set this test refuses that object as a target.
    if (target.hitThisFrame || GetStrikeInvul(target) >= 1 || Inactive(target)) return kRelationNone;
    if (target.existFlags & kHitStateNoHits) return kRelationNone;
    const bool slotRuns = target.moveableFlag.Runs() || target.moveableFlagB.Runs();
    // While its active slot flag and either moveable slot hold, the target can be hit only by the
    // attacker whose captureLink points to it.
    if (target.GetActiveSlotFlag() && slotRuns && attacker.captureLink != &target) return kRelationNone;
    if (!BtlHit_GroupsDisjoint(attacker, target)) return kRelationNone;
    // The catch test comes last, so a target that is out of reach by any rule above absorbs
    // nothing.
    return BtlHit_CatchMask(attacker, target) ? kRelationCatch : kRelationHit;
}

bool BtlHit_IsHitStopped(const CHARA_DATA& object) {
    // The exemption needs both hitStopFlag and a fighter whose owner lacks the tag partner flag;
    // other objects stay frozen until hitStop is 0.
    return object.hitStop != 0 && !(OwnerFlagClear(object) && object.hitStopFlag);
}

bool BtlHit_AttackerReady(const CHARA_DATA& object) {
    if (object.remainingHits == 0 || BtlHit_IsHitStopped(object) || Inactive(object)) return false;
    // Both detection passes dereference Chara_AttackData without a check of their own and depend
    // on this test.
    if (!Chara_AttackData(object)) return false;
    for (const auto& box : object.frameRecord->attackBoxes)
        if (IsSet(box.get())) return true;
    return false;
}

void BtlHit_DetectMulti(CHARA_DATA& attacker, CHARA_DATA* const* list, int32_t count) {
    if (!BtlHit_AttackerReady(attacker) || (attacker.existFlags & kHitStateCannotAttack)) return;
    const Kdx6AtRecord& attack = *Chara_AttackData(attacker);
    // Done before the single-target return, so single-target attacks get their start meter here
    // too; BtlHit_DetectSingle does not grant it. It depends on the attack being active, not on it
    // touching anything.
    GiveStartMeter(attacker, attack);
    if (Attack_FlagByte(attack) & kAttackSingleTarget) return;
    // One list reused by every attacker: no allocation once it has grown.
    static BtlHitBoxList boxes;
    boxes.clear();
    BtlHit_CollectAttackBoxes(attacker, boxes);
    bool landed = false;
    for (int32_t i = 0; i < count; ++i) {
        CHARA_DATA& target = *list[i];
        if (&target == &attacker) continue;
        const int32_t relation = BtlHit_Relation(attacker, attack, target);
        // The rules are checked before the boxes, so a refused target costs no conversion of its
        // hurt boxes.
        if (relation == kRelationNone || !BtlHit_ConditionAllows(attacker, target)) continue;
        ContactRect rect;
        if (!BtlHit_TestHurtBoxes(boxes, target, kHurtFirst, kHurtCount, rect)) continue;
        if (relation == kRelationCatch) {
            // A caught attack leaves no contact and does not set landed, so on its own it costs
            // the attacker no hit.
            target.catchResult = BtlHit_CatchMask(attacker, target);
        } else if (BtlHitRecord_Append(target, attacker, rect)) {
            landed = true;
        }
    }
    // Counted once per pass however many targets were touched: an attack that hits three fighters
    // together uses one remaining hit. A target whose contact list is full does not count as
    // landed.
    if (landed) CountLandedHit(attacker);
}

void BtlHit_DetectSingle(CHARA_DATA& attacker, CHARA_DATA* const* list, int32_t count) {
    if (!BtlHit_AttackerReady(attacker)) return;
    const Kdx6AtRecord& attack = *Chara_AttackData(attacker);
    const uint8_t flags = Attack_FlagByte(attack);
    if (!(flags & kAttackSingleTarget)) return;
    int32_t first = kHurtFirst;
    int32_t window = kHurtCount;
    uint32_t stateMask = kHitStateNoHits;
    // A body-box attack tests only hurt box 0 and obeys kHitStateNoBodyHits in place of
    // kHitStateNoHits. A foot-point attack has an empty hurt-box window and is refused by neither
    // flag. If both attack flags are set, the body window is used and the foot point is tested as
    // well.
    if (flags & kAttackBodyBoxOnly) {
        first = 0;
        window = 1;
        stateMask = kHitStateNoBodyHits;
    } else if (flags & kAttackFootPoint) {
        window = 0;
        stateMask = 0;
    }
    static BtlHitBoxList boxes;
    boxes.clear();
    BtlHit_CollectAttackBoxes(attacker, boxes);

    CHARA_DATA* linked = attacker.linkedTarget;
    // The link is only a preference: one that is no longer live or is not a fighter is dropped,
    // and the ordinary search goes ahead.
    if (linked && (!linked->IsLive() || linked->GetObjectKind() != kObjectKindPlayer)) linked = nullptr;
    // Returning true ends the whole search, which is what limits the attack to one target; a catch
    // ends it just as a hit does.
    auto tryCandidate = [&](CHARA_DATA& target) {
        if (&target == &attacker || !SingleCandidateQualifies(attacker, attack, target, stateMask)) return false;
        const int32_t relation = BtlHit_CatchMask(attacker, target) ? kRelationCatch : kRelationHit;
        if (!BtlHit_ConditionAllows(attacker, target)) return false;
        ContactRect rect;
        // The foot point is tried first, so when it lies inside an attack box the contact
        // rectangle is that single point and not an intersection.
        const bool touched = ((flags & kAttackFootPoint) && BtlHit_TestCollisionBox(boxes, target, rect)) ||
                             (window > 0 && BtlHit_TestHurtBoxes(boxes, target, first, window, rect));
        if (!touched) return false;
        if (relation == kRelationCatch) {
            target.catchResult = BtlHit_CatchMask(attacker, target);
            return true;
        }
        BtlHitRecord_Append(target, attacker, rect);
        CountLandedHit(attacker);
        attacker.hitThisFrame = 1;
        // Landing the attack also protects the attacker, by setting both of its timers to 4.
        attacker.mutekiTimers[0] = attacker.mutekiTimers[1] = kSingleHitInvul;
        return true;
    };
    // The linked target goes first wherever it stands in the list, and the loop below skips it so
    // that it is not tested twice.
    if (linked && tryCandidate(*linked)) return;
    for (int32_t i = 0; i < count; ++i)
        if (list[i] != linked && tryCandidate(*list[i])) return;
}

bool BtlHitRecord_Append(CHARA_DATA& target, CHARA_DATA& attacker, const ContactRect& rect) {
    // Checks both ends of the range, since contactCount is used directly as an array index on the
    // next line.
    if (target.contactCount < 0 || target.contactCount >= kBtlHitRecordMax) return false;
    ContactEntry& record = target.contacts[target.contactCount++];
    record.object = &attacker;
    // Action 5, frame 3 packs to 0x00050003. The frame is masked to 16 bits so that a negative or
    // large value cannot spill into the action half.
    record.value = int32_t((uint32_t(attacker.anim.action) << 16) | (uint32_t(attacker.anim.frame) & 0xFFFF));
    record.rect = rect;
    return true;
}

const Kdx6AtRecord* BtlHitRecord_AttackData(const ContactEntry& record) {
    if (!record.object || !record.object->motionList) return nullptr;
    // Taken as unsigned so that the shift brings in zeros; an action of 0x8000 or more would
    // otherwise come back negative.
    const uint32_t packed = uint32_t(record.value);
    const Kdx6Frame* frame =
        Kdx6PatternList_GetFrame(record.object->motionList, int32_t(packed >> 16), int32_t(packed & 0xFFFF));
    // The pointer stays owned by the motion list's frame, so it must not be kept longer than that
    // list. Callers must expect null when the attacker, list, frame or attack is absent.
    return frame ? frame->at.get() : nullptr;
}

void BtlHitRecord_DropStale(CHARA_DATA& target) {
    int32_t i = 0;
    while (i < std::min(target.contactCount, kBtlHitRecordMax)) {
        const CHARA_DATA* attacker = target.contacts[i].object;
        if (attacker && (attacker->IsInUse() || attacker->dataSet)) {
            ++i;
            continue;
        }
        // The index does not advance after a removal, because the next record has moved into its
        // place: when B is stale in A, B, C, the list becomes A, C and slot 1 is tested again, now
        // holding C.
        std::move(target.contacts + i + 1, target.contacts + target.contactCount, target.contacts + i);
        --target.contactCount;
        // Clears the vacated last slot so that no copy of an attacker pointer remains beyond the
        // count.
        target.contacts[target.contactCount] = ContactEntry{};
    }
}

// Boxes beyond the capacity are dropped without notice, and empty slots take no place in the
// output, so position n in `out` need not be slot n of the frame.
int32_t BtlBox_Collect(const CHARA_DATA& object, int32_t kind, ContactRect* out, int32_t capacity) {
    if (!object.frameRecord) return 0;
    int32_t n = 0;
    if (kind == kBoxKindAttack) {
        for (const auto& box : object.frameRecord->attackBoxes)
            if (IsSet(box.get()) && n < capacity) out[n++] = ToRect(BtlHit_WorldBox(object, *box));
        return n;
    }
    int32_t first = 0;
    int32_t count = 0;
    if (!KindWindow(*object.frameRecord, kind, first, count)) return 0;
    for (int32_t i = first; i < first + count && n < capacity; ++i)
        if (const Kdx6Box* box = SlotBox(object.frameRecord->hurtBoxes, i)) out[n++] = ToRect(BtlHit_WorldBox(object, *box));
    return n;
}

int32_t BtlBox_ListOverlapsObject(const ContactRect* rects, int32_t count, const CHARA_DATA& object, int32_t kind) {
    constexpr int32_t kBoxesMax = 32;
    ContactRect boxes[kBoxesMax];
    // At most 32 boxes of the object take part; an object with no frame record gives 0 boxes and
    // therefore no overlap.
    const int32_t n = BtlBox_Collect(object, kind, boxes, kBoxesMax);
    for (int32_t b = 0; b < n; ++b)
        for (int32_t r = 0; r < count; ++r)
            if (StrictOverlap(rects[r], boxes[b])) return 1;
    return 0;
}

int32_t BtlBox_FilterAllows(uint8_t attackFlags, uint32_t conditions, int32_t filter) {
    const bool single = (attackFlags & kAttackSingleTarget) != 0;
    const bool stand = (conditions & kCondStandGuardable) != 0;
    const bool crouch = (conditions & kCondCrouchGuardable) != 0;
    switch (filter) {
        case 1: return !single && stand;
        case 2: return !single && crouch;
        case 3:
        case 6: return !single;
        case 4: return single && stand;
        case 5: return single && crouch;
        case 7: return stand;
        case 8: return crouch;
        // A negative filter lands here too and refuses everything. For the named cases, a
        // multi-target attack with conditions 0x4 passes filters 2, 3, 6 and 8 and fails the
        // others.
        default: return filter == 0 || filter > 8 ? 1 : 0;
    }
}

namespace {

constexpr int32_t kOwnBoxesMax = 10;
constexpr uint32_t kAttackPropNoBoxSearch = 0x08;
constexpr int32_t kFilterIgnoresHits = 10;
constexpr uint32_t kGuardableBits = 0xF;

enum SideRule : int32_t {
    kSideOther = 0,
    kSideSame = 1,
};

bool SearchCandidate(const CHARA_DATA& object, const CHARA_DATA& other, const ContactRect* own, int32_t ownCount,
                     int32_t otherKind, int32_t sideRule, int32_t filter) {
    if (&other == &object || Inactive(other)) return false;
    if (sideRule == kSideOther && other.side == object.side) return false;
    if (sideRule == kSideSame && other.side != object.side) return false;
    // For body and hurt kinds only the side and the geometry matter; the filter and the other
    // object's attack are not looked at.
    if (otherKind != kBoxKindAttack) return BtlBox_ListOverlapsObject(own, ownCount, other, otherKind) == 1;
    if (other.remainingHits == 0 && filter < kFilterIgnoresHits) return false;
    const Kdx6AtRecord* attack = Chara_AttackData(other);
    if (!attack || (Attack_Properties(*attack) & kAttackPropNoBoxSearch)) return false;
    const uint8_t flags = Attack_FlagByte(*attack);
    const uint32_t conditions = BtlHit_CurrentConditions(other);
    // The filter carries two choices: 12 applies rule 2 and also accepts attacks with no hits
    // left, 2 applies the same rule but requires hits, and 10 lifts the hits requirement with no
    // rule at all.
    const int32_t r = filter % 10;
    if (r != 0 && r <= 8 && !BtlBox_FilterAllows(flags, conditions, r)) return false;
    // Applies under every filter, 0 included: a single-target attack with none of the low four
    // condition bits is never found.
    if ((flags & kAttackSingleTarget) && !(conditions & kGuardableBits)) return false;
    return BtlBox_ListOverlapsObject(own, ownCount, other, kBoxKindAttack) == 1;
}

}  // namespace

// The result is the first match in pool order, not the nearest one, and any fighter that matches
// comes before any effect. With `groups` at 0 or below nothing is searched and the result is null.
CHARA_DATA* BtlBox_FindOverlap(const CHARA_DATA& object, int32_t ownKind, int32_t otherKind, int32_t sideRule,
                               int32_t groups, int32_t filter) {
    ContactRect own[kOwnBoxesMax];
    const int32_t ownCount = BtlBox_Collect(object, ownKind, own, kOwnBoxesMax);
    // Without own boxes nothing can touch, so both pools are skipped.
    if (ownCount == 0) return nullptr;
    if (groups >= 1)
        for (PLAYER_DATA& player : g_BtlPlayerPool)
            if (player.IsInUse() && SearchCandidate(object, player, own, ownCount, otherKind, sideRule, filter)) return &player;
    if (groups >= 2)
        for (PL_EFFECT& effect : g_BtlEffectPool)
            if (effect.IsInUse() && SearchCandidate(object, effect, own, ownCount, otherKind, sideRule, filter)) return &effect;
    return nullptr;
}

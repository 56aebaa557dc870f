/*
 * Decides whether a fighter may guard, whether an opponent's attack is near enough to raise its
 * guard, and which posture the guard takes. BtlChara_CheckVGuard runs its refusals first, then the
 * range test over the update list, and then asks BtlChara_GetGuardPosture for the result with no
 * attacker given. The current frame's status bits say what a move allows, and a running
 * forced-status slot takes their place.
 */
#include "chara/hits/guard_decisions.h"

#include "chara/hits/attack_data.h"
#include "chara/hits/hit_detection.h"
#include "chara/objects/frame_attributes.h"
#include "chara/objects/update_list.h"
#include "chara/timing/stop_time.h"

namespace {

constexpr uint32_t kMoveGuardBits = 0x700;
constexpr uint32_t kMoveReverseGuard = 0x80000000u;
constexpr uint32_t kForcedReverse = 0x4;
constexpr uint32_t kForcedStand = 0x10;
constexpr uint32_t kForcedCrouch = 0x20;
constexpr uint32_t kForcedAir = 0x40;
constexpr uint32_t kGuardBitStand = 0x100;
constexpr uint32_t kGuardBitCrouch = 0x200;
constexpr uint32_t kGuardBitAir = 0x400;
constexpr uint32_t kGuardOnlyInReaction = 0x4000;
constexpr int32_t kFrontTurnFrames = 8;
constexpr uint8_t kGuardModeAlways = 2;
constexpr uint8_t kGuardModeExcluded = 1;
constexpr size_t kGuardBoxOffset = 8;

bool ForcedRuns(const CHARA_DATA& object) { return object.asStatusFlag.Runs(); }
// 0 also comes from a running slot whose word is 0; code that must tell the two apart asks
// ForcedRuns.
uint32_t Forced(const CHARA_DATA& object) { return ForcedRuns(object) ? object.asStatusFlag.value : 0; }
uint32_t MoveStatus(const CHARA_DATA& object) { return object.frameData ? object.frameData->flags0 : 0; }

int32_t GuardX(const CHARA_DATA& object) { return int32_t(int64_t(object.posX) + object.originX); }

bool Inside(int32_t v, int32_t lo, int32_t hi) { return lo <= v && v <= hi; }

// An opponent's attack does not raise the guard while its attack-guard
// slot says so: the slot runs with a word of 0, or it does not run and the
// opponent's guard mode is 1.
bool ExcludedFromGuardRange(const CHARA_DATA& other) {
    if (other.atkGuardFlag.Runs()) return other.atkGuardFlag.value == 0;
    return other.guardMode == kGuardModeExcluded;
}

// The opponent's proximity-guard box (its virtual-guard slot names box k
// of its frame as hurt box k + 8) holds x.
bool GuardBoxHolds(const CHARA_DATA& other, int32_t x) {
    if (!other.virtualGuardFlag.Runs() || other.virtualGuardFlag.value == 0 || !other.frameRecord) return false;
    const size_t index = size_t(other.virtualGuardFlag.value) + kGuardBoxOffset;
    const Kdx6Slots<Kdx6Box>& boxes = other.frameRecord->hurtBoxes;
    if (index >= boxes.size() || !Kdx6Box_IsValid(boxes[index].get())) return false;
    const BtlHitBox box = BtlHit_WorldBox(other, *boxes[index]);
    return Inside(x, box.left, box.right);
}

bool AttackInRange(const CHARA_DATA& other, int32_t lo, int32_t hi) {
    const Kdx6AtRecord* attack = Chara_AttackData(other);
    if (other.remainingHits == 0 || !attack || (Attack_HitConditions(*attack) & kGuardOnlyInReaction)) return false;
    for (const auto& slot : other.frameRecord->attackBoxes) {
        if (!Kdx6Box_IsValid(slot.get())) continue;
        const BtlHitBox box = BtlHit_WorldBox(other, *slot);
        // The four tests cover an overlap either way round: a range 40..60 inside a box 0..100 is
        // caught by the range's ends, a box 40..60 inside a range 0..100 by the box's edges.
        // Heights are not compared.
        if (Inside(lo, box.left, box.right) || Inside(hi, box.left, box.right) || Inside(box.right, lo, hi) ||
            Inside(box.left, lo, hi))
            return true;
    }
    return false;
}

}  // namespace

int32_t BtlChara_CheckVGuardRange(const CHARA_DATA& object) {
    CharaStatusData* status = const_cast<CHARA_DATA&>(object).GetStatusRecord();
    const int32_t reach = status && status->GuardRange != 0 ? status->GuardRange : kGuardDefaultReach;
    const int32_t x = GuardX(object);
    // The reach extends to the side the object faces: at x 1000 with reach 300 it covers 700..1000
    // facing left and 1000..1300 facing right. The proximity-guard box is tested against x alone.
    const int32_t lo = object.muki ? x - reach : x;
    const int32_t hi = object.muki ? x : x + reach;
    for (int32_t i = 0; i < g_BtlCharaUpdateList.count; ++i) {
        const CHARA_DATA* other = BtlCharaUpdateList_LiveAt(i);
        if (!other || other == &object || other->side == object.side || ExcludedFromGuardRange(*other)) continue;
        if (GuardBoxHolds(*other, x) || AttackInRange(*other, lo, hi)) return 1;
    }
    return 0;
}

int32_t BtlChara_CheckVGuard(CHARA_DATA& object) {
    if (object.GetObjectKind() != kObjectKindPlayer) return kGuardNone;
    const PLAYER_DATA* owner = object.GetOwnerPlayer();
    if (owner && (owner->playerFlags & kPlayerFlag_TagPartner)) return kGuardNone;
    if (object.captureState != 0 || object.existFlags != 0) return kGuardNone;
    if (BtlStopTime_IsStopped(g_BtlStopTimeList, int16_t(object.stopTimeId), 0)) return kGuardNone;
    if (BtlChara_GuardReverse(object, object.GetActiveSlotFlag() != 0) == 0) return kGuardNone;
    // A forced reverse can pass the test above by turning a clear flag into 1, so it is refused
    // separately here.
    if (Forced(object) & kForcedReverse) return kGuardNone;
    if (!BtlChara_CheckVGuardRange(object)) return kGuardNone;
    return BtlChara_GetGuardPosture(object, false, nullptr);
}

int32_t BtlChara_GetGuardPosture(const CHARA_DATA& object, bool forced, const CHARA_DATA* attacker) {
    const uint8_t d = KeyState_Direction(object.keyState.current);
    // Bit n stands for direction n, which lets the attack flags below add a direction to the one
    // held.
    uint32_t mask = d <= 9 ? 1u << d : 0;
    const int32_t p = object.GetMoveKind();
    const uint8_t gm = object.guardMode;
    bool back = true;
    bool front = false;
    if (attacker) {
        bool same = object.muki == attacker->muki && object.existFlags == 0;
        front = attacker->objectType >= kObjectTypeSubCharaFirst && object.turnDelay < kFrontTurnFrames;
        const Kdx6AtRecord* attack = Chara_AttackData(*attacker);
        const uint8_t af = attack ? Attack_FlagByte(*attack) : 0;
        // 0x10 shuts off both front cases, even against 0x01, which otherwise turns the
        // same-facing case on; 0x04 shuts off the sub-character case alone. 0x02 takes the back
        // directions away, 0x20 and 0x40 count directions 4 and 1 as held, and 0x08 cancels a
        // forced guard. A zero byte leaves the defaults.
        if (af != 0) {
            front = front && !(af & 0x10) && !(af & 0x04);
            back = !(af & 0x02);
            same = !(af & 0x10) && (same || (af & 0x01));
            if (af & 0x20) mask |= 1u << 4;
            if (af & 0x08) forced = false;
            if (af & 0x40) mask |= 1u << 1;
        }
        front = front || same;
    }
    if (p == kPostureAir) {
        if (gm != 0 || forced) return kGuardAir;
        return ((back ? kGuardBackMask : 0) | (front ? kGuardFrontMask : 0)) & mask ? kGuardAir : kGuardNone;
    }
    const PLAYER_DATA* owner = object.GetOwnerPlayer();
    const uint8_t inputFacing = owner ? owner->muki : object.muki;
    // False when the front directions count as well: either a front case above applies, or the
    // object faces another way than its owner.
    const bool s = !front && object.muki == inputFacing;
    if (gm == kGuardModeAlways) {
        if (p == kPostureStand) return kGuardStanding;
        return p == kPostureCrouch ? kGuardCrouching : kGuardNone;
    }
    const uint32_t t = (forced || gm) ? 3 : (s ? 0 : 2);
    // Shifted by 1, the low three bits are directions 1 to 3. Direction 1 needs `back`; t = 2 also
    // accepts 3, and t = 3 accepts 2 and 3. Direction 3 with t = 2 and `back` set: (4 | 1) & (8 >>
    // 1) = 4, a crouching guard.
    if ((((t << 1) & 7) | uint32_t(back)) & (mask >> 1)) return kGuardCrouching;
    if (forced || gm) return kGuardStanding;
    // Directions 4 to 6 work the same way: 4 needs `back`, 6 needs s to be false, and 5 is not
    // accepted.
    return ((((uint32_t(!s) << 2) & 7) | uint32_t(back)) & (mask >> 4)) ? kGuardStanding : kGuardNone;
}

int32_t BtlChara_GetGuardBits(const CHARA_DATA& object) {
    if (!object.frameData) return 0;
    uint32_t b = MoveStatus(object) & kMoveGuardBits;
    if (ForcedRuns(object)) {
        const uint32_t f = Forced(object);
        // The running slot decides the three bits whatever the move says: move bits 0x700 with a
        // forced word of 0x20 come out as 0x200, and a word of 0 clears them.
        b = (f & kForcedStand) ? kGuardBitStand : (b & ~kGuardBitStand);
        b = (b & ~kGuardBitCrouch) | ((f & kForcedCrouch) ? kGuardBitCrouch : 0);
        b = (b & ~kGuardBitAir) | ((f & kForcedAir) ? kGuardBitAir : 0);
    }
    return int32_t(b);
}

int32_t BtlChara_GuardReverse(const CHARA_DATA& object, int32_t flag) {
    if (!object.frameData) return 0;
    const bool reverse = ForcedRuns(object) ? (Forced(object) & kForcedReverse) != 0 : (MoveStatus(object) & kMoveReverseGuard) != 0;
    return reverse ? (flag == 0 ? 1 : 0) : flag;
}

bool BtlChara_CanGuard(const CHARA_DATA& object) {
    if (object.existFlags != 0 || !object.frameData) return false;
    if (BtlChara_GuardReverse(object, object.IsAirborne() ? 1 : 0) != 0) return true;
    // Reached on the ground without the reverse, or in the air with it. Guarding then needs a move
    // that sets none of the three guard bits, and a non-zero lock or guard mode.
    return BtlChara_GetGuardBits(object) == 0 && (object.guardLock != 0 || object.guardMode != 0);
}

int32_t BtlGuard_KindToIndex(int32_t kind) {
    switch (kind) {
        case 1: return kPostureStand;
        case 2: return kPostureCrouch;
        case 3: return kPostureAir;
        // Kinds outside 1 to 3 give -1, so a caller has to test the result before indexing with
        // it.
        default: return -1;
    }
}

int32_t BtlGuard_PostureToResult(int32_t posture) {
    switch (posture) {
        case kPostureStand: return kGuardStanding;
        case kPostureAir: return kGuardAir;
        case kPostureCrouch: return kGuardCrouching;
        default: return kGuardNone;
    }
}

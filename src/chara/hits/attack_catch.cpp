/*
 * Lets an object in a catching stance take an opponent whose attack touches its catch box. The
 * check builds the box, walks the update list, filters attackers by side, remaining hits and catch
 * flags, and tests their attack boxes against it. The first one that touches is put to the
 * catcher's script, and only its consent leads to the reactions, links and hit counts being
 * changed. The flags in atkCatchFlags steer both the filter and the outcome.
 */
#include "chara/hits/attack_catch.h"

#include "chara/hits/attack_data.h"
#include "chara/hits/hit_detection.h"
#include "chara/hits/hit_services.h"
#include "chara/natives/core_natives.h"
#include "chara/objects/frame_attributes.h"
#include "chara/objects/update_list.h"
#include "shell/hook_call.h"

namespace {

constexpr uint32_t kCondGuardBits = 0x7;
constexpr uint32_t kCatchOnlyInReaction = 0x4000;
constexpr uint32_t kCatchPostureBits = kCatchWhileStanding | kCatchWhileAirborne | kCatchWhileCrouching;
constexpr uint8_t kCatchInvul = 2;
constexpr int32_t kScriptTakes = 1;

struct SpecialPair {
    uint32_t catchFlag;
    uint32_t condition;
    uint32_t cancel;
};
constexpr SpecialPair kSpecialPairs[] = {
    {kCatchSpecialStand, 0x10, 0x80000},
    {kCatchSpecialAir, 0x20, 0x100000},
    {kCatchSpecialCrouch, 0x40, 0x80000},
};

// A match here is enough without the guard kind test. Flag 0x100 with condition 0x10 matches, but
// conditions 0x80010 do not, because 0x80000 cancels the pair.
bool MatchesSpecialPair(uint32_t f, uint32_t a) {
    for (const SpecialPair& pair : kSpecialPairs)
        if ((f & pair.catchFlag) && (a & pair.condition) && !(a & pair.cancel)) return true;
    return false;
}

// The attack's own record decides which test applies. If it has any of the low three guard bits,
// one of them must be set in both the current conditions and the catch flags; if it has none, its
// flag byte selects which unguardable flag the catcher needs.
bool GuardKindAccepted(const Kdx6AtRecord& attack, uint32_t f, uint32_t a) {
    const uint32_t own = Attack_HitConditions(attack);
    if ((own & kCatchOnlyInReaction) && (f & kCatchKeepInvul)) return false;
    if (own & kCondGuardBits) return (a & f & kCondGuardBits) != 0;
    return (f & (Attack_FlagByte(attack) != 0 ? kCatchUnguardableFlagged : kCatchUnguardablePlain)) != 0;
}

bool PostureAccepted(const CHARA_DATA& catcher, uint32_t f) {
    if (!(f & kCatchPostureBits)) return true;
    static constexpr uint32_t kByPosture[] = {kCatchWhileStanding, kCatchWhileAirborne, kCatchWhileCrouching};
    const int32_t posture = catcher.GetMoveKind();
    // The range test stands before the lookup so that a move kind outside the three postures never
    // indexes the table; such kinds are accepted.
    return posture < kPostureStand || posture > kPostureCrouch || (f & kByPosture[posture]) != 0;
}

void LoseOneHit(CHARA_DATA& object) {
    if (object.remainingHits > 0) --object.remainingHits;
}

// Posture is read before the first reaction is applied, so both reactions receive the catcher's
// posture at the moment of the catch.
void TakeAttacker(CHARA_DATA& catcher, CHARA_DATA& attacker) {
    const uint32_t f = uint32_t(catcher.atkCatchFlags);
    const int32_t posture = catcher.GetMoveKind();
    Hook_Call(BtlHit_Services().applyReaction, catcher, attacker, posture, kCatchReaction);
    catcher.lastCatchLink = &attacker;
    catcher.linkedTarget = &attacker;
    if (catcher.GetObjectKind() == kObjectKindPlayer && !(f & kCatchKeepInvul))
        catcher.mutekiTimers[0] = catcher.mutekiTimers[1] = kCatchInvul;
    // For a catcher with 3 hits remaining, flag 0x4 keeps 3, flag 0x1 alone leaves 2, and neither
    // flag clears both hit counts and the meter charges.
    if (!(f & kCatchCrouchGuardable)) {
        if (f & kCatchStandGuardable) {
            LoseOneHit(catcher);
        } else {
            catcher.remainingHits = catcher.remainingHitsStart = 0;
            catcher.meterCharges = 0;
        }
    }
    if (f & kCatchAirGuardable) LoseOneHit(attacker);
    if (f & kCatchUnguardablePlain) Hook_Call(BtlHit_Services().applyReaction, attacker, catcher, posture, kCatchReverseReaction);
}

}  // namespace

bool BtlCatch_MayCatch(const CHARA_DATA& catcher) {
    return !BtlHit_IsHitStopped(catcher) && catcher.captureState == 0 && catcher.captureLink == nullptr;
}

bool BtlCatch_GetBox(const CHARA_DATA& catcher, ContactRect& out) {
    // Read as a signed 16-bit number, so a value of 0xFFFF becomes -1 and means no box.
    const int32_t index = int16_t(catcher.atkCatch.value);
    if (!catcher.atkCatch.Runs() || index < 0 || !catcher.frameRecord) return false;
    const Kdx6Slots<Kdx6Box>& boxes = catcher.frameRecord->hurtBoxes;
    if (size_t(index) >= boxes.size() || !Kdx6Box_IsValid(boxes[size_t(index)].get())) return false;
    const BtlHitBox box = BtlHit_WorldBox(catcher, *boxes[size_t(index)]);
    out = {box.left, box.top, box.right, box.bottom};
    return true;
}

bool BtlCatch_AttackQualifies(const CHARA_DATA& catcher, const CHARA_DATA& attacker) {
    const Kdx6AtRecord* attack = Chara_AttackData(attacker);
    // An attacker whose hits are used up cannot be caught, even if its frame still carries attack
    // data.
    if (&attacker == &catcher || attacker.side == catcher.side || attacker.remainingHits == 0 || !attack) return false;
    const uint32_t f = uint32_t(catcher.atkCatchFlags);
    const uint32_t a = BtlHit_CurrentConditions(attacker);
    if (!MatchesSpecialPair(f, a) && !GuardKindAccepted(*attack, f, a)) return false;
    return PostureAccepted(catcher, f);
}

int32_t BtlCatch_Check(CHARA_DATA& catcher) {
    ContactRect catchBox;
    if (!BtlCatch_GetBox(catcher, catchBox)) return 0;
    const BtlHitBox target{catchBox.left, catchBox.top, catchBox.right, catchBox.bottom, 0};
    // The list is static and outlives the call, so it must be emptied for each attacker, or boxes
    // of the one before would count for the next.
    static BtlHitBoxList boxes;
    for (int32_t i = 0; i < g_BtlCharaUpdateList.count; ++i) {
        CHARA_DATA* attacker = BtlCharaUpdateList_LiveAt(i);
        if (!attacker || !BtlCatch_AttackQualifies(catcher, *attacker)) continue;
        boxes.clear();
        BtlHit_CollectAttackBoxes(*attacker, boxes);
        bool touched = false;
        for (BtlHitBox box : boxes) {
            // The loop variable is a copy, so clearing its mask to match the catch box leaves the
            // collected list as it was.
            box.mask = 0;
            ContactRect overlap;
            // Boxes that only share a vertical edge give an overlap of zero width, which does not
            // count as a touch.
            if (BtlHit_BoxesOverlap(box, target, &overlap) && overlap.right > overlap.left) touched = true;
        }
        if (!touched) continue;
        // Set before the script is asked, so the link stays on this attacker even when the script
        // refuses.
        catcher.lastCatchLink = attacker;
        // The attacker is the parameter object only while the script call runs; it is reset
        // straight after, whatever the answer.
        BtlCore_SetParamObject(attacker);
        const int32_t answer = BtlHit_AskScript(catcher, "CheckAttackCatch");
        BtlCore_SetParamObject(nullptr);
        if (answer != kScriptTakes) return 0;
        TakeAttacker(catcher, *attacker);
        return 1;
    }
    return 0;
}

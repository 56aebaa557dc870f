/*
 * Decides whether a defender guards the contacts gathered in a frame, giving one answer for all of
 * them. BtlImpact_DecideGuard takes the records in order, finds a guard kind for each from the CPU
 * reader or the held guard, and tests the attack's conditions against that kind's masks. The
 * answer starts as guarded and a single record that fails overturns it. Strict guard changes the
 * masks and lets later records change the posture. A CPU defender must also pass a test across its
 * records and is then told the result.
 */
#include "battle/impact/impact_guard.h"

#include <algorithm>
#include <utility>

#include "chara/cpu/cpu_com.h"
#include "chara/cpu/cpu_com_dummy.h"
#include "chara/cpu/cpu_com_status.h"
#include "chara/hits/attack_data.h"
#include "chara/hits/guard_decisions.h"
#include "chara/hits/hit_detection.h"
#include "chara/hits/life_bookkeeping.h"
#include "chara/objects/frame_attributes.h"
#include "chara/state/battle_flow_state.h"
#include "sound/sync_rand.h"

namespace {

// Per guard kind (1 standing, 2 crouching, 3 airborne): the guardable bit,
// the extra bit strict guard asks, the bit that cancels that extra bit, the
// posture and the pair mask that keeps a posture across records.
struct GuardKindMasks {
    uint32_t guardable;
    uint32_t strictExtra;
    uint32_t strictCancel;
    int32_t posture;
    uint32_t pair;
};
// Indexed by guard kind; row 0 has no bits and so can guard nothing.
constexpr GuardKindMasks kGuardKindMasks[] = {
    {0, 0, 0, 0, 0},
    {0x1, 0x10, 0x80000, kPostureStand, 0x11},
    {0x4, 0x40, 0x200000, kPostureCrouch, 0x44},
    {0x2, 0x20, 0x100000, kPostureAir, 0x22},
};
// Indexed by posture, which is numbered differently from guard kind: airborne is kind 3 but
// posture 1. Each mask joins the guardable and the strict bit, such as 0x4 and 0x40 for crouching.
constexpr uint32_t kPairMaskOfPosture[] = {0x11, 0x22, 0x44};  // standing, airborne, crouching
constexpr uint32_t kCommonGuardBits = 0x7;
constexpr uint32_t kCommonStrictBits = 0x77;
constexpr int32_t kDummyRandomGuard = 2;

// A record without attack data reads as 0 and so is ordered with the unflagged ones.
uint8_t RecordFlagByte(const ContactEntry& record) {
    const Kdx6AtRecord* attack = BtlHitRecord_AttackData(record);
    return attack ? Attack_FlagByte(*attack) : 0;
}

uint32_t RecordConditions(const ContactEntry& record) {
    return record.object && BtlHitRecord_AttackData(record) ? BtlHit_CurrentConditions(*record.object)
                                                             : kHitConditionsNone;
}

CBtlCom* ControllerOf(const CHARA_DATA& object) { return CBtlCom_Get(BtlCom_CharacterIndex(&object)); }

// Null for a fighter not run by the CPU and for a missing or invalid reader; the caller then falls
// back to the ordinary guard checks.
CBtlComDat_Reader* ActiveReader(const CHARA_DATA& object) {
    CBtlCom* controller = object.isCpu ? ControllerOf(object) : nullptr;
    return controller && controller->reader && controller->reader->valid ? controller->reader.get() : nullptr;
}

bool InReaction(const CHARA_DATA& object) { return object.boundPending.kind != kReactionNone; }

bool PracticeMode() {
    const int32_t kind = g_BtlModeInfo.playKind;
    return kind == kPlayKindTraining || kind == kPlayKindSingle;
}

// The guard a CPU that means to guard chooses for an attack: its posture's
// kind when that guards, else the ground kind that does.
int32_t CpuGuardKind(const CHARA_DATA& defender, uint32_t conditions) {
    // A crouching CPU facing conditions 0x1 finds its own bit 0x4 missing and switches to kind 1,
    // standing. In the air there is no other kind to switch to. When neither ground kind guards,
    // the preferred one is returned and left to fail the mask test.
    const int32_t posture = defender.GetMoveKind();
    if (posture == kPostureAir) return 3;
    const int32_t preferred = posture == kPostureCrouch ? 2 : 1;
    const int32_t other = preferred == 1 ? 2 : 1;
    if (conditions & kGuardKindMasks[preferred].guardable) return preferred;
    if (conditions & kGuardKindMasks[other].guardable) return other;
    return preferred;
}

// The training dummy set to guard at random refuses half of the guards.
bool DummyRefuses(const CHARA_DATA& defender) {
    if (g_BtlModeInfo.playKind != kPlayKindTraining) return false;
    const CBtlCom* controller = ControllerOf(defender);
    if (!controller || !controller->dummy[kDummyActive] || !BtlCom_DummySettingsOn(*controller)) return false;
    // The draw comes last, so a random number is used up only when the dummy is set to random
    // guard. It is made anew for each record that gets this far.
    return controller->dummy[kDummyGuardCondition] == kDummyRandomGuard && SyncRand_Next(2) == 0;
}

int32_t GuardKind(CHARA_DATA& defender, const ContactEntry& record, uint32_t conditions) {
    // A knocked-out fighter guards nothing: a guard would end its fall and
    // hand it back to its controller, on its feet or in the air.
    if (BtlChara_IsKnockedOut(defender)) return 0;
    CBtlComDat_Reader* reader = ActiveReader(defender);
    // A reader that wants to guard bypasses BtlChara_CanGuard. One that does not is judged below
    // like any other fighter.
    if (reader && reader->WantsGuard(defender)) return DummyRefuses(defender) ? 0 : CpuGuardKind(defender, conditions);
    if (!BtlChara_CanGuard(defender)) return 0;
    return BtlChara_GetGuardPosture(defender, defender.guardMode == 2, record.object);
}

// The frame's guard bits (0x100 standing, 0x200 crouching, 0x400 airborne)
// as guardable bits.
uint32_t FrameGuardConditions(const CHARA_DATA& defender) {
    // The two sets order crouching and airborne differently: 0x200 becomes 0x4 and 0x400 becomes
    // 0x2.
    const int32_t bits = BtlChara_GetGuardBits(defender);
    return ((bits & 0x100) ? 0x1u : 0u) | ((bits & 0x200) ? 0x4u : 0u) | ((bits & 0x400) ? 0x2u : 0u);
}

// The caller accepts any shared bit, so under strict guard either bit will do: kind 1 gives 0x11,
// which conditions of 0x10 alone satisfy. The cancel bit empties the mask, even if the guardable
// bit is present.
uint32_t GuardMask(int32_t kind, uint32_t conditions, bool strict) {
    const GuardKindMasks& masks = kGuardKindMasks[kind];
    if (!strict) return masks.guardable;
    if (conditions & masks.strictCancel) return 0;
    return masks.guardable | masks.strictExtra;
}

}  // namespace

void BtlImpact_OrderRecords(CHARA_DATA& defender) {
    const int32_t count = std::min(defender.contactCount, int32_t(kBtlHitRecordMax));
    // Flagged records keep their order among themselves, but a swap can reorder the others: A, B,
    // then flagged C becomes C, B, A.
    for (int32_t i = 1; i < count; ++i) {
        if (RecordFlagByte(defender.contacts[i]) == 0) continue;
        for (int32_t j = 0; j < i; ++j) {
            if (RecordFlagByte(defender.contacts[j]) != 0) continue;
            std::swap(defender.contacts[i], defender.contacts[j]);
            break;
        }
    }
}

bool BtlImpact_StrictGuard(CHARA_DATA& defender) {
    // A set guardSp is enough for any defender. The dummy's setting counts only in the practice
    // modes and not while the dummy is in a reaction.
    if (defender.guardSp != 0) return true;
    if (!PracticeMode() || !defender.isCpu || InReaction(defender)) return false;
    const CBtlCom* controller = ControllerOf(defender);
    return controller && controller->dummy[kDummyActive] && controller->dummy[kDummyGuardMode] != 0;
}

BtlGuardOutcome BtlImpact_DecideGuard(CHARA_DATA& defender) {
    BtlGuardOutcome outcome;
    // The loop only ever takes this answer away or changes it to a frame guard, so with no records
    // it stays guarded by input.
    outcome.result = kImpactGuardedByInput;
    outcome.strict = BtlImpact_StrictGuard(defender);
    outcome.posture = defender.GetMoveKind();
    const int32_t count = std::min(defender.contactCount, int32_t(kBtlHitRecordMax));
    uint32_t common = kCommonGuardBits;
    bool first = true;
    for (int32_t i = 0; i < count; ++i) {
        const ContactEntry& record = defender.contacts[i];
        const uint32_t conditions = RecordConditions(record);
        common &= conditions;
        const int32_t kind = conditions == kHitConditionsNone ? 0 : GuardKind(defender, record, conditions);
        if (kind <= 0 || kind > 3) {
            outcome.result = kImpactNotGuarded;
            break;
        }
        if (conditions & GuardMask(kind, conditions, outcome.strict)) {
            const int32_t posture = kGuardKindMasks[kind].posture;
            // The first record never changes the posture. After it, a standing defender whose next
            // record has conditions 0x4 and kind 2 goes to crouching, as 0x4 shares nothing with
            // 0x11; conditions 0x5 would keep it standing.
            if (outcome.strict && !first && posture != outcome.posture &&
                !(conditions & kPairMaskOfPosture[std::clamp(outcome.posture, int32_t(kPostureStand), int32_t(kPostureCrouch))]))
                outcome.posture = posture;
            first = false;
            continue;
        }
        // When the chosen kind fails, the move's own guard bits may still cover the attack. The
        // walk then goes on, and later records guarded by input do not turn the result back.
        outcome.result = (conditions & FrameGuardConditions(defender)) ? kImpactGuardedByFrame : kImpactNotGuarded;
        if (outcome.result == kImpactNotGuarded) break;
    }
    // Records guardable one by one can still clash: conditions 0x1 and 0x4 share no bit, so a CPU
    // that met each with a different kind ends unguarded.
    if (defender.isCpu && count > 1 && outcome.result != kImpactNotGuarded) {
        const uint32_t mask = (defender.guardSp == 2 || defender.guardSp == 3) ? kCommonStrictBits : kCommonGuardBits;
        if (!(common & mask)) outcome.result = kImpactNotGuarded;
    }
    // Comes after the shared-bit test so that the CPU hears the final answer.
    if (defender.isCpu) BtlCom_NoteDefended(defender, outcome.result == kImpactNotGuarded, InReaction(defender));
    return outcome;
}

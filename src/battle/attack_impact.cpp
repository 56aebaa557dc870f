/*
 * Turns the contacts recorded on each object of the collision list into their consequences,
 * resolves attacks that meet other attacks, and converts damage to score. BtlImpact_Pass handles
 * the listed objects in turn: one guard decision covers an object's whole contact list, then each
 * contact brings damage, hit stop and script calls. The contacts share an ImpactChoice, from which
 * at most one vector is started once the list is done. Clashes take a separate path,
 * BtlClash_Check, which gathers the partners first and applies the results afterwards.
 */
#include "battle/attack_impact.h"

#include <algorithm>
#include <vector>

#include "battle/battle_frame.h"
#include "battle/damage_formula.h"
#include "chara/attack_data.h"
#include "chara/cpu_com.h"
#include "chara/effect_create.h"
#include "chara/effect_family.h"
#include "chara/guard_decisions.h"
#include "chara/hit_detection.h"
#include "chara/hit_information.h"
#include "chara/hit_reactions.h"
#include "chara/life_bookkeeping.h"
#include "chara/move_change.h"
#include "chara/named_script_calls.h"
#include "chara/object_pools.h"
#include "chara/vector_start.h"
#include "chara/vector_table.h"
#include "sound/sync_rand.h"

namespace {

enum GuardOutcome : int32_t {
    kNotGuarded = 0,
    kGuardedByInput = 1,
    kGuardedByFrame = 2,
};

constexpr int32_t kVectorNone = -1;
constexpr int32_t kVectorTakeDefender = -2;
constexpr uint32_t kClashExcludedCondition = 0x4000;
constexpr int32_t kScoreCap = 30000;
constexpr uint8_t kAttackSingleClashMask = 0x41;

// Guard kind -> (guardable bit, posture).
struct GuardKindBits {
    uint32_t guardable;
    int32_t posture;
};
// Entry 0 only fills the index, as DecideGuard returns before the lookup for kinds outside 1 to 3.
// The bits do not rise with the kind: 2 maps to 0x4 and 3 to 0x2.
constexpr GuardKindBits kGuardKinds[] = {{0, 0}, {0x1, 0}, {0x4, 2}, {0x2, 1}};

// The frame's guard bits for each guardable bit.
uint32_t FrameGuardConditions(const CHARA_DATA& defender) {
    // The upper two bits cross over, so a plain shift would not do: 0x300 gives 0x5, not 0x3.
    const int32_t bits = BtlChara_GetGuardBits(defender);
    return ((bits & 0x100) ? 0x1u : 0u) | ((bits & 0x200) ? 0x4u : 0u) | ((bits & 0x400) ? 0x2u : 0u);
}

// All or nothing: a single contact that cannot be guarded makes the whole list unguarded. Missing
// attack data, missing conditions or a kind outside 1 to 3 ends it at once, before the frame's
// guard bits are consulted.
int32_t DecideGuard(CHARA_DATA& defender) {
    int32_t result = kGuardedByInput;
    for (int32_t i = 0; i < defender.contactCount; ++i) {
        const ContactEntry& record = defender.contacts[i];
        const Kdx6AtRecord* attack = BtlHitRecord_AttackData(record);
        const int32_t kind =
            BtlChara_CanGuard(defender) ? BtlChara_GetGuardPosture(defender, defender.guardMode == 2, record.object) : 0;
        const uint32_t conditions = record.object ? BtlHit_CurrentConditions(*record.object) : kHitConditionsNone;
        if (!attack || conditions == kHitConditionsNone || kind <= 0 || kind > 3) return kNotGuarded;
        // A contact covered by the input guard leaves the result alone, so an earlier
        // kGuardedByFrame survives it.
        if (conditions & kGuardKinds[kind].guardable) continue;
        result = (conditions & FrameGuardConditions(defender)) ? kGuardedByFrame : kNotGuarded;
        if (result == kNotGuarded) return result;
    }
    return result;
}

// A draw in [low, high), the lower end for an empty range.
int32_t DrawIn(int32_t low, int32_t high) { return high > low ? low + SyncRand_Next(high - low) : low; }

// A guarded contact sits on one vertical edge of the rectangle, picked by the defender's muki, and
// so makes no horizontal random draw. The number of draws therefore depends on the guard decision.
void PlaceHitPoint(CHARA_DATA& attacker, const CHARA_DATA& defender, const ContactRect& rect, bool guarded) {
    attacker.hitPosX = guarded ? (defender.muki ? rect.left : rect.right) : DrawIn(rect.left, rect.right);
    attacker.hitPosY = DrawIn(rect.top, rect.bottom);
}

// The attack's vector for the defender's posture: its hit or guard column.
int32_t ChooseVector(const Kdx6AtRecord& attack, const CHARA_DATA& defender, bool guarded) {
    // Move kinds beyond the table use its nearest row, so 5 reads row 2.
    const int32_t row = std::clamp(defender.GetMoveKind(), 0, 2);
    return attack.vectors[size_t(row)][guarded ? 2 : 0];
}

bool NoDamage() {
    const auto ask = EffectFamily_Services().noDamageFlag;
    return ask && ask() != 0;
}

// Returns the calculated damage even when the no-damage service keeps life unchanged. Life may
// drop below zero here; ProcessRecord clamps it later.
int32_t ApplyDamage(CHARA_DATA& defender, CHARA_DATA& attacker, const Kdx6AtRecord& attack, bool guarded) {
    BtlDamageRequest request;
    request.defender = &defender;
    request.attacker = &attacker;
    request.hitKind = 1;
    request.baseDamage = attack.at;
    request.minimumPercent = attack.am;
    if (guarded) request.flags = kDamageGuarded;
    const int32_t damage = BtlDamage_Calc(request);
    if (!NoDamage()) defender.hp = int32_t(int64_t(defender.hp) - damage);
    return damage;
}

BtlMvFunc::MvHitImpactInfo ImpactInfo(int16_t result, const CHARA_DATA& defender, uint32_t conditions,
                                     int32_t vector) {
    BtlMvFunc::MvHitImpactInfo info;
    info.type = result;
    info.d_state = int16_t(defender.GetMoveKind());
    info.atk_guard = int32_t(conditions);
    info.vectortype = int16_t(vector);
    return info;
}

struct ImpactChoice {
    int32_t vector = kVectorNone;
    int32_t hitStop = 0;
};

void ProcessRecord(CHARA_DATA& defender, const ContactEntry& record, bool guarded, ImpactChoice& choice) {
    CHARA_DATA* attacker = record.object;
    const Kdx6AtRecord* attack = BtlHitRecord_AttackData(record);
    if (!attacker || !attack) return;
    PlaceHitPoint(*attacker, defender, record.rect, guarded);
    ApplyDamage(defender, *attacker, *attack, guarded);
    // Tested before Chara_ClampLife, so the check sees life as the damage left it.
    if (!guarded && defender.hp <= 0 && BtlChara_CallKoCheck(defender) == kKoCheckKnockedOut) {
        // A KO vector of 0 changes nothing, and a negative one becomes vector 0. It replaces the
        // choice of earlier contacts, but still competes below with this contact's own vector.
        const int32_t ko = BtlVectorTable_KoVector(ChooseVector(*attack, defender, false));
        if (ko != 0) choice.vector = std::max(ko, 0);
    }
    Chara_ClampLife(defender);

    BtlHitInfo info;
    BtlHit_HitStops(Attack_HitStopLevel(*attack), false, info);
    // The defender's stop goes to its root object, the attacker's to the very object that hit.
    Chara_SetHitStop(*defender.GetRoot(), info.hitStopDefender, 0);
    Chara_SetHitStop(*attacker, info.hitStopAttacker, 0);
    const int32_t vector = ChooseVector(*attack, defender, guarded);
    // Negative vectors never enter the choice; the first valid one is taken as it is, and later
    // ones go through the priority table.
    if (vector != kVectorNone && vector >= 0)
        choice.vector = choice.vector == kVectorNone ? vector : BtlVectorTable_ChoosePrio(choice.vector, vector);
    choice.hitStop = std::max(choice.hitStop, info.hitStopDefender);

    Chara_PassHitStatus(*attacker, defender, guarded ? 1 : 2, 0);
    BtlCom_NoteAttackResult(*attacker, !guarded, attacker->GetObjectKind() == kObjectKindEffect);
    // The scripts are told this contact's own vector, which may be negative or differ from the one
    // finally started.
    BtlMvFunc::MvHitImpactInfo impact =
        ImpactInfo(guarded ? kImpactGuarded : kImpactHit, defender, BtlHit_CurrentConditions(*attacker), vector);
    Chara_CallHitImpact(*attacker, "AttackImpact", impact);
    Chara_CallHitImpact(defender, "DamageImpact", impact);
}

void RequestProximityGuard(CHARA_DATA& defender) {
    const int32_t posture = BtlChara_CheckVGuard(defender);
    if (posture == kGuardStanding) Chara_RequestMove(defender, "Mv_VGuard_Stand", 0);
    if (posture == kGuardCrouching) Chara_RequestMove(defender, "Mv_VGuard_Crouch", 0);
}

// The clash class: the sousaiFlag slot's value while it runs.
int32_t ClashClass(const CHARA_DATA& object) { return object.sousaiFlag.Runs() ? object.sousaiFlag.value : 0; }

// Only a positive count is used up. A negative one stays as it is and so never reaches the 0 that
// BtlClash_CanClash refuses.
void ApplyClashStop(CHARA_DATA& object) {
    if (object.remainingHits > 0) --object.remainingHits;
    ++object.hitCount;
    Chara_SetHitStop(object, kClashHitStop, 0);
}

void NotifyClash(CHARA_DATA& object, const CHARA_DATA& partner) {
    BtlMvFunc::MvHitImpactInfo info;
    info.type = kImpactClash;
    info.d_state = int16_t(partner.GetMoveKind());
    Chara_CallHitImpact(object, "AttackImpact", info);
}

void SpawnClashMark(CHARA_DATA& owner, int32_t x, int32_t y) {
    BtlEffectCreateRequest request;
    // The mark is placed relative to its owner, mirrored when muki is set: with the owner at 300,
    // x 340 becomes 40, or -40 mirrored.
    request.owner = &owner;
    request.x = x - (owner.originX + owner.posX);
    request.y = y - (owner.originY + owner.posY);
    if (owner.muki) request.x = -request.x;
    request.dataType = kEffDataCommon;
    request.moveName = "Mv_Eff_Sousai";
    BtlEffect_Create(request);
}

}  // namespace

void BtlImpact_Process(CHARA_DATA& defender) {
    if (defender.contactCount <= 0) {
        RequestProximityGuard(defender);
        return;
    }
    const int32_t guard = DecideGuard(defender);
    const bool guarded = guard != kNotGuarded;
    if (defender.isCpu) BtlCom_NoteDefended(defender, !guarded, defender.boundPending.kind != kReactionNone);

    ImpactChoice choice;
    const int32_t count = std::min(defender.contactCount, kBtlHitRecordMax);
    // The live count is tested again on each turn, so the loop stops early if handling a contact
    // lowers it.
    for (int32_t i = 0; i < count && i < defender.contactCount; ++i)
        ProcessRecord(defender, defender.contacts[i], guarded, choice);
    // Vector 0 is valid; only kVectorNone means that nothing starts.
    if (choice.vector >= 0) {
        BtlVectorStartRecord start;
        start.vector = choice.vector;
        start.facing = defender.muki;
        // Here 2 stands for guarded and 1 for hit, the reverse of the values given to
        // Chara_PassHitStatus.
        BtlVector_Start(start, defender, guarded ? 2 : 1);
    }
}

void BtlImpact_Pass() {
    CHARA_DATA* list[kBtlPlayerCount];
    const int32_t count = BtlObj_GatherCollisionList(list, kBtlPlayerCount);
    for (int32_t i = 0; i < count; ++i) BtlImpact_Process(*list[i]);
    // Cleared in a second loop, so the fields of objects already handled stay readable while the
    // rest are processed.
    for (int32_t i = 0; i < count; ++i) {
        list[i]->contactCount = 0;
        list[i]->hitThisFrame = 0;
        list[i]->catchResult = 0;
    }
}

// Interpolates between table rows in whole percents, with 1 as the lowest score. Damage 300 lies
// 45 percent of the way from 255 to 355, giving 300 + 500 * 45 / 100 = 525.
int32_t BtlScore_ForDamage(int32_t damage) {
    struct Row {
        int32_t damage, score;
    };
    static constexpr Row kRows[] = {{0, 0},       {255, 300},    {355, 800},    {855, 3000},   {1555, 8000},
                                    {2333, 12500}, {4013, 15800}, {5550, 19500}, {33000, 25600}};
    if (damage < 0) return 1;
    // The cap lies below the last row's 33000, so a row is always found and the top score is
    // 24929.
    damage = std::min(damage, kScoreCap);
    for (size_t i = 1; i < std::size(kRows); ++i) {
        const Row& low = kRows[i - 1];
        const Row& high = kRows[i];
        if (damage > high.damage) continue;
        const int32_t span = high.damage - low.damage;
        const int32_t pct = span == 0 ? 100 : (damage - low.damage) * 100 / span;
        const int32_t score = low.score + (high.score - low.score) * pct / 100;
        return std::max(score, 1);
    }
    return 1;
}

bool BtlClash_CanClash(const CHARA_DATA& object) {
    const Kdx6AtRecord* attack = Chara_AttackData(object);
    if (object.remainingHits == 0 || BtlHit_IsHitStopped(object) || ClashClass(object) == 0 || !attack) return false;
    const uint32_t conditions = BtlHit_CurrentConditions(object);
    if (conditions == kHitConditionsNone || (conditions & kClashExcludedCondition)) return false;
    // Both masked bits are compared together; the other bits of the flag byte have no say.
    return (Attack_FlagByte(*attack) & kAttackSingleClashMask) != kAttackSingleTarget;
}

// Returns 1 whenever the attacker could clash and had attack boxes, even if it met nobody.
int32_t BtlClash_Check(CHARA_DATA& attacker) {
    if (!BtlClash_CanClash(attacker)) return 0;
    BtlHitBoxList boxes;
    if (BtlHit_CollectAttackBoxes(attacker, boxes) == 0) return 0;
    CHARA_DATA* list[kBtlPlayerCount];
    const int32_t count = BtlObj_GatherCollisionList(list, kBtlPlayerCount);
    struct Clash {
        CHARA_DATA* partner;
        ContactRect rect;
    };
    std::vector<Clash> clashes;
    for (int32_t i = 0; i < count; ++i) {
        CHARA_DATA& other = *list[i];
        if (&other == &attacker || other.side == attacker.side) continue;
        if (!BtlClash_CanClash(other) || ClashClass(other) != ClashClass(attacker)) continue;
        BtlHitBoxList otherBoxes;
        BtlHit_CollectAttackBoxes(other, otherBoxes);
        ContactRect rect;
        bool met = false;
        for (const BtlHitBox& a : boxes) {
            for (const BtlHitBox& b : otherBoxes) {
                // The first overlapping pair fixes the rectangle; later pairs are not tested.
                if (!met && BtlHit_BoxesOverlap(a, b, &rect)) met = true;
            }
        }
        // The attacker's script is asked once for each partner met, and any answer but 1 drops
        // that partner.
        if (!met || Chara_CallIntByName(attacker, "CheckSousai") != 1) continue;
        clashes.push_back({&other, rect});
    }
    // Applied only after the search, so hit stop and script calls cannot disturb the tests on
    // later partners. With several partners, the attacker's hit position ends at the last one's
    // midpoint.
    for (const Clash& clash : clashes) {
        attacker.hitPosX = (clash.rect.left + clash.rect.right) / 2;
        attacker.hitPosY = (clash.rect.top + clash.rect.bottom) / 2;
        ApplyClashStop(*clash.partner);
        NotifyClash(*clash.partner, attacker);
        SpawnClashMark(attacker, attacker.hitPosX, attacker.hitPosY);
    }
    // The attacker pays one hit and is notified once, however many partners it met, with the first
    // partner's move kind.
    if (!clashes.empty()) {
        ApplyClashStop(attacker);
        NotifyClash(attacker, *clashes.front().partner);
    }
    return 1;
}

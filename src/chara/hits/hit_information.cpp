/*
 * Works out what one attack does to one defender: the vector, the counter kind, the hit stop, the
 * damage and later the stun. BtlHit_BuildInfo settles the counter kind before anything else that
 * depends on it, since both the vector choice and the hit stop read it. BtlHit_SetHitStun then
 * works from the finished record alone, so the record has to be built first. Vector numbers pass
 * through several replacements, and a negative one at the end means no reaction is started.
 */
#include "chara/hits/hit_information.h"

#include <algorithm>

#include "chara/hits/attack_data.h"
#include "chara/hits/combo_record.h"
#include "chara/hits/hit_services.h"
#include "chara/motion/vector_table.h"
#include "chara/objects/object_pools.h"
#include "chara/state/battle_flow_state.h"
#include "shell/hook_call.h"
#include "sound/sync_rand.h"

namespace {

// Column values from here up are shifted by this base: 10025 names vector 25.
constexpr int32_t kColumnVectorBase = 10000;
constexpr int32_t kCounterGrowth = 13;
constexpr int32_t kCounterGrowthBase = 10;
constexpr int32_t kInfoPercentFull = 100;
constexpr int32_t kLifeLevels = 4;
constexpr int32_t kCounterStunGrowth = 18;
constexpr int32_t kStunKeepsVectorTime = -1;
// Each posture row holds the hit vector in column 0 and the guard vector in this column.
constexpr int32_t kGuardColumn = 2;
constexpr int32_t kPostureRows = 3;

// The fighter's life in quarters of its maximum, 0 to 3. A maximum too
// small to have quarters counts as full life, and life below 0 as none,
// so the level always names one of the status record's four percentages.
int32_t LifeLevel(CHARA_DATA& object) {
    // With a maximum of 10000 a quarter is 2500: life 7499 gives level 2, and full life gives 4,
    // which the clamp brings down to 3.
    const int32_t quarter = object.GetLifeMax() / kLifeLevels;
    if (quarter <= 0) return kLifeLevels - 1;
    return std::clamp(object.hp / quarter, 0, kLifeLevels - 1);
}

// The practice modes let a hit land only on the side's active fighter.
bool HitAllowed(const CHARA_DATA& defender) {
    const bool practice = g_BtlModeInfo.IsTrainingBattle() || g_BtlModeInfo.IsLessonKind();
    return !practice || BtlSide_GetActiveFighter(defender.side) == &defender;
}

// Gives null for a missing list or a level outside it; StopValue turns that null into 0, so
// callers can chain the two without a check.
const BtlHitStopEntry* StopLevel(int32_t level) {
    const BtlHitStopList* list = BtlVectorTable_HitStops();
    if (!list || level < 0 || level >= list->count) return nullptr;
    return &list->entries[size_t(level)];
}

int32_t StopValue(const BtlHitStopEntry* entry) { return entry ? entry->value : 0; }

// The attack's column of the defender's posture (standing, airborne,
// crouching rows).
int32_t ColumnVector(const Kdx6AtRecord& attack, const CHARA_DATA& defender, bool guarded) {
    const int32_t row = std::clamp(defender.GetMoveKind(), 0, kPostureRows - 1);
    return attack.vectors[size_t(row)][guarded ? kGuardColumn : 0];
}

// The set's alternative vector, when the defender's owner carries the
// character-specific bit the set checks.
void ChooseAlternative(BtlHitInfo& info, const CHARA_DATA& defender) {
    if (info.vector < 0) return;
    const int32_t bit = BtlVectorTable_ReadSet(info.vector, BtlVecSetField::HitFlagCheck);
    const PLAYER_DATA* owner = defender.GetOwnerPlayer();
    // The range test has to come before the shift, because shifting by a negative or too large bit
    // number is undefined.
    if (!owner || bit < 0 || bit >= kVecHitFlagBits || !(owner->vecHitFlags & (1u << bit))) return;
    const int32_t alternative = BtlVectorTable_ReadSet(info.vector, BtlVecSetField::HitFlagVector);
    if (alternative >= 0) info.vector = BtlHit_ColumnVector(alternative);
}

// The counter-hit vector goes in first, so the alternative is looked up in the set of the vector
// that replaced it. If column value 12 has counter vector 10040, the info holds 40 and
// ChooseAlternative reads the check bit of set 40. A negative table entry leaves the vector as it
// was.
void ChooseVector(BtlHitInfo& info, const Kdx6AtRecord& attack, const CHARA_DATA& defender) {
    const uint32_t attributes = Attack_Properties(attack);
    if (info.counter != 0 && info.vector >= 0 && !(attributes & kAttackAttrNoCounterVector)) {
        const int32_t counter = BtlVectorTable_ReadSet(info.vector, BtlVecSetField::CounterHitVector);
        if (counter >= 0) info.vector = BtlHit_ColumnVector(counter);
    }
    ChooseAlternative(info, defender);
    if (attributes & kAttackAttrHold) info.hold = 1;
}

// The vector's reaction names its motion (a name, not a number) and the
// attacker's motion list lacks it: the reaction cannot be played.
bool NamesMissingMotion(int32_t vector, const CHARA_DATA& attacker) {
    const BtlVectorStep* step = BtlVectorTable_GetStep(vector, 0);
    return step && step->hitPatternNumber == 0 && !step->hitPatternName.empty() &&
           !BtlVectorTable_HasHitPattern(attacker, vector, 0);
}

void SetHitStops(BtlHitInfo& info, const Kdx6AtRecord& attack) {
    const uint32_t attributes = Attack_Properties(attack);
    const BtlHitStopEntry* level = StopLevel(Attack_HitStopLevel(attack));
    int32_t e = StopValue(level);
    const int32_t override = Attack_HitStopOverride(attack);
    if (override != 0 && (!(attributes & kAttackAttrFirstHitStop) || info.firstHit)) e = override;
    // Both sides start from the same value; the attributes below change only the defender's. The
    // second-level test comes last, so an attack with both attributes gives the defender the
    // second level's value and not 0.
    info.hitStopDefender = e;
    if (attributes & kAttackAttrAttackerStopOnly) info.hitStopDefender = 0;
    if (attributes & kAttackAttrSecondStopLevel) info.hitStopDefender = StopValue(StopLevel(Attack_SecondStopLevel(attack)));
    info.hitStopAttacker = e;
    // The level's counter value also replaces an override: with override 12 and counter value 20
    // the attacker stops for 20, and with counter value 0 for 12 * 13 / 10 = 15.
    if (info.counter != 0) BtlHit_ScaleHitStop(info, level ? level->counterValue : 0);
}

}  // namespace

void BtlHit_BuildInfo(BtlHitInfo& info, CHARA_DATA& attacker, CHARA_DATA& defender, const Kdx6AtRecord& attack,
                      bool guarded) {
    // Starts from the defaults so that nothing of an earlier hit stays in a reused record. A hit
    // that is not allowed still gets its other figures filled in.
    info = BtlHitInfo{};
    info.attack = &attack;
    info.guarded = guarded ? 1 : 0;
    info.allowed = HitAllowed(defender) ? 1 : 0;
    // The count is taken to include this hit, so 1 gives index 0; a count of 0 is held at 0 as
    // well and also passes as the first hit.
    info.hitIndex = std::max(attacker.hitCount - 1, 0);
    info.firstHit = info.hitIndex == 0 ? 1 : 0;
    info.counterSource = defender.counterHit;
    info.counter = guarded ? 0 : BtlHit_GetCounterKind(defender.counterHit);
    // A lesson's setting applies only where the defender has none of its own, and never to a
    // guard. counterSource keeps the defender's own 0 in that case.
    if (!guarded && defender.counterHit == 0 && g_BtlModeInfo.IsLessonKind())
        info.counter = BtlHit_GetCounterKind(Hook_Ask(BtlHit_Services().lessonCounterHit, 0));
    info.gainBase = Attack_Damage(attack);
    info.damage = BtlHit_ScaleDamage(defender, attacker, Attack_Damage(attack), 0);
    if (guarded) info.guardValue = Attack_GuardValue(attack) != 0 ? Attack_GuardValue(attack) : Attack_Damage(attack);
    info.autoGuard = attacker.guardMode != 0 ? 1 : 0;
    info.stunPercent = BtlCombo_StunPercent(attacker);
    info.vector = ColumnVector(attack, defender, guarded);
    ChooseVector(info, attack, defender);
    // Tested after the last replacement, so it judges the vector that would really play.
    // BtlHit_SetHitStun returns false for the resulting -1.
    if (info.vector >= 0 && NamesMissingMotion(info.vector, attacker)) info.vector = -1;
    SetHitStops(info, attack);
}

// Settings 3 and 4 take a number from the generator on each call, so asking twice for one hit
// would shift later draws and could give two different answers.
int32_t BtlHit_GetCounterKind(int32_t setting) {
    switch (setting) {
        case 1: return 2;
        case 2: return 1;
        case 3: return SyncRand_Next(2) ? 2 : 0;
        case 4: return SyncRand_Next(2) ? 1 : 0;
        default: return 0;
    }
}

int32_t BtlHit_ColumnVector(int32_t vector) { return vector > kColumnVectorBase - 1 ? vector - kColumnVectorBase : vector; }

// Uses the plain level without the overrides and attributes that SetHitStops applies. An unknown
// level leaves both sides at 0, counter hit or not.
void BtlHit_HitStops(int32_t level, bool counter, BtlHitInfo& info) {
    const BtlHitStopEntry* entry = StopLevel(level);
    info.hitStopDefender = info.hitStopAttacker = StopValue(entry);
    if (counter && entry) BtlHit_ScaleHitStop(info, entry->counterValue);
}

void BtlHit_ScaleHitStop(BtlHitInfo& info, int32_t value) {
    // The growth is in whole frames, rounded down: 10 becomes 13 and 8 becomes 10.
    info.hitStopAttacker = value != 0 ? value : info.hitStopAttacker * kCounterGrowth / kCounterGrowthBase;
}

// Each life percentage closes part of the gap between the running damage and the base. Base 1000
// at rate 80 gives 800; a defender percentage of 50 adds half of the missing 200 for 900; an
// attacker percentage of 50 then adds half of the remaining 100 for 950. Above the base the gap is
// negative, so the same step lowers the damage.
int32_t BtlHit_ScaleDamage(CHARA_DATA& defender, CHARA_DATA& attacker, int32_t base, int32_t rate) {
    const CharaStatusData* attackerStatus = attacker.GetStatusRecord();
    const CharaStatusData* defenderStatus = defender.GetStatusRecord();
    const int32_t c = rate >= 1 ? rate : (attackerStatus ? attackerStatus->AttackRate : kInfoPercentFull);
    int64_t e = int64_t(base) * c / kInfoPercentFull;
    if (defenderStatus) e += int64_t(defenderStatus->VS_DefVal_HP[LifeLevel(defender)]) * (base - e) / kInfoPercentFull;
    if (attackerStatus) e += int64_t(attackerStatus->VS_AtkVal_HP[LifeLevel(attacker)]) * (base - e) / kInfoPercentFull;
    return int32_t(std::clamp<int64_t>(e, 0, INT32_MAX));
}

bool BtlHit_SetHitStun(const BtlHitInfo& info, BtlHitStun& out) {
    if (info.vector < 0 || !info.attack) return false;
    const uint32_t attributes = Attack_Properties(*info.attack);
    out = BtlHitStun{};
    if (attributes & kAttackAttrNoStun) out.applyStun = 0;
    if (attributes & kAttackAttrNoVector) out.applyVector = 0;
    int32_t frames = Attack_HitStun(*info.attack);
    // Only a stun of exactly 0 falls back to the vector's time; negative values carry a meaning of
    // their own and stay.
    if (frames == 0) frames = BtlVectorTable_ReadStep(info.vector, 0, BtlVecStepField::VectorTime);
    out.knockDown = (attributes & kAttackAttrNoKnockDown) ? 0 : 1;
    if (info.counter != 0 && frames > 0) frames = frames * kCounterStunGrowth / kCounterGrowthBase;
    // The two scalings follow each other: 20 frames on a counter hit become 36, and at 75 percent
    // 27. The floor of 1 keeps a low percentage from rounding a real stun away. Both steps skip
    // negative values, so -1 reaches the test below unchanged.
    if (frames > 0) frames = std::max(int32_t(int64_t(frames) * info.stunPercent / kInfoPercentFull), 1);
    out.frames = frames;
    if (frames == kStunKeepsVectorTime) {
        out.applyStun = 0;
    } else if (frames < 0) {
        out.marker = 0;
    }
    if (attributes & kAttackAttrNoStunMarker) out.marker = 0;
    return true;
}

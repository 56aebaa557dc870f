/*
 * Works out the figures of a landed hit: counter kind, vector number, hit stop, guard rate and
 * scaled damage. The functions keep no state of their own; they draw on the hit-stop list, the
 * shared random generator and the fighters' status records. Percentages use integer division, so
 * fractions are dropped.
 */
#include "chara/hit_information.h"

#include <algorithm>

#include "chara/vector_table.h"
#include "sound/sync_rand.h"

namespace {

constexpr int32_t kColumnVectorBase = 10000;
constexpr int32_t kCounterGrowth = 13;
constexpr int32_t kCounterGrowthBase = 10;
constexpr int32_t kInfoPercentFull = 100;
constexpr int32_t kDefaultChip = 50;
constexpr int32_t kLifeLevels = 4;

// With a maximum of 10000 a quarter is 2500, so 6000 life gives level 2; full life would give 4
// and is held at 3. A maximum below 4 makes the quarter 0 and returns 3 before the division.
int32_t LifeLevel(CHARA_DATA& object) {
    const int32_t quarter = object.GetLifeMax() / kLifeLevels;
    if (quarter <= 0) return kLifeLevels - 1;
    return std::clamp(object.hp / quarter, 0, kLifeLevels - 1);
}

}  // namespace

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

void BtlHit_HitStops(int32_t level, bool counter, BtlHitInfo& info) {
    const BtlHitStopList* list = BtlVectorTable_HitStops();
    if (!list || level < 0 || level >= list->count) {
        info.hitStopAttacker = info.hitStopDefender = 0;
        return;
    }
    const BtlHitStopEntry& entry = list->entries[size_t(level)];
    info.hitStopDefender = info.hitStopAttacker = entry.value;
    if (counter) BtlHit_ScaleHitStop(info, entry.counterValue);
}

void BtlHit_ScaleHitStop(BtlHitInfo& info, int32_t value) {
    info.hitStopAttacker = value != 0 ? value : info.hitStopAttacker * kCounterGrowth / kCounterGrowthBase;
}

// A rate of 40 with chip 50 gives 100 - 60 x 50 / 100 = 70.
int32_t BtlHit_GetGuardDamageRate(int32_t rate, int32_t chip) {
    const int32_t r = rate > 0 ? rate : kInfoPercentFull;
    const int32_t c = chip != 0 ? chip : kDefaultChip;
    return kInfoPercentFull - (kInfoPercentFull - r) * c / kInfoPercentFull;
}

int32_t BtlHit_ScaleDamage(CHARA_DATA& defender, CHARA_DATA& attacker, int32_t base, int32_t rate) {
    const CharaStatusData* attackerStatus = attacker.GetStatusRecord();
    const CharaStatusData* defenderStatus = defender.GetStatusRecord();
    const int32_t c = rate >= 1 ? rate : (attackerStatus ? attackerStatus->AttackRate : kInfoPercentFull);
    int64_t e = int64_t(base) * c / kInfoPercentFull;
    // Each step closes part of the gap still left to base, so the second works on the result of
    // the first: base 1000 at rate 80 gives 800, 10 percent of 200 makes 820, and 10 percent of
    // 180 makes 838.
    if (defenderStatus) e += int64_t(defenderStatus->VS_DefVal_HP[LifeLevel(defender)]) * (base - e) / kInfoPercentFull;
    if (attackerStatus) e += int64_t(attackerStatus->VS_AtkVal_HP[LifeLevel(attacker)]) * (base - e) / kInfoPercentFull;
    return int32_t(std::clamp<int64_t>(e, 0, INT32_MAX));
}

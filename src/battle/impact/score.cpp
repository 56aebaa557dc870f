/*
 * Prices damage against a table of thresholds and credits the points to the attacker's player
 * record, then adds up the separate parts a side earns when a round ends. A hit enters through
 * BtlScore_FromDamage, which checks the mode and the attacker before it prices the damage. The
 * round's end uses a BtlRoundScore the caller owns: BtlScore_RecordReset empties it and
 * BtlScore_TimeBonus adds to it, so a second call without a reset counts the round twice.
 */
#include "battle/impact/score.h"

#include <algorithm>
#include <iterator>

#include "battle/records/player_record.h"
#include "chara/objects/battle_object.h"
#include "chara/state/battle_flow_state.h"

namespace {

constexpr int32_t kScoreDamageCap = 30000;
constexpr int64_t kLifePartPerPercent = 20000 / 100;
constexpr int64_t kPerfectPart = 100000;
constexpr int64_t kComboPart = 500;
constexpr int64_t kTimePartPerSecond = 200;
constexpr int32_t kTimerModeFixed = 4;
constexpr int32_t kFixedSeconds = 10;
constexpr int32_t kSecondsMax = 999;
constexpr int64_t kBonusPart = 50000;
constexpr int64_t kResultPartWin = 20000;
constexpr int64_t kResultPartBest = 50000;

struct ScoreRow {
    int32_t damage;
    int32_t score;
};
// Rows must rise in damage, and the last must stay above kScoreDamageCap so that every capped
// damage finds a row.
constexpr ScoreRow kScoreRows[] = {{0, 0},        {255, 300},    {355, 800},    {855, 3000},  {1555, 8000},
                                   {2333, 12500}, {4013, 15800}, {5550, 19500}, {33000, 25600}};

bool CpuDriven(CHARA_DATA& object) { return object.GetRoot()->isCpu != 0; }

}  // namespace

int32_t BtlScore_ForDamage(int32_t damage) {
    if (damage < 0) return 1;
    damage = std::min(damage, kScoreDamageCap);
    for (size_t i = 1; i < std::size(kScoreRows); ++i) {
        const ScoreRow& low = kScoreRows[i - 1];
        const ScoreRow& high = kScoreRows[i];
        if (damage > high.damage) continue;
        const int32_t span = high.damage - low.damage;
        // The position between two rows is a whole percent, rounded down. Damage 305 lies 50 of
        // 100 past row 255, so it is 50 percent and earns 300 + 500 * 50 / 100 = 550. Damage 0
        // interpolates to 0 and is lifted to 1.
        const int32_t pct = span == 0 ? 100 : (damage - low.damage) * 100 / span;
        return std::max(low.score + (high.score - low.score) * pct / 100, 1);
    }
    return 1;
}

bool BtlScore_IsCounting() {
    return !g_BtlModeInfo.IsVersus() && !g_BtlModeInfo.IsArcadeTraining();
}

void BtlScore_AddToSide(int32_t side, int32_t points) {
    if (side == 0 || side == 1) BtlScore_Add(g_BtlPlayerRecords[side], points);
}

int32_t BtlScore_FromDamage(CHARA_DATA& attacker, int32_t damage) {
    if (!BtlScore_IsCounting() || CpuDriven(attacker)) return 0;
    const int32_t points = BtlScore_ForDamage(damage);
    BtlScore_AddToSide(attacker.side, points);
    return points;
}

void BtlScore_RecordReset(BtlRoundScore& record) { record = BtlRoundScore{}; }

void BtlScore_TimeBonus(BtlRoundScore& record, const BtlRoundScoreFacts& facts) {
    if (g_BtlModeInfo.IsArcadeTraining() || facts.skip || facts.side < 0) return;
    record.life += int64_t(facts.lifePercent) * kLifePartPerPercent;
    if (facts.perfect) record.perfect += kPerfectPart;
    record.total += int64_t(facts.bestCombo) * kComboPart;
    int32_t seconds = 0;
    if (facts.timerMode == kTimerModeFixed) seconds = kFixedSeconds;
    else if (facts.framesLeft > 0) seconds = std::min(facts.framesLeft / 60 + 1, kSecondsMax);
    record.time += int64_t(seconds) * kTimePartPerSecond;
    if (facts.bonusFlag && facts.bonusSlotEmpty) record.bonus += int64_t(facts.bonusCount) * kBonusPart;
    if (facts.resultKind == 2) record.result += kResultPartWin;
    if (facts.resultKind == 3) record.result += kResultPartBest;
}

/*
 * Turns match results into rank changes on the statistics area of an online record. NetRank_Apply
 * looks up the table value for the result, adds it to the points gauge and, when the gauge hits an
 * end, calls a step function, which in turn may call the level function. It compares the grade
 * before and after to see whether the rank really moved. The old and new values go into the global
 * change record of that side, overwriting those of its previous match.
 */
#include "net/net_rank.h"

#include <algorithm>

#include "net/net_online_data.h"

NetRankChange g_NetRankChange[2];
uint8_t g_NetRankLevelDown[2];

namespace {

// Rows: own level; columns: opponent level.
constexpr int8_t kWonDelta[kNetRankLevels][kNetRankLevels] = {
    {100, 100, 100, 100, 100, 100, 100, 100, 100, 100},
    {40, 80, 80, 80, 80, 80, 80, 80, 80, 80},
    {15, 30, 60, 60, 60, 60, 60, 60, 60, 60},
    {0, 7, 15, 30, 30, 30, 30, 30, 30, 30},
    {0, 0, 7, 12, 25, 25, 25, 25, 25, 25},
    {0, 0, 0, 6, 10, 20, 20, 20, 20, 20},
    {0, 0, 0, 0, 6, 10, 20, 20, 20, 20},
    {0, 0, 0, 0, 0, 6, 10, 20, 20, 20},
    {0, 0, 0, 0, 0, 4, 6, 10, 20, 20},
    {0, 0, 0, 0, 0, 2, 4, 6, 10, 20},
};
// The row is the player's own level here too: at own level 2, losing to level 1 costs 10, losing
// to level 6 costs 5.
constexpr int8_t kLostDelta[kNetRankLevels][kNetRankLevels] = {
    {-20, -10, -5, -5, -5, -5, -5, -5, -5, -5},
    {-10, -20, -10, -5, -5, -5, -5, -5, -5, -5},
    {-5, -10, -20, -10, -5, -5, -5, -5, -5, -5},
    {0, -5, -10, -20, -10, -5, -5, -5, -5, -5},
    {0, 0, -6, -10, -20, -10, -5, -5, -5, -5},
    {0, 0, 0, -6, -10, -20, -10, -5, -5, -5},
    {0, 0, 0, 0, -6, -10, -20, -10, -5, -5},
    {0, 0, 0, 0, 0, -6, -10, -20, -10, -6},
    {0, 0, 0, 0, 0, -4, -6, -10, -20, -10},
    {0, 0, 0, 0, 0, -2, -4, -6, -10, -20},
};

bool ValidLevel(int32_t level) { return level >= 0 && level < kNetRankLevels; }

bool AtTop(const NetStatsArea& area) { return area.rankLevel == kNetRankLevels - 1 && area.rankStep == kNetRankSteps - 1; }
bool AtBottom(const NetStatsArea& area) { return area.rankLevel == 0 && area.rankStep == 0; }

}  // namespace

int32_t NetRank_Delta(int32_t opponentLevel, bool won, int32_t ownLevel) {
    if (!ValidLevel(ownLevel) || !ValidLevel(opponentLevel)) return 0;
    return (won ? kWonDelta : kLostDelta)[ownLevel][opponentLevel];
}

int32_t NetRank_GradeIndex(int32_t level, int32_t step) {
    if (!ValidLevel(level) || step < 0 || step >= kNetRankSteps) return -1;
    return level * kNetRankSteps + step;
}

void NetRank_StepUp(NetOnlineData& record) {
    NetStatsArea& area = record.stats;
    if (AtTop(area)) return;
    // Four steps make a level: at step 3 the increment gives 4, so the step wraps to 0 and the
    // level rises. AtTop has already returned at the highest grade, which would otherwise wrap
    // back to step 0.
    if (++area.rankStep >= kNetRankSteps) {
        area.rankStep = 0;
        NetRank_LevelUp(record);
    }
}

void NetRank_StepDown(NetOnlineData& record, bool levelDownAllowed) {
    NetStatsArea& area = record.stats;
    if (AtBottom(area)) return;
    if (--area.rankStep >= 0) return;
    // Falling below step 0 enters the lower level at its top step. Without permission the step is
    // put back to 0 and the grade stays as it was.
    if (levelDownAllowed) {
        area.rankStep = kNetRankSteps - 1;
        NetRank_LevelDown(record);
    } else {
        area.rankStep = 0;
    }
}

void NetRank_LevelUp(NetOnlineData& record) { record.stats.rankLevel = std::min(record.stats.rankLevel + 1, kNetRankLevels - 1); }

void NetRank_LevelDown(NetOnlineData& record) { record.stats.rankLevel = std::max(record.stats.rankLevel - 1, 0); }

void NetRank_SetLevel(NetOnlineData& record, int32_t level) {
    record.stats.rankLevel = level;
    record.stats.rankPoints = 0;
}

void NetRank_Apply(NetOnlineData& record, int32_t side, int32_t ownLevel, int32_t opponentLevel, bool won) {
    if (side < 0 || side > 1) return;
    NetStatsArea& area = record.stats;
    NetRankChange& change = g_NetRankChange[side];
    change = NetRankChange();
    change.oldLevel = area.rankLevel;
    change.oldStep = area.rankStep;
    change.oldPoints = area.rankPoints;
    const int32_t grade = NetRank_GradeIndex(area.rankLevel, area.rankStep);
    const int32_t delta = NetRank_Delta(opponentLevel, won, ownLevel);
    if (delta != 0) {
        area.rankPoints += delta;
        // Points beyond the end are lost, not carried over. Level 2 step 3 with 90 points that
        // wins against level 2 gets 60, is cut from 150 to 100, and becomes level 3 step 0 with 0
        // points.
        if (area.rankPoints >= kNetRankGaugeTop) {
            area.rankPoints = kNetRankGaugeTop;
            NetRank_StepUp(record);
        } else if (area.rankPoints <= -kNetRankGaugeTop) {
            area.rankPoints = -kNetRankGaugeTop;
            NetRank_StepDown(record, g_NetRankLevelDown[side] != 0);
        }
        // The gauge restarts only if the grade moved. At the highest grade, the lowest one, or a
        // step 0 held by the level-down flag, it stays at 100 or -100.
        if (NetRank_GradeIndex(area.rankLevel, area.rankStep) != grade) area.rankPoints = 0;
    }
    change.newLevel = area.rankLevel;
    change.newStep = area.rankStep;
    change.newPoints = area.rankPoints;
    if (change.newLevel != change.oldLevel)
        change.direction = change.newLevel > change.oldLevel ? 1 : -1;
    else if (change.newStep != change.oldStep)
        change.direction = change.newStep > change.oldStep ? 1 : -1;
}

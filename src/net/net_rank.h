// The online rank: a level 0..9, a step 0..3 within the level and a points
// gauge from -100 to +100, kept in every online record. Each rank match
// moves the gauge by what the tables give for the player's own level, the
// opponent's level and the result; a full gauge raises the step (after the
// fourth the level), an empty one lowers the step and, when the player's
// level-down flag allows, the level. Any change of level or step starts the
// gauge at 0 again. The last update of each side is kept for the result and
// room screens.
#pragma once
#include <cstdint>

struct NetOnlineData;

constexpr int32_t kNetRankLevels = 10;
constexpr int32_t kNetRankSteps = 4;
constexpr int32_t kNetRankGaugeTop = 100;

struct NetRankChange {
    int32_t direction = 0;  // 1 rose, -1 fell, 0 unchanged (by level, then step)
    int32_t oldLevel = 0, newLevel = 0;
    int32_t oldStep = 0, newStep = 0;
    int32_t oldPoints = 0, newPoints = 0;
};
extern NetRankChange g_NetRankChange[2];
// Each side's level-down flag as its player sent it with the member data:
// 0 means that player cannot fall to a lower level.
extern uint8_t g_NetRankLevelDown[2];

// The table value for the own and opponent levels; 0 for a level outside
// 0..9.
int32_t NetRank_Delta(int32_t opponentLevel, bool won, int32_t ownLevel);
// 4 x level + step, or -1 for a level or step out of range.
int32_t NetRank_GradeIndex(int32_t level, int32_t step);
// One match of side (0 or 1): updates the record's rank and that side's
// change record. ownLevel and opponentLevel are the two sides' levels
// before the match.
void NetRank_Apply(NetOnlineData& record, int32_t side, int32_t ownLevel, int32_t opponentLevel, bool won);
void NetRank_StepUp(NetOnlineData& record);
void NetRank_StepDown(NetOnlineData& record, bool levelDownAllowed);
void NetRank_LevelUp(NetOnlineData& record);
void NetRank_LevelDown(NetOnlineData& record);
void NetRank_SetLevel(NetOnlineData& record, int32_t level);

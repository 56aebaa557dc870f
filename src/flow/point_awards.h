// The points (IP) that play pays and the gallery spends: the balance
// arithmetic and the fixed award rules. The balance itself is kept by the
// front end's save (PointBalance_SetServices); every positive amount added
// also counts into the gained total of points_notice.h, which the menus
// announce. The battle's results pay through PostBattle_AwardStep, the
// lessons' and missions' clears through the group and count awards.
#pragma once
#include <cstdint>

#include "flow/points_notice.h"

constexpr uint32_t kPointBalanceMax = 999999999u;

// Where the balance is read and stored (none: a balance of 0 that keeps
// nothing).
struct PointBalanceServices {
    uint32_t (*get)() = nullptr;
    void (*set)(uint32_t balance) = nullptr;
};
void PointBalance_SetServices(const PointBalanceServices& services);
uint32_t PointBalance_Get();

// Adds a signed amount: the balance stays within 0 and 999,999,999 (an
// amount beyond is lost); a positive amount also counts as gained. Answers
// the amount when positive, else 0.
int32_t PointBalance_Add(int32_t amount);

// The award rules; each adds its amounts one after another and answers
// their whole sum, even where the balance stopped at its top.
int32_t PointAward_Versus(const PostBattleResult& result);  // kind 0 500; 2 1000, else 500; flags 100, 100, 50, 50
int32_t PointAward_Arcade(const PostBattleResult& result);  // 300 when count > 0; flags 100, 100, 50, 50
int32_t PointAward_Stages(const PostBattleResult& result);  // 10 x count + 200 when count > 0; flags 1, 2 100 each
int32_t PointAward_ByScore(uint32_t score);                 // 350 to 600 by score
int32_t PointAward_ByTime(uint32_t frames);                 // 600 to 350 by time
int32_t PointAward_GroupA(int32_t group);                   // groups 0-5: 150, 200, 300, 500, 50, 50
int32_t PointAward_GroupB(int32_t group);                   // groups 0-4: 50, 100, 150, 200, 300
int32_t PointAward_TimesFive(int32_t count);                // 5 x count (10,000 for a negative count)
int32_t PointAward_TimesTwo(int32_t count);                 // 2 x count (10,000 for a negative count)

// The rules above as the post-battle award step's services.
PostBattleAwardServices PointAward_BattleServices();

// What the result of a decided match pays its player side: versus play
// pays every match, single play a won fight (count: the run's fights won,
// flag 1 a fight won without losing a round, flag 2 a perfect last round).
PostBattleResult PointAward_ResultOf(int32_t side, int32_t winner, int32_t fightsWon, bool roundLost, bool perfect);

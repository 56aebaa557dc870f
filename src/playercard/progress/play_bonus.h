// Play points and the play level: fixed bonuses for starting games and
// matches and for winning raise a record's play points, and the points give
// the player's level through thresholds that grow by a fixed step. The
// bonuses and the two level values come from the Squirrel table
// PlayBonus_Table of "./System/PlayBonusTbl.txt", read once at start-up.
#pragma once
#include <cstdint>

#include "playercard/record/player_result.h"

constexpr const char* kPlayBonusTablePath = "./System/PlayBonusTbl.txt";

enum PlayBonusSlot : int32_t {
    kPlayBonusGameStart = 0,  // a game starts from character select
    kPlayBonusVsWin = 1,      // the side the battle names at its end
    kPlayBonusVsStart = 2,    // a versus match starts from character select
    kPlayBonusDayBonus = 3,
};
// The highest level the thresholds are followed to: a table whose step is 0
// (or a points total past every threshold) stops there.
constexpr uint32_t kPlayLevelMax = 65535;

// Built-in values (bonuses 24, 12, 0, 0; base 100; step 1), then the
// table's values over them. A script that is missing or cannot run keeps the
// built-in values, without a message. Answers whether the script ran.
bool PlayBonus_LoadTable(const char* path = kPlayBonusTablePath);
// Back to the built-in values (tests; start-up before the load).
void PlayBonus_Reset();
// Slots 0-3: the bonuses. 4-9 name the card tables' row counts, which this
// table does not hold: 0, as for any other index.
int32_t PlayBonus_Get(int32_t index);
int32_t PlayBonus_LevelBase();
int32_t PlayBonus_LevelPlus();

// The points level L needs: base + step x n x (n + 1) / 2 with n = L - 1
// (n = 0 for level 0), worked out in 64 bits.
int64_t Level_Threshold(uint32_t level);
// The level of a points total: from level 1 up while the total reaches the
// level's threshold; a threshold of 0 or less ends the climb, and so does
// kPlayLevelMax.
uint32_t Level_FromPoints(uint32_t points);

// Adds a slot's bonus to a record's play points (wrapping at 32 bits as
// the stored counter does) and stores the level and the points still
// needed for the next one. A slot outside 0-3 adds nothing.
void PlayerResult_AddPlayBonus(PlayerResultRecord& record, int32_t slot);

// The settings the battle takes its rule from: the game settings that the
// options and the test-settings screen write (CPU level, damage level,
// rounds and round time of single play, versus rounds and the versus win
// limit), which the save data fills when it loads, and the versus round time
// of the game settings record, which the menus hand over.
#pragma once
#include <cstdint>

struct CSaveData_GameSetting {
    int32_t level = 2;
    int32_t damageLevel = 2;
    int32_t rounds = 2;
    int32_t timeKind = 2;
    int32_t vsRounds = 2;
    int32_t vsWinLimit = 0;  // settings 2-5 end a versus session after 3, 5, 8 or 10 wins
};
extern CSaveData_GameSetting g_GameSetting;

// What the battle reads of the game settings record, which the menus own
// and hand over in one call; an empty entry answers the record's factory
// value given beside it.
struct BtlSettingServices {
    // The versus round time: 0-3 45, 80, 99, 120 seconds; 4 no limit (2).
    int32_t (*versusTimeKind)() = nullptr;
};
void BtlSettings_SetServices(const BtlSettingServices& services);
int32_t BtlSettings_VersusTimeKind();

// The wins in a row that end a versus session: 3, 5, 8 or 10 for settings
// 2 to 5, else 0 (no limit).
int32_t GameSetting_GetVsWinLimit();
// Setting 1: every decided versus match ends the session, whatever the
// streak.
bool GameSetting_IsVsWinLimitOverride();

// The factory game settings (start-up; tests).
void GameSettings_Reset();

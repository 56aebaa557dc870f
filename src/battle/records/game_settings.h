// The settings the battle takes its rule from: the game settings that the
// options and the test-settings screen write (CPU level, damage level,
// rounds and round time of single play, versus rounds and the versus win
// limit) and the system settings record, whose bytes hold the versus round
// time and the system voice choice. The save data fills both when it loads;
// until then they hold the factory values.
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

constexpr int32_t kSystemSettingBytes = 32;
// Bytes of the system settings record the battle reads.
enum SystemSettingByte : int32_t {
    kSysSettingVsTimeKind = 10,   // versus round time: 0-3 45, 80, 99, 120 seconds; 4 no limit
    kSysSettingSystemVoice = 17,  // 1: the system voice is picked at random
};

// The volumes the record also holds live in the sound settings
// (sound/sound_settings.h).
struct SystemSettingRecord {
    uint8_t bytes[kSystemSettingBytes] = {};

    SystemSettingRecord() { bytes[kSysSettingVsTimeKind] = 2; }
};
extern SystemSettingRecord g_SystemSetting;

// The wins in a row that end a versus session: 3, 5, 8 or 10 for settings
// 2 to 5, else 0 (no limit).
int32_t GameSetting_GetVsWinLimit();
// Set to 1, the match being played ends the versus session whatever the
// streak.
extern int32_t g_VsWinLimitOverride;

// The factory values of both records and no override (start-up; tests).
void GameSettings_Reset();

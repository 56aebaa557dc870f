#include "battle/records/game_settings.h"

CSaveData_GameSetting g_GameSetting;
SystemSettingRecord g_SystemSetting;
int32_t g_VsWinLimitOverride = 0;

int32_t GameSetting_GetVsWinLimit() {
    static constexpr int32_t kLimits[] = {3, 5, 8, 10};
    const int32_t setting = g_GameSetting.vsWinLimit;
    return setting >= 2 && setting <= 5 ? kLimits[setting - 2] : 0;
}

void GameSettings_Reset() {
    g_GameSetting = CSaveData_GameSetting{};
    g_SystemSetting = SystemSettingRecord{};
    g_VsWinLimitOverride = 0;
}

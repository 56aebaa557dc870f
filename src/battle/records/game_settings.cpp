/*
 * Keeps the game settings record and passes the versus round-time question to a callback of the
 * menus, with time kind 2 as the fallback.
 */
#include "battle/records/game_settings.h"

#include "shell/hook_call.h"

CSaveData_GameSetting g_GameSetting;

namespace {
constexpr int32_t kVersusTimeKindDefault = 2;
BtlSettingServices g_settingServices;
}  // namespace

void BtlSettings_SetServices(const BtlSettingServices& services) { g_settingServices = services; }

int32_t BtlSettings_VersusTimeKind() {
    return Hook_Ask(g_settingServices.versusTimeKind, kVersusTimeKindDefault);
}

int32_t GameSetting_GetVsWinLimit() {
    static constexpr int32_t kLimits[] = {3, 5, 8, 10};
    const int32_t setting = g_GameSetting.vsWinLimit;
    // Setting 2 reads slot 0 (3 wins) and setting 5 slot 3 (10 wins); setting 1 also gives 0.
    return setting >= 2 && setting <= 5 ? kLimits[setting - 2] : 0;
}

bool GameSetting_IsVsWinLimitOverride() { return g_GameSetting.vsWinLimit == 1; }

void GameSettings_Reset() {
    g_GameSetting = CSaveData_GameSetting{};
}

/*
 * Keeps one flag per action id; ids outside the table, kMainMenuActionNone included, are ignored
 * when provided and lead nowhere when asked.
 */
#include "menu/main_menu_targets.h"

namespace {
bool g_provided[kMainMenuActionCount] = {};
}  // namespace

void MainMenuTargets_Provide(int32_t action) {
    if (action >= 0 && action < kMainMenuActionCount) g_provided[action] = true;
}

bool MainMenuTargets_Leads(int32_t action) {
    return action >= 0 && action < kMainMenuActionCount && g_provided[action];
}

void MainMenuTargets_Reset() {
    for (bool& provided : g_provided) provided = false;
}

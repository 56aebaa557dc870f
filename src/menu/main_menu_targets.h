// Which main-menu actions lead somewhere: one table, filled at start-up by
// the subsystems that provide each target, so no key of the menu is dead.
// An action nobody provides opens the "not available yet" notice instead.
// The action ids are the rows of the main menu's table.
#pragma once
#include <cstdint>

enum MainMenuAction : int32_t {
    kMainMenuActionSingle = 0,
    kMainMenuActionVersusGroup = 1,
    kMainMenuActionVersusPlayer = 2,
    kMainMenuActionVersusCpu = 3,
    kMainMenuActionWatch = 4,
    kMainMenuActionReplays = 5,
    kMainMenuActionOnline = 6,
    kMainMenuActionPracticeGroup = 7,
    kMainMenuActionTraining = 8,
    kMainMenuActionTutorial = 9,
    kMainMenuActionMissions = 10,
    kMainMenuActionCustomize = 11,
    kMainMenuActionGallery = 12,
    kMainMenuActionOptions = 13,
    kMainMenuActionTitle = 14,
    kMainMenuActionDebugMenu = 15,
    kMainMenuActionSurvival = 16,
    kMainMenuActionTimeAttack = 17,
    kMainMenuActionScoreAttack = 18,
    kMainMenuActionNone = 19,
    kMainMenuActionCount = 19,
};

// The subsystem behind an action is there.
void MainMenuTargets_Provide(int32_t action);
// True when the action leads somewhere; false for actions outside the table.
bool MainMenuTargets_Leads(int32_t action);
// Nothing provided (start-up; tests).
void MainMenuTargets_Reset();

/*
 * Fills the shell's hook record with a name and a resource-loading step that installs the training
 * services and the debug item.
 */
#include "training/training_shell_hooks.h"

#include "training/training_menu_install.h"
#include "training/team_battle_sample.h"
#include "training/training_mode.h"

ShellHooks Training_ShellHooks() {
    ShellHooks hooks;
    hooks.name = "training";
    hooks.loadGlobalResources = [] {
        TrainingMenu_InstallServices();
        TrainingMode_InstallServices();
        TeamBattleSample_AddDebugItem();
    };
    return hooks;
}

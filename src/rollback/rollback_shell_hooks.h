// Ties the battle-state snapshots into the game: at start-up the battle
// loop gets the whole-state save and load it serves the training mode's
// state buffer with.
#pragma once

#include "shell/shell_hooks.h"

// Hands the battle loop BtlState_Save and BtlState_Load (the snapshot
// without the rollback-only blocks).
void Rollback_InstallServices();
ShellHooks Rollback_ShellHooks();

// Ties the battle into the game's life: at start-up the battle scene
// (scene 1) is registered and the character engine's steps are handed to
// the character loop; leaving the battle for any scene but the winner demo
// releases its resources.
#pragma once

#include "shell/shell_hooks.h"

// Registers scene 1 and installs the character engine's services.
void Battle_Start();
ShellHooks Battle_ShellHooks();

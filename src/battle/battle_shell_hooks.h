// Ties the battle into the game's life: at start-up the battle scene
// (scene 1) is registered, the character engine's steps are handed to the
// character loop and the battle information and character table load; leaving the battle for
// any scene but the winner demo releases its resources.
#pragma once

#include "shell/shell_hooks.h"

// Registers scene 1, installs the character engine's services and the
// boot's battle entries (the rules, a side's record reset, the normal-battle
// test and the characters' short names), and loads the battle information
// and the character table.
void Battle_Start();
// Gives back what Battle_Start loaded for every battle (the round flow's
// pictures, the cut-in black-out's), before the device goes.
void Battle_Stop();
ShellHooks Battle_ShellHooks();

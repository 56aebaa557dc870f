// The boot's part in the game's life, handed to the shell in one table: its
// services from the lower layers filled, the scene procedures it owns
// registered and the global resources loaded at start-up, released at
// shutdown, and a quit during the wake-up scene waits for its loader.
#pragma once

#include "shell/shell_hooks.h"

ShellHooks Boot_ShellHooks();
// The boot's service entries that the layers below it answer: the random
// generators, the sound settings' percentages, the grid and debug fonts, the
// controller-join mode, the player names and the sides' battle records. The
// boot's start fills them before it loads anything; the battle adds its own
// entries as it starts (battle/battle_shell_hooks.h). The entries of parts
// not built yet stay empty.
void Boot_InstallLowerServices();
// The scene procedures of the boot: wake-up (2), mode list (4), main menu
// (5), arcade menu (6), single-play win demos (7-9), continue (13), game
// over (18), game clear (19), unlock notices (20), tutorial start (40),
// language reload (41) and arcade credit set-up (53).
void Boot_RegisterScenes();

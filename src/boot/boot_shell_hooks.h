// The boot's part in the game's life, handed to the shell in one table: the
// scene procedures it owns registered and the global resources loaded at
// start-up, released at shutdown, and a quit during the wake-up scene waits
// for its loader.
#pragma once

#include "shell/shell_hooks.h"

ShellHooks Boot_ShellHooks();
// The shutdown's first step: the scene loader still running (a wake-up load
// of a short run, say) is stopped before the parts free what it reads.
ShellHooks Boot_LoaderShellHooks();
// The scene procedures of the boot: wake-up (2), mode list (4), main menu
// (5), arcade menu (6), single-play win demos (7-9), continue (13), game
// over (18), game clear (19), unlock notices (20), tutorial start (40),
// language reload (41) and arcade credit set-up (53).
void Boot_RegisterScenes();

// What the ranking and replay boards' windows do for the shell: at start-up
// they hand the online resource record their builds over the menu pattern
// and the replay pattern, so the windows' animations exist whenever the
// online resources have loaded.
#pragma once
#include "shell/shell_hooks.h"

ShellHooks OnlineBoards_ShellHooks();

// What the player's store data does for the shell: the local store opens and
// the achievements object is made once the store has started, and both go at
// shutdown.
#pragma once
#include "shell/shell_hooks.h"

ShellHooks NetStats_ShellHooks();

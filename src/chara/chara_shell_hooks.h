// Ties the battle's start-up data into the game's life: the hit-reaction
// vector table loads with the global resources and goes with them.
#pragma once

#include "shell/shell_hooks.h"

ShellHooks Chara_ShellHooks();

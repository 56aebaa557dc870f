// What training does for the shell: at start-up it hands its menu to the
// battle's pause and its command list to character select and the fighters,
// and puts the sample team battle on the debug menu.
#pragma once
#include "shell/shell_hooks.h"

ShellHooks Training_ShellHooks();

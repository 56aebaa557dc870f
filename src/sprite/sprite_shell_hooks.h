// Ties the character cell cache into the game's life: aged once a frame
// after the frame's temporaries are freed, and emptied when the device is
// reset. The global resources make it ready and empty it at the end.
// Before each screen flush the pattern drawer's four hooks are put back.
#pragma once

#include "shell/shell_hooks.h"

ShellHooks Sprite_ShellHooks();

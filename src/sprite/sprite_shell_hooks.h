// Ties the character cell cache into the game's life: made ready with the
// global resources, aged once a frame after the frame's temporaries are
// freed, and emptied when the device is reset or the resources are released.
// Before each screen flush the pattern drawer's four hooks are put back.
#pragma once

#include "shell/shell_hooks.h"

ShellHooks Sprite_ShellHooks();

// The graphics layer's part in the game's life, handed to the shell in one
// table: the device's start and end, the frame's flush, drawing, present and
// releases, and the display changes and device resets of the main loop.
#pragma once

#include "shell/shell_hooks.h"

ShellHooks Gfx_ShellHooks();

// The screen-target set and the shadow layer, made once the device exists
// and released before it goes.
void Gfx_CreateScreenResources();
void Gfx_ReleaseScreenResources();

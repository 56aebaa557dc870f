// Ties character select into the game: its scenes (24, the select screen,
// and 42, the light loader) are registered at start-up, and its resources
// go with the device.
#pragma once

#include "shell/shell_hooks.h"

void CharaSel_RegisterScenes();
ShellHooks CharaSelect_ShellHooks();

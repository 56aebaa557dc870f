// Ties character select into the game: at start-up its records are reset,
// its generator seeded, its answers to the battle scripts (selected
// characters, the VS screen's character, the music-select byte) handed over
// and its scenes (24, the select screen, and 42, the light loader)
// registered; its resources go with the device.
#pragma once

#include "shell/shell_hooks.h"

void CharaSel_RegisterScenes();
ShellHooks CharaSelect_ShellHooks();

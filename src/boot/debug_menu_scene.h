// The debug menu in the running game: its services from the pads, the music,
// the bitmap font and the draw list, scene 31 registered, and the scene
// switcher's debug-menu entries. With the command line's request the game
// goes to the menu once the wake-up load is done.
#pragma once

#include "shell/scene_switcher.h"

void DebugMenuScene_Register();
void DebugMenuScene_FillSwitcherHooks(SceneSwitcherHooks* hooks);

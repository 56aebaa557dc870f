// The end of a battle reaches the parts that sit above it: when the battle
// lets go of its resources, the characters' data sets, scripts and sound-
// effect lists (character select loaded them), the tutorial's lesson state
// and training's dummy-recording words go too, so that match after match
// the game holds no more than one battle's worth of them.
#pragma once

#include <cstdint>

#include "shell/shell_hooks.h"

// What the battle's release asks of the parts above it (full: the battle is
// left for good, not for the winner demo; mode 1: the battle was ended, not
// only released).
void Game_ReleaseBattleParts(bool full, int32_t mode);

// Hands Game_ReleaseBattleParts to the battle at start-up.
ShellHooks Game_BattleReleaseHooks();

// What the sound layer does for the shell.
// - Once the sound has started with the global resources: the menu list
//   "normal_se" is read from its list script and its sounds are loaded, the
//   sound-effect volumes are applied, and the battle VM is told how to load
//   the common list.
// - After the scene, every frame: the sound tail (sound/sound_frame.h), which
//   plays the queued sound effects and steps the fades.
// - Movie playback (gfx/dx_movie.h) sits below the sound layer, so its ties
//   into the running game live here: movie sound goes to the game's sound
//   output, the frame step advances the movie's playing flag and sleeps
//   longer while it is set, a device reset reopens a running movie at the
//   music volume, and the movie goes with the global resources.
#pragma once

#include "shell/shell_hooks.h"

ShellHooks Sound_ShellHooks();

// What the sound layer does for the shell. Movie playback (gfx/dx_movie.h)
// sits below the sound layer, so its ties into the running game live here:
// movie sound goes to the game's sound output, the frame step advances the
// movie's playing flag and sleeps longer while it is set, a device reset
// reopens a running movie at the music volume, and the movie goes with the
// global resources.
#pragma once

#include "shell/shell_hooks.h"

ShellHooks Sound_ShellHooks();

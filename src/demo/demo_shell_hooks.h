// The stand-in demo: what the game shows and plays until the front-end menus
// exist, after which this whole folder goes away. While no scene queues
// anything (the wake-up scene, then scene 10, which has no procedure yet),
// each frame shows the sample stage picture with the sample menu piece
// playing over it from the first frame (demo_picture.h, demo_menu.h), and the
// sample title music plays from the end of the global resources' load
// (demo_music.h). Once at rest in scene 10 it hands the game to character
// select and the battles that follow (demo_battle.h); from then on the
// picture never shows, not even on a frame between two scenes that draws
// nothing.
#pragma once

#include "shell/shell_hooks.h"

ShellHooks Demo_ShellHooks();

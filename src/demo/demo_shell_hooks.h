// The stand-in demo: what the game shows and plays until the boot scenes
// exist, after which this whole folder goes away. While no scene queues
// anything, each frame shows the sample stage picture with the sample menu
// piece playing over it (demo_picture.h, demo_menu.h), and the sample title
// music plays from the global resources' load to their release
// (demo_music.h).
#pragma once

#include "shell/shell_hooks.h"

ShellHooks Demo_ShellHooks();

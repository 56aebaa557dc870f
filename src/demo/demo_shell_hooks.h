// The stand-in demo: what the game shows and plays until the front-end
// menus exist, after which this whole folder goes away. It is the scene the
// wake-up scene hands over to (scene 10): each frame it shows the sample
// stage picture with the sample menu piece playing over it (demo_picture.h,
// demo_menu.h), and the sample title music plays from its first frame
// (demo_music.h).
#pragma once

#include "shell/shell_hooks.h"

ShellHooks Demo_ShellHooks();
// One frame of the demo scene.
int32_t Demo_Scene();

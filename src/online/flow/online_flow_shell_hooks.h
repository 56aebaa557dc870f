// What the online flow hands the shell: at start-up, scene 49 to the scene
// switcher, the main menu's "Online" item its target, the wake-up and the
// language reload the network tables' load, for a lobby join asked at
// launch the wake-up's return into the online menus, and the title its view
// of online play (a game back from an online battle goes on into the online
// menus); at shutdown the boot loader is joined and the tables let go.
#pragma once
#include "shell/shell_hooks.h"

ShellHooks OnlineFlow_ShellHooks();

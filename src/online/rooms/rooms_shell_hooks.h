// What the online rooms hand the shell: at start-up, the command line's
// room maker and the rooms' part of the network frame go to the network
// layer, which sits beneath them; each frame the room's session steps.
#pragma once
#include "shell/shell_hooks.h"

ShellHooks OnlineRooms_ShellHooks();

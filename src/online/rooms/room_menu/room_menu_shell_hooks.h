// What the room menu hands the shell: at start-up, the menu goes to the
// rooms' overlay, which opens it over a room on the held button.
#pragma once
#include "shell/shell_hooks.h"

ShellHooks RoomMenu_ShellHooks();

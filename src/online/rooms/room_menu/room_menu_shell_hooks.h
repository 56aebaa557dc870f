// What the room menu hands the shell: at start-up, the menu goes to the
// rooms' overlay, which opens it over a room on the held button, and to a
// room battle's character select, which steps and draws it over itself and
// names its plates after the room's two players.
#pragma once
#include "shell/shell_hooks.h"

ShellHooks RoomMenu_ShellHooks();

// What the board rows do for the shell: at start-up they hand the player
// cards the online sides' name colours and rank icons, the rank badge with
// the points and the online marks of the cards' rows, and the fighter rows
// the room members' profiles and the playing replay's players.
#pragma once
#include "shell/shell_hooks.h"

ShellHooks OnlineRows_ShellHooks();

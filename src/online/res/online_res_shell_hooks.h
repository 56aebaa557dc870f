// What the online resource record does for the shell: at start-up it hands
// the replay list its load and release of the record and its header
// caption, the customize scene its load and release of the record, the
// record's load steps the online toolkit's entries, and the drawers below
// the online menus the record's sheets; at shutdown it lets go of
// everything the record holds, once no loader runs.
#pragma once
#include "shell/shell_hooks.h"

ShellHooks OnlineRes_ShellHooks();

// The battle frame's network tail runs the room battle's leave notice
// first, then the network-mode banner, then the card items' reset. The
// rooms hand in the notice's step.
void OnlineRes_SetBattleLeaveStep(void (*step)());

// What the player card does for the shell: at start-up it reads the play
// bonus table and fills the local player's result record (the start-up file
// when there is one; the system save's copy replaces it once the save
// loads), marks the save unsaved whenever the profile changes, prepares the
// sides' records at character select and for an online match, hands the
// online battle result its rating change and reward unlocks, loads the
// card's tables and the customize item tables with the wake-up, answers the
// battle's plates and the VS screen with each side's card, and runs the
// customize scene (scene 45).
#pragma once
#include "shell/shell_hooks.h"

ShellHooks Playercard_ShellHooks();

// The start-up fill of the local record: the record set up afresh, the
// play bonus table read, "./winsave/PlayerResult.dat" read when it exists.
void Playercard_StartUpFill();

// What the online resource record does for the shell: it hands the replay
// list its load and release of the record at start-up, and lets go of
// everything the record holds at shutdown, once no loader runs.
#pragma once
#include "shell/shell_hooks.h"

ShellHooks OnlineRes_ShellHooks();

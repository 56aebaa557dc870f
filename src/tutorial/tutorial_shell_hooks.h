// The tutorial's part in the game's life, handed to the shell in one table:
// at start-up the extra string keys are loaded, "GetExStringText" joins the
// battle VM's "sqfunc" table, and the wake-up load is given its tutorial
// entries (the lesson sets emptied, then the count pass that loads, builds
// and counts the tutorial set and every character's set) and the language
// reload its entry that reads the string keys again. Success functions learn
// which fighter the local player has on the field. At shutdown the sets let
// go of their success functions before the scene VM goes.
#pragma once

#include "shell/shell_hooks.h"

ShellHooks Tutorial_ShellHooks();

// What replays and save data do for the shell: they fill the boot's save
// entries (the record files at start-up, the system save load in the
// wake-up scene), the play-time bookkeeping's writes, run the system save
// flow each frame (with auto-save once per scene), and write every attached
// record once more at shutdown.
#pragma once
#include "shell/shell_hooks.h"

ShellHooks Replay_ShellHooks();

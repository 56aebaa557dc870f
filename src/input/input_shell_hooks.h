// Input's part in the game's life, handed to the shell in one table: the
// decide/cancel swap, the pads and pad-input objects started with the device,
// the frame step's polling, pad update, quit and Print Screen entries, and
// the devices released at shutdown.
#pragma once

#include "shell/shell_hooks.h"

ShellHooks Input_ShellHooks();

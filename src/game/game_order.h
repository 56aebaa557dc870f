// The order of the game: which subsystems take part, and in which order they
// act at each phase of start-up, of each frame, of a device reset and of
// shutdown. The shell runs these lists as they stand (shell/shell_hooks.h),
// and "--print-order" prints them.
#pragma once

#include "shell/shell_hooks.h"

const ShellOrder& Game_ShellOrder();

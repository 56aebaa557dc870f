// The play-time statistics the shell's bookkeeping adds to (shell/play_time.h)
// and how they sit in the play-time record: total time, play count, play
// time, versus count and versus time as little-endian words from offset 4.
#pragma once
#include <cstdint>

#include "shell/play_time.h"

extern PlayTimeStatistics g_SavePlayTime;

void SavePlayTime_FromBlock(const uint8_t* block);
void SavePlayTime_ToBlock(uint8_t* block);

// The bookkeeping's save hooks over the play-time record and its group.
PlayTimeSaveHooks SavePlayTime_Hooks();

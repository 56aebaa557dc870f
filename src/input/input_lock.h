// Input-lock levels: a modal dialog takes input away from everything beneath
// it by pushing a level. Pad views filled at a lower level than the highest
// held level read nothing, so code beneath the dialog needs no knowledge of it.
#pragma once
#include <cstdint>

constexpr int32_t kInputLockCapacity = 64;

struct PadInputLockList {
    int32_t levels[kInputLockCapacity] = {};
    int32_t count = 0;
    int32_t current = 0;  // the highest held level, 0 when none
};
extern PadInputLockList g_PadInputLocks;

// Holds a level. Levels of 0 or less are ignored, and a push beyond 64 held
// levels is dropped. Returns 1.
int32_t PadInputLock_Push(int32_t level);
// Gives back the first held entry of the level (the last entry takes its
// place); a level that is not held only recomputes. Returns 1.
int32_t PadInputLock_Remove(int32_t level);
void PadInputLock_Recompute();
// True when a caller at this level may read input.
bool PadInputLock_Allows(int32_t level);
int32_t PadInputLock_Current();
// No level held (process start; tests).
void PadInputLock_Reset();

/*
 * Keeps an unordered list of held levels and caches their maximum, so the check made by readers is
 * a single comparison. Push and remove both end by recomputing that maximum.
 */
#include "input/input_lock.h"

#include <algorithm>

PadInputLockList g_PadInputLocks;

int32_t PadInputLock_Push(int32_t level) {
    if (level <= 0) return 1;
    PadInputLockList& list = g_PadInputLocks;
    if (list.count < kInputLockCapacity) list.levels[list.count++] = level;
    PadInputLock_Recompute();
    return 1;
}

int32_t PadInputLock_Remove(int32_t level) {
    PadInputLockList& list = g_PadInputLocks;
    int32_t* const end = list.levels + list.count;
    // A level pushed twice needs two removals. Removing 5 from {5, 9, 3} leaves {3, 9}.
    int32_t* const found = std::find(list.levels, end, level);
    if (found != end) {
        *found = list.levels[list.count - 1];
        --list.count;
    }
    PadInputLock_Recompute();
    return 1;
}

void PadInputLock_Recompute() {
    const PadInputLockList& list = g_PadInputLocks;
    int32_t highest = 0;
    for (int32_t i = 0; i < list.count; ++i) highest = std::max(highest, list.levels[i]);
    g_PadInputLocks.current = highest;
}

// The holder of the highest level still reads, since equality passes.
bool PadInputLock_Allows(int32_t level) { return level >= g_PadInputLocks.current; }

int32_t PadInputLock_Current() { return g_PadInputLocks.current; }

void PadInputLock_Reset() { g_PadInputLocks = PadInputLockList{}; }

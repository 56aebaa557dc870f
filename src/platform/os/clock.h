// Monotonic time for the whole game. Tests replace the source so that nothing
// they check depends on how fast the machine runs.
#pragma once
#include <cstdint>

using OsClockSource = int64_t (*)();

// Nanoseconds since an arbitrary fixed point; never goes backwards.
int64_t Os_MonotonicNs();
// Milliseconds on the same clock (the game's millisecond timer).
uint32_t Os_MilliTime();
// Installs another source (nullptr restores CLOCK_MONOTONIC).
void Os_SetClockSource(OsClockSource source);

// Sleeps at least ms milliseconds of real time; 0 only yields the core. With an injected clock source
// installed, the sleep hook (if any) is called instead so tests can advance
// their clock rather than wait.
void Os_SleepMs(int ms);
// Sleeps until Os_MonotonicNs() reaches deadlineNs, without drifting by the
// rounding of a relative sleep: the system clock wakes the thread at the
// deadline itself. With an injected clock source it sleeps the whole
// milliseconds left through Os_SleepMs (the hook, when there is one), so it
// never moves a test's clock past the deadline.
void Os_SleepUntilNs(int64_t deadlineNs);
using OsSleepHook = void (*)(int ms);
void Os_SetSleepHook(OsSleepHook hook);

// A clock that only moves when a test (or a sleep) moves it.
#pragma once
#include <cstdint>

#include "platform/os/clock.h"

class FakeClock {
public:
    // Installs itself as the game's clock and sleep; sleeps advance it.
    FakeClock() {
        s_now = 1000000000000;  // a clock that has run for a while
        Os_SetClockSource([] { return s_now; });
        Os_SetSleepHook([](int ms) { s_now += ms > 0 ? int64_t(ms) * 1000000 : 100000; });
    }
    ~FakeClock() {
        Os_SetClockSource(nullptr);
        Os_SetSleepHook(nullptr);
    }
    void AdvanceMs(double ms) { s_now += int64_t(ms * 1e6); }
    int64_t NowNs() const { return s_now; }

private:
    static inline int64_t s_now = 0;
};

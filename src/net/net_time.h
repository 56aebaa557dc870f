// The network layers' clocks: a high-resolution time base in counter ticks,
// a period timer that fires once per period without drifting, and a repeat
// counter. None of them has a lock; their owners call them under their own.
#pragma once
#include <cstdint>

// The counter the time base reads: ticks of a known frequency. The game's
// is the monotonic clock in nanoseconds; tests give one of their own.
using NetCounterSource = int64_t (*)();

// The first call reads the frequency and answers whether it could; later
// calls answer the same.
bool NetTime_Init();
int64_t NetTime_Now();
int64_t NetTime_Frequency();
// later - earlier; 0 when equal; when later is smaller (the counter wrapped)
// the difference with bit 63 flipped.
uint64_t NetTime_Elapsed(uint64_t earlier, uint64_t later);
// Replaces the counter (nullptr: the monotonic clock at 1 GHz) and starts the
// time base again.
void NetTime_SetSource(NetCounterSource source, int64_t frequency);

// Fires once per period. The period is a whole number of ticks; the part of
// a tick that integer division loses each period is carried as a fraction
// and paid back, so 60 firings of a 60 Hz timer take exactly one second. A
// caller that comes late gets one firing, not a burst.
class CNetworkWaitCounter {
public:
    // A period of units / per_second seconds. false when per_second is below 1
    // or there is no time base.
    bool Start(int64_t units, int64_t per_second);
    void StartOneSecond();
    void Restart();
    // Adds the ticks since the last reading.
    void Accumulate();
    bool Tick();

private:
    uint64_t last_ = 0;
    int64_t accumulated_ = 0;
    int64_t period_ = 0;
    float fraction_step_ = 0;
    float fraction_carry_ = 0;
};

// Counts down repeats of a countdown: Next starts the next repeat while any
// are left, Step counts the current one down.
struct NetRepeat {
    int32_t left = 0;
    int32_t reload = 0;
    int32_t countdown = 0;
};

void NetRepeat_Init(NetRepeat& repeat, int32_t repeats, int32_t reload);
bool NetRepeat_Next(NetRepeat& repeat);
bool NetRepeat_Step(NetRepeat& repeat);
void NetRepeat_Clear(NetRepeat& repeat);

// High-resolution timer used for frame pacing, present pacing, play time and
// game timers. It can be stopped, stepped a tenth of a second at a time while
// stopped, and resumed without counting the stopped time.
#pragma once
#include <cstdint>

class CDxTimer {
public:
    enum Command : int {
        Reset = 0,
        Start = 1,
        Stop = 2,
        Step = 3,
        AbsoluteTime = 4,
        AppTime = 5,
        ElapsedTime = 6,
    };

    CDxTimer();
    // Zeroes the timer and starts it, keeping the counter frequency.
    void Init();
    // Runs one command; answers seconds (0 for commands 0-3, -1 for unknown ones).
    float Command(int command);
    // The raw counter value (nanosecond ticks of the monotonic clock).
    int64_t GetCounter() const;
    int64_t Frequency() const { return frequency_; }
    bool IsStopped() const { return stoppedAt_ != 0; }

private:
    int32_t counterAvailable_ = 0;
    int64_t frequency_ = 0;
    int64_t stoppedAt_ = 0;
    int64_t lastQuery_ = 0;
    int64_t base_ = 0;
};

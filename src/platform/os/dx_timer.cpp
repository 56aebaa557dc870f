/*
 * Measures seconds on the monotonic clock by moving base_ forward over the stopped stretches. A
 * nonzero stoppedAt_ both marks the timer as stopped and is the frozen time its queries read.
 * ElapsedTime counts from lastQuery_, which Reset, Start and Stop move as well.
 */
#include "platform/os/dx_timer.h"

#include "platform/os/clock.h"

// The monotonic clock is always there, so the counter mode is the only mode
// this timer needs; its tick is one nanosecond.
CDxTimer::CDxTimer() {
    counterAvailable_ = 1;
    frequency_ = 1000000000;
    Init();
}

void CDxTimer::Init() {
    stoppedAt_ = 0;
    lastQuery_ = 0;
    base_ = 0;
    // With base_ and stoppedAt_ at 0, Start sets base_ to the current counter, so AppTime begins
    // at 0.
    Command(Start);
}

int64_t CDxTimer::GetCounter() const { return Os_MonotonicNs(); }

float CDxTimer::Command(int command) {
    const int64_t now = (stoppedAt_ != 0 && command != Start) ? stoppedAt_ : GetCounter();
    const double freq = double(frequency_);
    switch (command) {
    case Reset:
        base_ = now;
        lastQuery_ = now;
        return 0.0f;
    case Start:
        lastQuery_ = now;
        // Started at 800 after a stop at 500, a base_ of 100 becomes 400, so AppTime goes on from
        // 400 ticks.
        base_ += now - stoppedAt_;
        stoppedAt_ = 0;
        return 0.0f;
    case Stop:
        stoppedAt_ = now;
        lastQuery_ = now;
        return 0.0f;
    case Step:
        stoppedAt_ += frequency_ / 10;
        return 0.0f;
    case AbsoluteTime:
        return float(double(now) / freq);
    case AppTime:
        return float(double(now - base_) / freq);
    case ElapsedTime: {
        const double elapsed = double(now - lastQuery_) / freq;
        lastQuery_ = now;
        return float(elapsed);
    }
    default:
        return -1.0f;
    }
}

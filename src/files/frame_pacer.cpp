/*
 * Holds frames to kFramePeriod and measures the frame rate. Each FramePacer_Wait settles the
 * carried time, waits if needed, sets a new mark and then updates the count for the current
 * second. FramePacer_PushHistory stores the latest rate in a ring that FramePacer_HistoryStats
 * averages and empties. The pacer state has no lock; only the window title is passed on under one.
 */
#include "files/frame_pacer.h"

#include "platform/os/clock.h"
#include "platform/os/dx_timer.h"
#include "platform/os/product.h"

#include <mutex>

namespace {
constexpr int kHistorySize = 10000;
// The pacer sleeps to this much before the frame's end on the monotonic
// clock's own deadline and yields through the rest: a thread woken from a
// sleep may run some tens of microseconds late, and a frame must not end
// later than its time, while a longer yield loop only burns the core other
// processes could use.
constexpr double kSpinWindow = 0.0002;

struct FramePacerState {
    float carry = 0.0f;
    float accumulated = 0.0f;
    int32_t frames = 0;
    int32_t framesPerSecond = 0;
    int32_t refresh = 1;
    uint8_t history[kHistorySize] = {};
    int32_t historyIndex = 0;
    FrameRateStats stats{0, 0};
    int64_t mark = 0;
    bool marked = false;
};

FramePacerState g_pacer;
CDxTimer g_frameTimer;

std::mutex g_titleLock;
std::string g_pendingTitle;
bool g_titlePending = false;

double SecondsSinceMark() {
    // The first call sets the mark itself, so the time measured starts near zero.
    if (!g_pacer.marked) {
        g_pacer.mark = g_frameTimer.GetCounter();
        g_pacer.marked = true;
    }
    return double(g_frameTimer.GetCounter() - g_pacer.mark) / double(g_frameTimer.Frequency());
}
}  // namespace

int FramePacer_Wait(float period) {
    const float T = kFramePeriod;
    double e = SecondsSinceMark();
    // The excess of period over T adds up in carry. With a period of 1.5 T, the first call has d
    // at 0.5 T, waits and returns 1; the second reaches T, returns 0 without waiting and leaves a
    // carry of 0.
    const float d = period - T + g_pacer.carry;
    g_pacer.carry = d;
    int result;
    if (d >= T) {
        g_pacer.carry = d - T;
        result = 0;
    } else {
        result = 1;
        // Counted from the mark, so time already spent in the frame shortens the sleep.
        const int64_t wakeAt = g_pacer.mark + int64_t((T - kSpinWindow) * double(g_frameTimer.Frequency()));
        while (e < T) {
            if (T - e > kSpinWindow)
                Os_SleepUntilNs(wakeAt);
            else
                Os_SleepMs(0);
            e = SecondsSinceMark();
        }
        e = SecondsSinceMark();
    }
    g_pacer.mark = g_frameTimer.GetCounter();

    g_pacer.accumulated += float(e);
    if (g_pacer.accumulated < 1.0f && g_pacer.refresh == 0) {
        g_pacer.frames += 1;
        return result;
    }
    g_pacer.framesPerSecond = g_pacer.frames;
    FramePacer_RequestWindowTitle(kProductTitle);
    // The first call after a reset lands here without a full second behind it, so it keeps the
    // accumulated time. Later, 2.3 accumulated seconds leave 0.3, and this frame is the first of
    // the new count.
    if (g_pacer.refresh != 0) {
        g_pacer.refresh = 0;
        g_pacer.frames += 1;
    } else {
        while (g_pacer.accumulated >= 1.0f) g_pacer.accumulated -= 1.0f;
        g_pacer.frames = 1;
    }
    return result;
}

double FramePacer_SecondsIntoFrame() { return SecondsSinceMark(); }

int32_t FramePacer_FramesPerSecond() { return g_pacer.framesPerSecond; }

void FramePacer_PushHistory() {
    g_pacer.history[g_pacer.historyIndex] = uint8_t(g_pacer.framesPerSecond);
    g_pacer.historyIndex = (g_pacer.historyIndex + 1) % kHistorySize;
}

FrameRateStats FramePacer_HistoryStats() {
    int64_t sum = 0;
    int32_t count = 0;
    int32_t minimum = 0;
    for (uint8_t& entry : g_pacer.history) {
        // Zero marks an unused slot: 60, 58 and zeros give an average of 59 and a minimum of 58.
        if (entry != 0) {
            sum += entry;
            if (count == 0 || entry < minimum) minimum = entry;
            ++count;
        }
        entry = 0;
    }
    g_pacer.stats = {count ? int32_t(sum / count) : 0, minimum};
    return g_pacer.stats;
}

void FramePacer_Reset() {
    g_pacer = FramePacerState{};
    std::lock_guard<std::mutex> lock(g_titleLock);
    g_titlePending = false;
    g_pendingTitle.clear();
}

void FramePacer_RequestWindowTitle(const std::string& title) {
    std::lock_guard<std::mutex> lock(g_titleLock);
    g_pendingTitle = title;
    g_titlePending = true;
}

bool FramePacer_TakeWindowTitle(std::string* title) {
    std::lock_guard<std::mutex> lock(g_titleLock);
    if (!g_titlePending) return false;
    *title = g_pendingTitle;
    g_titlePending = false;
    return true;
}

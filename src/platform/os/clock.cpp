/*
 * Answers the time from the installed source or CLOCK_MONOTONIC, and sends sleeps to the hook or
 * the kernel. Source and hook are separate atomics that the clock and sleep calls load afresh, so
 * either can be swapped while other threads run.
 */
#include "platform/os/clock.h"

#include <atomic>
#include <cerrno>
#include <ctime>
#include <thread>

namespace {
std::atomic<OsClockSource> g_source{nullptr};
std::atomic<OsSleepHook> g_sleepHook{nullptr};

int64_t SystemMonotonicNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return int64_t(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}
}  // namespace

int64_t Os_MonotonicNs() {
    OsClockSource source = g_source.load(std::memory_order_acquire);
    return source ? source() : SystemMonotonicNs();
}

// The cast keeps the low 32 bits, so the value wraps after about 49.7 days of clock time.
uint32_t Os_MilliTime() { return uint32_t(Os_MonotonicNs() / 1000000); }

void Os_SetClockSource(OsClockSource source) { g_source.store(source, std::memory_order_release); }

void Os_SetSleepHook(OsSleepHook hook) { g_sleepHook.store(hook, std::memory_order_release); }

void Os_SleepMs(int ms) {
    if (OsSleepHook hook = g_sleepHook.load(std::memory_order_acquire)) {
        hook(ms);
        return;
    }
    if (ms <= 0) {
        std::this_thread::yield();
        return;
    }
    timespec ts{ms / 1000, long(ms % 1000) * 1000000};
    // An interrupted nanosleep writes the time left into ts, so the next turn sleeps only the
    // rest.
    while (nanosleep(&ts, &ts) != 0) {
    }
}

void Os_SleepUntilNs(int64_t deadlineNs) {
    const int64_t left = deadlineNs - Os_MonotonicNs();
    if (left <= 0) return;
    // The kernel cannot wait on an injected clock. The division rounds down: 2.7 ms left asks for
    // 2.
    if (g_source.load(std::memory_order_acquire) || g_sleepHook.load(std::memory_order_acquire)) {
        Os_SleepMs(int(left / 1000000));
        return;
    }
    const timespec deadline{time_t(deadlineNs / 1000000000), long(deadlineNs % 1000000000)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
    }
}

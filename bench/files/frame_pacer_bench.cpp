// The frame pacer on the real clock: each iteration is one frame of a game
// whose own work takes the given microseconds, then the pacer's wait. The
// counters say what a player and the rest of the machine see:
//   frame_us_mean, frame_us_max  how long a frame lasts from the end of one
//                                wait to the end of the next: 16,667 us for
//                                an even 60 frames a second, and never below;
//   wait_cpu_us                  the processor time the wait itself burns per
//                                frame (a sleeping wait costs next to none).
// The frame rate should stay at 60 (frame_us_mean within some tens of
// microseconds of 16,667) while wait_cpu_us stays a small fraction of the
// 16.7 ms frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <ctime>

#include "files/frame_pacer.h"

namespace {

int64_t NowNs(clockid_t clock) {
    timespec ts{};
    clock_gettime(clock, &ts);
    return int64_t(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

// Keeps the thread busy for the given time, as a frame's update and drawing do.
void Work(int64_t ns) {
    const int64_t end = NowNs(CLOCK_MONOTONIC) + ns;
    while (NowNs(CLOCK_MONOTONIC) < end) {
    }
}

void BM_FramePacerWait(benchmark::State& state) {
    const int64_t workNs = state.range(0) * 1000;
    FramePacer_Reset();
    FramePacer_Wait(kFramePeriod);
    int64_t frameStart = NowNs(CLOCK_MONOTONIC);
    int64_t frameSum = 0;
    int64_t frameMax = 0;
    int64_t waitCpu = 0;
    for (auto _ : state) {
        Work(workNs);
        const int64_t cpuBefore = NowNs(CLOCK_THREAD_CPUTIME_ID);
        FramePacer_Wait(kFramePeriod);
        waitCpu += NowNs(CLOCK_THREAD_CPUTIME_ID) - cpuBefore;
        const int64_t now = NowNs(CLOCK_MONOTONIC);
        frameSum += now - frameStart;
        frameMax = std::max(frameMax, now - frameStart);
        frameStart = now;
    }
    const double frames = double(state.iterations());
    state.counters["frame_us_mean"] = double(frameSum) / frames / 1000.0;
    state.counters["frame_us_max"] = double(frameMax) / 1000.0;
    state.counters["wait_cpu_us"] = double(waitCpu) / frames / 1000.0;
}
// Two seconds of frames each: an idle menu, a battle, a heavy frame.
BENCHMARK(BM_FramePacerWait)->Arg(500)->Arg(4000)->Arg(12000)->Iterations(120)->Unit(benchmark::kMillisecond);

}  // namespace

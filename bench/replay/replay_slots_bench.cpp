// The replay list's costs with a full slot file: building a view over the
// 400 slots (every filter change and deletion; goal under 0.1 ms) and taking
// a slot for a new replay when all 400 are used, which moves every later
// slot down one (goal under 10 ms).
#include <benchmark/benchmark.h>

#include "replay/replay_slots.h"
#include "replay_slot_samples.h"

namespace {

const ReplaySlots& FullSlots() {
    static const ReplaySlots slots = [] {
        ReplaySlots full;
        ReplaySlotSampleOptions options;
        options.used = kReplaySlotCount;
        options.locked = 40;
        options.framesPerRound = 60;
        ReplaySlotSample_Fill(full, options);
        return full;
    }();
    return slots;
}

void BM_ReplayViewBuild(benchmark::State& state) {
    const ReplaySlots& slots = FullSlots();
    const std::vector<int32_t> order = {0, 1};
    std::vector<int32_t> view;
    int32_t filter = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ReplayView_Build(slots, filter, order, view));
        filter = (filter + 1) % ReplayView_FilterCount(order);
    }
}
BENCHMARK(BM_ReplayViewBuild)->Unit(benchmark::kMicrosecond);

void BM_ReplayTakeSlotFull(benchmark::State& state) {
    ReplaySlots slots;
    for (auto _ : state) {
        state.PauseTiming();
        slots = FullSlots();
        state.ResumeTiming();
        benchmark::DoNotOptimize(ReplaySlots_TakeSlot(slots));
    }
}
BENCHMARK(BM_ReplayTakeSlotFull)->Unit(benchmark::kMillisecond);

}  // namespace

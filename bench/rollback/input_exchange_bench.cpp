// The per-frame input exchange of a running peer-to-peer session, without a
// rollback: the poll between frames, the local input in, both inputs out and
// the frame's end (its save and poll). Two sessions play each other over the
// in-memory pipe on virtual time with inputs that never change, so every
// prediction holds; the game's own work is a counter, so what is measured is
// the session's. Goal: at most 0.2 ms a frame.
#include <benchmark/benchmark.h>

#include "fake_clock.h"
#include "memory_pipe.h"
#include "tiny_game.h"

namespace {

constexpr uint64_t kIds[2] = {1, 2};

void BM_InputExchange(benchmark::State& state) {
    FakeClock clock;
    MemoryPipe pipe;
    for (uint64_t id : kIds) pipe.End(id);
    TinyGame games[2];
    for (int32_t side = 0; side < 2; ++side)
        games[side].Start(pipe.End(kIds[side]), side, kIds[1 - side], int32_t(state.range(0)));
    while (games[0].session->IsSynchronizing() || games[1].session->IsSynchronizing()) {
        clock.AdvanceMs(1000.0 / 60);
        for (TinyGame& game : games) game.session->DoPoll(0, 0);
    }
    int64_t frames = 0;
    for (auto _ : state) {
        clock.AdvanceMs(1000.0 / 60);
        for (TinyGame& game : games) frames += game.Frame();
    }
    state.counters["frames"] = double(frames);
    // Seconds per frame of one side.
    state.counters["per_frame"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_InputExchange)->Arg(4)->Arg(16);

}  // namespace

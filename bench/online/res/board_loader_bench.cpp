// The player-card loader's poll on a list screen's frame: 64 cards queued
// since the last frame handed to the loader thread in one poll (each marked
// queued under the queue's lock, then the thread woken), and a poll with
// nothing queued. The cards need no pictures, so the thread is done at once;
// a round waits for it between polls, and it stays up for the next.
// Goal: at most 20 us for the 64 cards.
#include <benchmark/benchmark.h>

#include <array>
#include <thread>

#include "online/res/board_loader.h"

namespace {
void BM_BoardLoaderPoll(benchmark::State& state) {
    auto loader = std::make_unique<NetBoardLoader>();
    auto slots = std::make_unique<std::array<NetBoardSlot, 64>>();
    for (NetBoardSlot& slot : *slots) slot.card.layoutKind = 3;
    loader->Begin();
    for (auto _ : state) {
        state.PauseTiming();
        while (loader->thread.Busy()) std::this_thread::yield();
        for (NetBoardSlot& slot : *slots) {
            slot.state.store(kNetBoardEmpty);
            loader->QueueSlot(&slot);
        }
        state.ResumeTiming();
        benchmark::DoNotOptimize(loader->Poll());
    }
    while (loader->thread.Busy()) std::this_thread::yield();
    loader->Shutdown();
    if (!(*slots)[63].IsReady()) state.SkipWithError("the last card was not prepared");
}
BENCHMARK(BM_BoardLoaderPoll)->Name("board_loader_poll")->Unit(benchmark::kMicrosecond);

void BM_BoardLoaderIdlePoll(benchmark::State& state) {
    auto loader = std::make_unique<NetBoardLoader>();
    loader->Begin();
    for (auto _ : state) benchmark::DoNotOptimize(loader->Poll());
    loader->Shutdown();
}
BENCHMARK(BM_BoardLoaderIdlePoll)->Name("board_loader_poll_idle")->Unit(benchmark::kMicrosecond);
}  // namespace

// What watching a replay costs beside its frames (replay_record_bench):
// - the replay controller's snapshot block of a 3-round match of 99-second
//   rounds, saved and loaded in its third round (goal: under 15 us each);
// - the seek snapshots' memory over a whole 99-second round (two fighters
//   left standing, so the round runs to its time-out), one per 300 frames,
//   reported as counters.
#include <benchmark/benchmark.h>

#include <vector>

#include "replay/replay_controller.h"
#include "replay/replay_seek.h"
#include "replay/replay_state_block.h"
#include "support/battle_harness.h"

namespace {

constexpr int32_t kRoundFrames = 99 * 60;

// Three rounds of four streams, inputs changing every few frames as fighters'
// inputs do, the controller in its third round.
void FillThreeRounds() {
    ReplayCtl_Construct();
    ReplayController& c = g_ReplayCtl;
    for (uint32_t r = 0; r < 3; ++r) {
        c.replay.currentRound = r;
        for (int32_t frame = 0; frame < kRoundFrames; ++frame)
            for (int32_t slot = 0; slot < kReplaySlots; ++slot)
                c.replay.Append(slot, uint8_t(slot < 2 ? (frame / (3 + slot + int32_t(r))) % 10 : 0));
    }
    c.replay.currentRound = 2;
}

void BM_ReplayCtlSaveState(benchmark::State& state) {
    FillThreeRounds();
    std::vector<uint8_t> block(1 << 16);
    size_t length = 0;
    for (auto _ : state) {
        length = ReplayCtl_SaveState(block.data(), block.size());
        benchmark::DoNotOptimize(length);
    }
    state.counters["block_bytes"] = double(length);
}
BENCHMARK(BM_ReplayCtlSaveState);

void BM_ReplayCtlLoadState(benchmark::State& state) {
    FillThreeRounds();
    std::vector<uint8_t> block(1 << 16);
    block.resize(ReplayCtl_SaveState(block.data(), block.size()));
    for (auto _ : state) benchmark::DoNotOptimize(ReplayCtl_LoadState(block.data(), block.size()));
}
BENCHMARK(BM_ReplayCtlLoadState);

void BM_SeekSnapshotsOfARound(benchmark::State& state) {
    BattleHarnessOptions options;
    options.control[0] = options.control[1] = 0;
    size_t bytes = 0, count = 0;
    for (auto _ : state) {
        BattleHarness battle{options};
        if (!battle.Ready()) {
            state.SkipWithError(battle.Error().c_str());
            return;
        }
        ReplayCtl_Construct();
        g_ReplayCtl.mode = kReplayCtlPlay;
        if (!battle.StepIntoFight(0)) {
            state.SkipWithError("the fight did not begin");
            return;
        }
        for (int32_t frame = 0; frame < kRoundFrames; ++frame) {
            ReplaySeek_Step();
            battle.Step();
        }
        count = g_ReplaySeek.snapshots.size();
        bytes = 0;
        for (const ReplaySnapshot& snapshot : g_ReplaySeek.snapshots) bytes += snapshot.bytes.size();
        ReplayCtl_Reset();
    }
    state.counters["snapshots"] = double(count);
    state.counters["snapshot_bytes"] = double(bytes);
    state.counters["bytes_per_snapshot"] = count ? double(bytes) / double(count) : 0.0;
}
BENCHMARK(BM_SeekSnapshotsOfARound)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

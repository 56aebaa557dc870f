// What the battle-state snapshot costs in a real match: the sample fighters'
// CPU-versus-CPU fight, 240 frames into the round's fight. One save plus one
// load of that frame, as the rollback session loads (over the save of the
// battle as it stands) and beside it as other callers load (saving the live
// state first, to put back should the snapshot be refused), and the checksum the session compares; rollbacks of 8
// and 15 frames (a load, then that many steps each followed by the save the
// session takes of every frame; the load over the save of the battle as it
// stands, as the session loads), as the fight stands and with 64 more live
// effects (spirit orbs in flight, a busy screen's worth); and the sync test's
// pace, reported as frames per second (each frame: a save, a step, a load,
// the step again and the saves of both results) and beside the two steps
// alone. The first benchmark prints each block's size.
//
// Each figure has its reference measured in the same iterations, turn about,
// so that a busy machine slows both alike: the save and load (and the
// checksum) beside two plain copies of the snapshot's bytes, a rollback
// beside the same frames updated with no save at all (and beside the 16.7 ms
// of a frame).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "chara/effects/effect_manager.h"
#include "rollback/btl_state.h"
#include "support/battle_harness.h"
#include "support/bench_reference.h"
#include "support/spirit_orbs.h"

namespace {

constexpr int32_t kFightFrames = 240;
// The battle goes back to the snapshot's frame this often, so that every
// measured frame is one of the same stretch of fighting.
constexpr int64_t kStretchFrames = 600;
// One frame at 60 frames a second.
constexpr double kFrameSeconds = 1.0 / 60.0;

struct Fight {
    BattleHarness battle{[] {
        BattleHarnessOptions options;
        options.chara[1] = 1;
        return options;
    }()};
    std::vector<uint8_t> start;
    std::vector<uint8_t> buffer = std::vector<uint8_t>(kBtlStateBufferBytes);
    bool ready = battle.Ready() && battle.StepIntoFight(kFightFrames) && battle.Save(start);
};

void BM_SnapshotSaveAndLoad(benchmark::State& state) {
    Fight fight;
    if (!fight.ready) return state.SkipWithError("the battle did not reach the fight");
    std::vector<BtlStateBlockSize> sizes;
    const size_t total = BtlState_SaveBlocks(true, fight.buffer.data(), fight.buffer.size(), sizes);
    // The benchmark runs this function more than once while it sizes its runs.
    static bool printed = false;
    if (!printed) {
        printed = true;
        std::printf("snapshot of a fight frame: %zu bytes\n", total);
        for (const BtlStateBlockSize& block : sizes)
            std::printf("  %-18.*s %8zu\n", int(block.name.size()), block.name.data(), block.bytes);
    }
    BenchReference reference;
    BenchReference savingLiveState;
    PlainCopies copies(fight.buffer.data(), total);
    for (auto _ : state) {
        reference.Measure([&] {
            const size_t bytes = BtlState_Save(true, fight.buffer.data(), fight.buffer.size());
            benchmark::DoNotOptimize(
                BtlState_LoadOver(true, fight.buffer.data(), bytes, fight.buffer.data(), bytes));
        });
        reference.Reference([&] { copies.Twice(); });
        savingLiveState.Measure([&] {
            const size_t bytes = BtlState_Save(true, fight.buffer.data(), fight.buffer.size());
            benchmark::DoNotOptimize(BtlState_Load(true, fight.buffer.data(), bytes));
        });
        state.SetIterationTime(reference.LastSeconds());
    }
    reference.Report(state, "two_copies");
    state.counters["snapshot_bytes"] = double(total);
    state.counters["saving_live_state_ratio_to_two_copies"] =
        savingLiveState.MedianSeconds() / reference.ReferenceMedianSeconds();
}
BENCHMARK(BM_SnapshotSaveAndLoad)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The checksum two machines compare, of the same snapshot beside the same
// two copies: what a save paid on top when the session hashed every frame
// it saved (each frame a rollback runs again among them), where a match
// compares every sixtieth.
void BM_SnapshotChecksum(benchmark::State& state) {
    Fight fight;
    if (!fight.ready) return state.SkipWithError("the battle did not reach the fight");
    const size_t total = BtlState_Save(true, fight.buffer.data(), fight.buffer.size());
    BenchReference reference;
    PlainCopies copies(fight.buffer.data(), total);
    for (auto _ : state) {
        reference.Measure([&] { benchmark::DoNotOptimize(BtlState_SharedChecksum(fight.buffer.data(), total)); });
        reference.Reference([&] { copies.Twice(); });
        state.SetIterationTime(reference.LastSeconds());
    }
    reference.Report(state, "two_copies");
    state.counters["snapshot_bytes"] = double(total);
}
BENCHMARK(BM_SnapshotChecksum)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Adds `count` spirit orbs in flight and saves the fight again as its start.
bool AddLiveEffects(Fight& fight, int32_t count) { return SpiritOrbs_Throw(count) && fight.battle.Save(fight.start); }

// Arguments: frames rolled back, live effects added to the fight. Beside it
// in the same iterations, as "every_frame_hashed": the same rollback with
// the checksum of each save, as the session took it before it hashed only
// the frames a match compares.
void BM_Rollback(benchmark::State& state) {
    Fight fight;
    if (!fight.ready) return state.SkipWithError("the battle did not reach the fight");
    if (!AddLiveEffects(fight, int32_t(state.range(1)))) return state.SkipWithError("the effects were not created");
    state.counters["live_effects"] = double(g_BtlEffectList.count);
    // The length of the save in the buffer while it is the battle as it
    // stands (0 once a frame ran without a save): a rollback loads over it,
    // as the session loads over the save of its last frame.
    size_t live = 0;
    const auto rollback = [&](bool hashEveryFrame) {
        const size_t loaded = BtlState_LoadOver(true, fight.start.data(), fight.start.size(), fight.buffer.data(), live);
        if (loaded != fight.start.size()) return state.SkipWithError("the rollback's snapshot was refused");
        for (int64_t frame = 0; frame < state.range(0); ++frame) {
            fight.battle.Step();
            live = BtlState_Save(true, fight.buffer.data(), fight.buffer.size());
            benchmark::DoNotOptimize(live);
            if (hashEveryFrame) benchmark::DoNotOptimize(BtlState_SharedChecksum(fight.buffer.data(), live));
        }
    };
    BenchReference reference;
    BenchReference everyFrameHashed;
    for (auto _ : state) {
        reference.Measure([&] { rollback(false); });
        fight.battle.Load(fight.start);
        reference.Reference([&] {
            for (int64_t frame = 0; frame < state.range(0); ++frame) fight.battle.Step();
        });
        live = 0;
        everyFrameHashed.Measure([&] { rollback(true); });
        state.SetIterationTime(reference.LastSeconds());
    }
    reference.Report(state, "updates_only");
    state.counters["share_of_frame"] = reference.MedianSeconds() / kFrameSeconds;
    state.counters["every_frame_hashed_ratio_to_updates_only"] =
        everyFrameHashed.MedianSeconds() / reference.ReferenceMedianSeconds();
}
BENCHMARK(BM_Rollback)
    ->ArgNames({"frames", "effects"})
    ->Args({8, 0})
    ->Args({8, 64})
    ->Args({15, 64})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Beside the same two steps with no save or load, in the same iterations.
void BM_SyncTestFrames(benchmark::State& state) {
    Fight fight;
    if (!fight.ready) return state.SkipWithError("the battle did not reach the fight");
    std::vector<uint8_t> before;
    int64_t frames = 0;
    BenchReference reference;
    for (auto _ : state) {
        if ((frames += 3) % kStretchFrames < 3) fight.battle.Load(fight.start);
        reference.Measure([&] {
            fight.battle.Save(before);
            fight.battle.Step();
            benchmark::DoNotOptimize(BtlState_Save(true, fight.buffer.data(), fight.buffer.size()));
            fight.battle.Load(before);
            fight.battle.Step();
            benchmark::DoNotOptimize(BtlState_Save(true, fight.buffer.data(), fight.buffer.size()));
        });
        reference.Reference([&] {
            fight.battle.Step();
            fight.battle.Step();
        });
        state.SetIterationTime(reference.LastSeconds());
    }
    reference.Report(state, "steps_only");
    state.counters["frames_per_second"] = 1.0 / reference.MedianSeconds();
}
BENCHMARK(BM_SyncTestFrames)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

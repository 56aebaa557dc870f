// What recording and playback cost a battle frame: the sample fighters' CPU
// battle stepped plain, then with the replay controller recording it (each
// fighter's input appended to its stream, the state hash every 60 frames,
// amortised; the hash alone is measured too), then in play mode with the
// seek served and the replay's pass step but without the seek's per-frame
// save, which is measured alone. The goal: a recorded frame and a played
// frame each under 5 % above a plain one. The
// battle goes back to its fight's start every 600 frames, out of the timing.
#include <benchmark/benchmark.h>

#include <vector>

#include "battle/loop/battle_proc_services.h"
#include "chara/input/fighter_input_services.h"
#include "replay/replay_controller.h"
#include "replay/replay_seek.h"
#include "support/battle_harness.h"

namespace {

constexpr int32_t kFramesPerStart = 600;

enum class FrameKind { Plain, Recorded, Played, SeekSave };

void RunFrames(benchmark::State& state, FrameKind kind) {
    BattleHarness battle{BattleHarnessOptions{}};
    if (!battle.Ready() || !battle.StepIntoFight(1)) {
        state.SkipWithError(battle.Error().c_str());
        return;
    }
    std::vector<uint8_t> start;
    battle.Save(start);
    const FighterInputServices input = FighterInput_Services();
    const BtlProcServices proc = BtlProc_Services();
    if (kind != FrameKind::Plain) ReplayCtl_InstallBattleHooks();
    if (kind == FrameKind::Recorded) {
        ReplayRecordSetup();
        ReplayCtl_RoundStart();
    } else if (kind != FrameKind::Plain) {
        // Rounds of no inputs: the CPU fighters fight on.
        ReplayCtl_Reset();
        g_ReplayCtl.mode = kReplayCtlPlay;
    }
    int32_t frames = 0;
    for (auto _ : state) {
        if (++frames == kFramesPerStart) {
            state.PauseTiming();
            battle.Load(start);
            frames = 0;
            state.ResumeTiming();
        }
        if (kind == FrameKind::SeekSave) {
            ReplaySeek_SaveFrame();
            continue;
        }
        if (kind == FrameKind::Played) ReplaySeek_Serve();
        if (kind != FrameKind::Plain) ReplayCtl_PassStep();
        battle.Step();
    }
    ReplayCtl_Reset();
    FighterInput_SetServices(input);
    BtlProc_SetServices(proc);
}

// The hash alone, which a recorded frame pays once in 60.
void BM_StateHash(benchmark::State& state) {
    BattleHarness battle{BattleHarnessOptions{}};
    if (!battle.Ready() || !battle.StepIntoFight(60)) {
        state.SkipWithError(battle.Error().c_str());
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(ReplayCtl_StateHash());
}
BENCHMARK(BM_StateHash);

void BM_PlainFrame(benchmark::State& state) { RunFrames(state, FrameKind::Plain); }
void BM_RecordedFrame(benchmark::State& state) { RunFrames(state, FrameKind::Recorded); }
void BM_PlayedFrame(benchmark::State& state) { RunFrames(state, FrameKind::Played); }
void BM_SeekFrameSave(benchmark::State& state) { RunFrames(state, FrameKind::SeekSave); }
BENCHMARK(BM_PlainFrame);
BENCHMARK(BM_RecordedFrame);
BENCHMARK(BM_PlayedFrame);
BENCHMARK(BM_SeekFrameSave);

}  // namespace

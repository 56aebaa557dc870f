// The battle frame's own cost: one full pass (update, draw, present) of an
// empty battle with every later part's step hook filled (beside the 16.7 ms
// of a frame), and the draw order of 2000 objects (beside a stable sort of
// them); then what a rollback pays per simulated frame in a real battle:
// the update pass plus the whole-state save of the sample fighters' CPU
// battle with 64 live effect objects, and a save with a load. One
// iteration is one frame, except in the rollbacks of that battle: one load,
// then 8 (or 15) steps each followed by the save the session takes of every
// frame. Each figure of that battle has its reference measured in the same
// iterations, turn about: the frame and the rollbacks beside the same
// updates with no save, the save and load beside two plain copies of the
// snapshot's bytes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "battle/camera/draw_order.h"
#include "battle/loop/battle_frame.h"
#include "battle/loop/battle_frame_services.h"
#include "chara/effects/effect_create.h"
#include "chara/effects/effect_manager.h"
#include "chara/objects/battle_object.h"
#include "chara/state/battle_flow_state.h"
#include "chara/timing/stop_time.h"
#include "rollback/btl_state.h"
#include "support/battle_harness.h"
#include "support/bench_reference.h"

namespace {

// Every entry of the later parts filled with a step that does nothing, so
// the frame pays for each call it makes; the battle's own steps run as they
// are on the empty battle.
BtlFrameServices EveryHookFilled() {
    BtlFrameServices s;
    s.refreshPlayerRecords = [] {};
    s.stageUpdate = [] {};
    s.setStageVariant = [](int32_t) {};
    s.tutorialUpdate = [] {};
    s.tutorialDraw = [] {};
    s.effectsAndPostEffects = [] {};
    s.noticeUpdate = [](int32_t) {};
    s.trainingOverlays = [](bool) {};
    s.replayOverlays = [](bool) {};
    s.networkStatusDraw = [] {};
    s.roomInputDisplay = [](bool, bool) {};
    s.networkOverlaysDraw = [] {};
    s.mustReturnToTitle = [] { return false; };
    s.returnToTitle = [] {};
    s.tailDraw = [] {};
    return s;
}

// The frame beside the 16.7 ms a frame has at 60 frames a second.
void BM_EmptyBattleFrame(benchmark::State& state) {
    BtlFlowState_Reset();
    BtlHolds_Reset();
    g_BtlRoundFlow.phase = 2;
    BtlFrame_SetServices(EveryHookFilled());
    const BtlFrameRequest request{1, 1, 1};
    BenchReference frame;
    for (auto _ : state) frame.Measure([&] { benchmark::DoNotOptimize(BtlProc_Frame(request)); });
    BtlFrame_SetServices(BtlFrameServices{});
    state.counters["share_of_frame"] = frame.MedianSeconds() * 60.0;
}
BENCHMARK(BM_EmptyBattleFrame);

// The draw order beside a plain stable sort of the same objects by priority,
// in the same iterations (both put the objects in the same order).
void BM_DrawOrder2000(benchmark::State& state) {
    std::vector<PL_EFFECT> objects(2000);
    std::vector<CHARA_DATA*> list;
    uint32_t seed = 12345;
    for (PL_EFFECT& object : objects) {
        seed = seed * 1103515245u + 12345u;
        object.drawPrio = int16_t(int32_t(seed >> 16) % 2200 - 100);  // some outside 0-1999
        list.push_back(&object);
    }
    std::vector<CHARA_DATA*> sorted;
    BenchReference reference;
    for (auto _ : state) {
        reference.Measure([&] {
            BtlDrawOrder_AssignList(list.data(), int32_t(list.size()));
            benchmark::DoNotOptimize(objects[0].drawOrder);
        });
        reference.Reference([&] {
            sorted.assign(list.rbegin(), list.rend());
            std::stable_sort(sorted.begin(), sorted.end(), [](const CHARA_DATA* a, const CHARA_DATA* b) {
                return std::clamp<int32_t>(a->drawPrio, 0, 1999) < std::clamp<int32_t>(b->drawPrio, 0, 1999);
            });
            benchmark::DoNotOptimize(sorted.data());
        });
        state.SetIterationTime(reference.LastSeconds());
    }
    reference.Report(state, "stable_sort");
}
BENCHMARK(BM_DrawOrder2000)->UseManualTime();

constexpr int32_t kLiveEffects = 64;
constexpr int32_t kOpeningFrames = 60;
// The battle goes back to its first fighting frame this often, so that every
// measured frame is one of the same stretch of fighting.
constexpr int64_t kStretchFrames = 600;

// The sample battle past its opening, with 64 walking effect objects spread
// between the fighters, and its state at that moment.
struct FightingBattle {
    BattleHarness battle{BattleHarnessOptions{}};
    std::vector<uint8_t> start;
    std::vector<uint8_t> buffer = std::vector<uint8_t>(kBtlStateBufferBytes);

    FightingBattle() {
        for (int32_t frame = 0; frame < kOpeningFrames; ++frame) battle.Step();
        for (int32_t i = 0; i < kLiveEffects; ++i) {
            BtlEffectCreateRequest request;
            request.owner = &BattleHarness::Fighter(i % 2);
            request.x = (i / 2) * 8;
            request.y = -(i % 8) * 16;
            request.flags = kEffCreatePixels;
            request.moveName = "Mv_Walk";
            BtlEffect_Create(request);
        }
        battle.Save(start);
    }

    bool Ready() const { return battle.Ready() && !start.empty(); }
};

int32_t LiveEffects() {
    int32_t live = 0;
    for (int32_t i = 0; i < g_BtlEffectList.count; ++i) live += g_BtlEffectList.entries[i] != nullptr;
    return live;
}

void BM_SampleBattleFrameWithSave(benchmark::State& state) {
    FightingBattle fight;
    if (!fight.Ready()) return state.SkipWithError(fight.battle.Error().c_str());
    size_t bytes = 0;
    int64_t frames = 0;
    BenchReference reference;
    // Each iteration measures a frame with its save, then the next frame
    // with none, as the reference.
    for (auto _ : state) {
        if ((frames += 2) % kStretchFrames == 0) fight.battle.Load(fight.start);
        reference.Measure([&] {
            fight.battle.Step();
            bytes = BtlState_Save(true, fight.buffer.data(), fight.buffer.size());
            benchmark::DoNotOptimize(bytes);
        });
        reference.Reference([&] { fight.battle.Step(); });
        state.SetIterationTime(reference.LastSeconds());
    }
    reference.Report(state, "update_only");
    state.counters["snapshot_bytes"] = double(bytes);
    state.counters["live_effects"] = double(LiveEffects());
}
BENCHMARK(BM_SampleBattleFrameWithSave)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_SampleBattleSaveAndLoad(benchmark::State& state) {
    FightingBattle fight;
    if (!fight.Ready()) return state.SkipWithError(fight.battle.Error().c_str());
    const size_t total = BtlState_Save(true, fight.buffer.data(), fight.buffer.size());
    PlainCopies copies(fight.buffer.data(), total);
    BenchReference reference;
    for (auto _ : state) {
        reference.Measure([&] {
            const size_t bytes = BtlState_Save(true, fight.buffer.data(), fight.buffer.size());
            benchmark::DoNotOptimize(BtlState_Load(true, fight.buffer.data(), bytes));
        });
        reference.Reference([&] { copies.Twice(); });
        state.SetIterationTime(reference.LastSeconds());
    }
    reference.Report(state, "two_copies");
    state.counters["snapshot_bytes"] = double(total);
    state.counters["live_effects"] = double(LiveEffects());
}
BENCHMARK(BM_SampleBattleSaveAndLoad)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_SampleBattleRollback(benchmark::State& state) {
    FightingBattle fight;
    if (!fight.Ready()) return state.SkipWithError(fight.battle.Error().c_str());
    const int64_t frames = state.range(0);
    BenchReference reference;
    for (auto _ : state) {
        reference.Measure([&] {
            fight.battle.Load(fight.start);
            for (int64_t frame = 0; frame < frames; ++frame) {
                fight.battle.Step();
                benchmark::DoNotOptimize(BtlState_Save(true, fight.buffer.data(), fight.buffer.size()));
            }
        });
        fight.battle.Load(fight.start);
        reference.Reference([&] {
            for (int64_t frame = 0; frame < frames; ++frame) fight.battle.Step();
        });
        state.SetIterationTime(reference.LastSeconds());
    }
    reference.Report(state, "updates_only");
    state.counters["share_of_frame"] = reference.MedianSeconds() * 60.0;
    state.counters["live_effects"] = double(LiveEffects());
}
BENCHMARK(BM_SampleBattleRollback)->ArgName("frames")->Arg(8)->Arg(15)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

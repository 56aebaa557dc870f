// The drawing of one whole battle frame on the recording backend: the
// sample fighters' CPU battle past its opening with 64 live effect objects,
// the cockpit, and the temple gate by night with its scene, its objects,
// bloom and anti-aliasing, loaded through the VS screen's loader as the
// game loads it. One iteration is the battle's draw pass and the flush of
// the frame's draw list; the counters are the draw calls the frame submits
// (goal: at most 50) and those of them the stage adds.
#include <benchmark/benchmark.h>

#include "battle/hud/cockpit.h"
#include "battle/loop/battle_loop.h"
#include "battle/loop/round_intro.h"
#include "chara/effects/effect_create.h"
#include "flow/vs_load_thread.h"
#include "gfx/draw_list.h"
#include "stage/stage_list.h"
#include "stage/stage_load.h"
#include "stage/stage_objects.h"
#include "support/battle_harness.h"
#include "bench_device.h"

namespace {

constexpr int32_t kAnimatedStage = 3;
constexpr int32_t kLiveEffects = 64;
constexpr int32_t kOpeningFrames = 400;

struct DrawnBattle {
    GpuRecordingBackend gpu;
    // The device first, so that the characters' and the stage's pictures
    // become textures as they load.
    BenchDevice device{&gpu};
    BattleHarness battle{BattleHarnessOptions{}};
    bool ready = false;

    DrawnBattle() {
        gpu.keepEvents = false;
        if (!battle.Ready()) return;
        if (!BtlBg_StageExists(kAnimatedStage)) BtlBg_LoadStageList();
        CVSSLoadThread loader;
        loader.playKind = 2;
        loader.chara[0] = 0;
        loader.chara[1] = 0;
        loader.stage = kAnimatedStage;
        if (!VsLoad_Start(loader)) return;
        while (!VsLoad_Finished(loader)) {
        }
        VsLoad_Finish(loader);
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
        ready = g_BtlStageShown && BtlBg_GetCurrentStage() == kAnimatedStage && BtlBg_GetObjectCount() > 0 &&
                BtlCockpit_Get() != nullptr;
    }
    ~DrawnBattle() { BtlBg_ReleaseStage(); }

    static void Frame() {
        BtlProc_Step(0, 1, 0);
        DrawList_Flush(DrawList_Default());
        DrawList_Reset(DrawList_Default());
    }
};

void BM_BattleFrameDrawRecorded(benchmark::State& state) {
    DrawnBattle drawn;
    if (!drawn.ready) {
        state.SkipWithError("the battle on the animated stage did not set up");
        return;
    }
    DrawnBattle::Frame();
    const int64_t before = drawn.gpu.drawCalls;
    for (auto _ : state) DrawnBattle::Frame();
    const double perFrame = double(drawn.gpu.drawCalls - before) / double(state.iterations());
    state.counters["draws_per_frame"] = perFrame;
    // The same frame with the stage left out: what the stage's passes and
    // composite add.
    g_BtlStageShown = 0;
    const int64_t withoutStage = drawn.gpu.drawCalls;
    DrawnBattle::Frame();
    g_BtlStageShown = 1;
    state.counters["stage_draws"] = perFrame - double(drawn.gpu.drawCalls - withoutStage);
}
BENCHMARK(BM_BattleFrameDrawRecorded)->Unit(benchmark::kMicrosecond);

}  // namespace

// The drawing of one whole battle frame: the sample fighters' CPU battle
// past its opening with 64 live effect objects, the cockpit, and the temple
// gate by night with its scene, its objects, bloom and anti-aliasing,
// loaded through the VS screen's loader as the game loads it. The device is
// set up as the game's start-up sets it (language folders, the cut-image
// texture cache).
//
// On the recording backend one iteration is the battle's draw pass and the
// flush of the frame's draw list; the counters are the draw calls the frame
// submits (goal: at most 20), those of them the stage adds, those of its
// 3D scene pass and those the cockpit (the battle's HUD, the name plates
// with it) adds, with every pass, with the plainest passes and with every
// pass and the first fighter's aura lit (its frame drawn into the aura's
// half-size targets, spread by the glow shader and laid over the screen,
// which the software rasteriser pays for in full). The scene
// pass is also timed on its own: its submission on the recording backend,
// its wall time on OpenGL (Mesa's software rasteriser without a GPU), read
// back one pixel per frame so the time holds the drawing itself, each
// OpenGL figure beside one screen fill measured in the same iterations and
// beside the 16.7 ms of a frame.
#include <benchmark/benchmark.h>

#include <memory>

#include "battle/camera/aura_drawing.h"
#include "battle/hud/cockpit.h"
#include "battle/loop/battle_loop.h"
#include "battle/loop/round_intro.h"
#include "chara/effects/aura.h"
#include "chara/effects/effect_create.h"
#include "files/lang_path.h"
#include "flow/vs_load_thread.h"
#include "gfx/draw_list.h"
#include "gfx/dx_device.h"
#include "gfx/dx_effect.h"
#include "gfx/dx_prim.h"
#include "gfx/dx_texture.h"
#include "gfx/render_target.h"
#include "platform/gpu/gl_backend.h"
#include "stage/stage_list.h"
#include "stage/stage_load.h"
#include "stage/stage_objects.h"
#include "stage/stage_presentation.h"
#include "stage/stage_scene_pass.h"
#include "support/battle_harness.h"
#include "support/bench_reference.h"
#include "bench_device.h"
#include "screen_fills.h"

namespace {

constexpr int32_t kAnimatedStage = 3;
constexpr int32_t kLiveEffects = 64;
constexpr int32_t kOpeningFrames = 400;

// How the frame is drawn: as the stage list has it with the bloom pass
// added, or with every optional pass off (no bloom, no anti-aliasing pass,
// no multisampling), as the plainest display settings draw it; or with every
// pass and the first fighter's aura lit as its super lights it, for as long
// as the frames are drawn.
enum class Passes { kAll, kPlainest, kAllWithAura };

struct DrawnBattle {
    explicit DrawnBattle(GpuBackend* gpu, Passes passes = Passes::kAll) : device(gpu) {
        if (!battle.Ready()) return;
        // The harness points the file search at the staged game alone; the
        // language folders (the stage names) come back as start-up sets them.
        LangPath_StartUp();
        BtlBg_ReloadStageList();
        // The animated stage has no bloom of its own: its list entry turns it
        // on, so that the frame holds every pass a stage can have.
        if (const BgListEntry* entry = BtlBg_GetStageEntry(kAnimatedStage)) {
            auto* edited = const_cast<BgListEntry*>(entry);
            edited->bloomEnable = passes == Passes::kPlainest ? 0 : 1;
            if (passes == Passes::kPlainest) edited->fxaaEnable = edited->msaa = 0;
        }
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
        // The stage's targets as its first draw makes them, with the
        // entry's bloom and anti-aliasing.
        BtlBg_InitRenderTargets();
        if (passes == Passes::kAllWithAura) LightAura();
        const bool all = passes != Passes::kPlainest;
        ready = g_BtlStageShown && BtlBg_GetCurrentStage() == kAnimatedStage && BtlBg_GetObjectCount() > 0 &&
                BtlBg_GetBloomParams().enable == all && BtlBg_GetFxaaParams().enable == all &&
                BtlCockpit_Get() != nullptr && (passes != Passes::kAllWithAura || aura);
    }
    ~DrawnBattle() {
        Aura_ReleaseAll();
        for (DxSurfaceRecord* record : {&sceneColour, &sceneDepth})
            if (record->surface) DxSurface_Release(record);
        BtlBg_ReleaseStage();
    }

    // The battle's draw pass, the flush, and the frame's releases as the
    // game's frame ends them (the effect tags and their values live for one
    // frame: kept, they would fill the frame's value store and later
    // sprites would lose their shaders).
    static void Frame() {
        BtlProc_Step(0, 1, 0);
        DrawList_Flush(DrawList_Default());
        DrawList_Reset(DrawList_Default());
        Dx_FreeFrameTemps();
        DxEffTag_ResetAll();
    }

    // The super's aura of the first fighter, endless and past its first
    // pulse, so that every frame drawn renders it.
    void LightAura() {
        BtlAura* lit = BattleHarness::Fighter(0).auraEffect.get();
        if (!lit) return;
        Aura_Start(*lit, {1, 0, 0, 1.0f, 0, 20, 0xFFFF5020u, 0xFFFFE070u, 0xFF000000u});
        for (int32_t i = 0; i < 6; ++i) Aura_Update(*lit);
        aura = lit;
    }

    // The frame's 3D scene pass alone, into a scene target of the frame's
    // size.
    bool ScenePass() {
        if (!sceneColour.surface) {
            DxSurface_CreateRenderTarget(&sceneColour, 1);
            DxSurface_CreateDepthStencil(&sceneDepth, 1);
        }
        return BtlBg_DrawScene(&sceneColour.surface, &sceneDepth.surface);
    }

    // The device first, so that the characters' and the stage's pictures
    // become textures as they load.
    BenchDevice device;
    BattleHarness battle{BattleHarnessOptions{}};
    DxSurfaceRecord sceneColour{nullptr, kBgTargetWidth, kBgTargetHeight, kDxFmtA8R8G8B8, kDxSurfaceRenderTarget, 0};
    DxSurfaceRecord sceneDepth{nullptr, kBgTargetWidth, kBgTargetHeight, kDxFmtD16, kDxSurfaceDepthStencil, 0};
    BtlAura* aura = nullptr;
    bool ready = false;
};

void BM_BattleFrameDrawRecorded(benchmark::State& state, Passes passes) {
    GpuRecordingBackend gpu;
    gpu.keepEvents = false;
    DrawnBattle drawn(&gpu, passes);
    if (!drawn.ready) {
        state.SkipWithError("the battle on the animated stage did not set up");
        return;
    }
    DrawnBattle::Frame();
    const int64_t before = gpu.drawCalls;
    for (auto _ : state) DrawnBattle::Frame();
    const double perFrame = double(gpu.drawCalls - before) / double(state.iterations());
    state.counters["draws_per_frame"] = perFrame;
    if (drawn.aura && !Aura_Front(0)) state.SkipWithError("the aura was not drawn through its targets");
    // The same frame with the stage left out: what the stage's passes and
    // composite add.
    g_BtlStageShown = 0;
    const int64_t withoutStage = gpu.drawCalls;
    DrawnBattle::Frame();
    g_BtlStageShown = 1;
    state.counters["stage_draws"] = perFrame - double(gpu.drawCalls - withoutStage);
    // And with the cockpit hidden: what the HUD adds.
    CBattleCockpit& cockpit = *BtlCockpit_Get();
    const int32_t shown = cockpit.displayState;
    cockpit.displayState = kCockpitHidden;
    const int64_t withoutHud = gpu.drawCalls;
    DrawnBattle::Frame();
    cockpit.displayState = shown;
    state.counters["hud_draws"] = perFrame - double(gpu.drawCalls - withoutHud);
    const int64_t beforeScene = gpu.drawCalls;
    drawn.ScenePass();
    state.counters["scene_draws"] = double(gpu.drawCalls - beforeScene);
}
BENCHMARK_CAPTURE(BM_BattleFrameDrawRecorded, all_passes, Passes::kAll)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BattleFrameDrawRecorded, plainest, Passes::kPlainest)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BattleFrameDrawRecorded, all_passes_aura, Passes::kAllWithAura)->Unit(benchmark::kMicrosecond);

void BM_BattleScenePassRecorded(benchmark::State& state) {
    GpuRecordingBackend gpu;
    gpu.keepEvents = false;
    DrawnBattle drawn(&gpu);
    if (!drawn.ready || !drawn.ScenePass()) {
        state.SkipWithError("the animated stage's scene did not draw");
        return;
    }
    const int64_t before = gpu.drawCalls;
    for (auto _ : state) drawn.ScenePass();
    state.counters["scene_draws"] = double(gpu.drawCalls - before) / double(state.iterations());
}
BENCHMARK(BM_BattleScenePassRecorded)->Unit(benchmark::kMicrosecond);

// Runs the body with the battle drawn through OpenGL on an off-screen
// window; skips the benchmark without an OpenGL 3.3 context.
template <typename Body>
void OnOpenGl(benchmark::State& state, Body body, Passes passes = Passes::kAll) {
    BenchGlContext context;
    if (!context.Open()) {
        state.SkipWithError("no OpenGL 3.3 context");
        return;
    }
    std::unique_ptr<GpuBackend> gl = GpuGl_CreateBackend();
    DrawnBattle drawn(gl.get(), passes);
    if (drawn.ready)
        body(drawn);
    else
        state.SkipWithError("the battle on the animated stage did not set up");
}

// The whole frame through OpenGL, as the stage list draws it (with the
// bloom pass added) or with the plainest passes.
void BM_BattleFrameDrawOpenGl(benchmark::State& state, Passes passes) {
    OnOpenGl(
        state,
        [&](DrawnBattle&) {
            // The first frame builds the programs.
            DrawnBattle::Frame();
            uint32_t pixel = 0;
            ScreenFills().Time(state, [&] {
                DrawnBattle::Frame();
                DxDevice_ReadPixels(nullptr, 640, 360, 1, 1, &pixel);
            });
            benchmark::DoNotOptimize(pixel);
        },
        passes);
}
// A fixed count: each run sets the whole battle up again on a new context.
BENCHMARK_CAPTURE(BM_BattleFrameDrawOpenGl, all_passes, Passes::kAll)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(10);
BENCHMARK_CAPTURE(BM_BattleFrameDrawOpenGl, plainest, Passes::kPlainest)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(20);
BENCHMARK_CAPTURE(BM_BattleFrameDrawOpenGl, all_passes_aura, Passes::kAllWithAura)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(10);

void BM_BattleScenePassOpenGl(benchmark::State& state) {
    OnOpenGl(state, [&](DrawnBattle& drawn) {
        drawn.ScenePass();
        uint32_t pixel = 0;
        ScreenFills().Time(state, [&] {
            drawn.ScenePass();
            DxDevice_ReadPixels(drawn.sceneColour.surface, 640, 360, 1, 1, &pixel);
        });
        benchmark::DoNotOptimize(pixel);
    });
}
BENCHMARK(BM_BattleScenePassOpenGl)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

}  // namespace

// The stage's drawing of one battle frame: the sample game's stage 1 (its 3D
// scene into the multisampled target, the resolve, bloom, the anti-aliasing
// copy and the composite) through the battle camera at rest. On the
// recording backend it counts the draw calls the frame submits and times
// the submission; on OpenGL (Mesa's software rasteriser without a GPU) the
// wall time of the whole pass, read back one pixel per frame so the time
// holds the drawing itself.
#include <benchmark/benchmark.h>

#include <memory>

#include "battle/camera/battle_camera.h"
#include "battle/camera/stage_install.h"
#include "gfx/draw_list.h"
#include "gfx/dx_device.h"
#include "platform/gpu/gl_backend.h"
#include "platform/gpu/recording_backend.h"
#include "platform/os/folders.h"
#include "sprite/chara_tech.h"
#include "stage/fbx_shader_record.h"
#include "stage/stage_list.h"
#include "stage/stage_load.h"
#include "stage/stage_presentation.h"
#include "bench_device.h"

namespace {

constexpr int32_t kStage = 1;
constexpr int32_t kStageLayer = 250;

// The device on a backend with the staged game's effects, stage 1 loaded and
// its presentation prepared.
struct StageBench {
    explicit StageBench(GpuBackend* backend) : device(backend) {
        DrawList_Init(&list, 300, 64);
        BtlStage_InstallServices();
        BtlCamera_Construct();
        loaded = BtlBg_LoadStageList() == 1 && BtlBg_LoadStage(kStage);
        BtlStage_ApplyCameraParams();
        BtlCamera_ComputeMatrices();
        BtlBg_ReleaseAll();
        BtlBg_InitRenderTargets();
    }
    ~StageBench() {
        BtlBg_ReleaseStage();
        BtlBg_FreeStageList();
        list.Release();
    }
    void Frame() {
        DxDevice_SetRenderTarget(0, nullptr);
        BtlBg_Draw(&list, kStageLayer);
        DrawList_Flush(&list);
        DrawList_Reset(&list);
    }

    BenchDevice device;
    DxDrawList list;
    bool loaded = false;
};

void BM_StageFrameRecorded(benchmark::State& state) {
    GpuRecordingBackend gpu;
    gpu.keepEvents = false;
    StageBench bench(&gpu);
    if (!bench.loaded || !BtlBg_IsReady()) {
        state.SkipWithError("stage 1 did not load from the staged game");
        return;
    }
    const int64_t before = gpu.drawCalls;
    for (auto _ : state) bench.Frame();
    state.counters["draws_per_frame"] = double(gpu.drawCalls - before) / double(state.iterations());
}
BENCHMARK(BM_StageFrameRecorded)->Unit(benchmark::kMicrosecond);

void BM_StageFrameOpenGl(benchmark::State& state) {
    BenchGlContext context;
    if (!context.Open()) {
        state.SkipWithError("no OpenGL 3.3 context");
        return;
    }
    std::unique_ptr<GpuBackend> gl = GpuGl_CreateBackend();
    StageBench bench(gl.get());
    uint32_t pixel = 0;
    for (auto _ : state) {
        bench.Frame();
        DxDevice_ReadPixels(nullptr, 640, 360, 1, 1, &pixel);
    }
    benchmark::DoNotOptimize(pixel);
}
BENCHMARK(BM_StageFrameOpenGl)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

// The start-up's load on the sample game, on a hidden offscreen OpenGL window
// (Mesa's software rasteriser when there is no GPU): the global resources
// (fonts, effects, techniques, sound, lists), then the wake-up load and its
// finish, which is everything before the first frame of the title-bound
// flow. Goal: at most 1 s. Each iteration releases it all again.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "boot/global_resources.h"
#include "gfx/dx_device.h"
#include "gfx/dx_effect.h"
#include "platform/gpu/gl_backend.h"
#include "platform/gpu/window.h"
#include "platform/os/folders.h"
#include "shell/pack_opener.h"
#include "shell/scene_state.h"

namespace {
void BM_GlobalAndWakeUpLoad(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (!GpuVideo_Init(true) || !GpuWindow_Create("bench", 1280, 720) || !GpuWindow_MakeCurrent()) {
        state.SkipWithError("no OpenGL 3.3 context");
        return;
    }
    Os_SetGameFolder(TALVORIN_GAME_DIR);
    std::string problem;
    if (!Shell_OpenPackIndex(&problem)) {
        state.SkipWithError(problem.c_str());
        return;
    }
    {
        std::unique_ptr<GpuBackend> gl = GpuGl_CreateBackend();
        Gpu_SetBackend(gl.get());
        DxDevice_Init();
        DxDeviceRequest request;
        request.width = 1280;
        request.height = 720;
        request.depthBuffer = 1;
        DxDevice_Create(request);
        for (auto _ : state) {
            SceneState_Reset();
            GlobalResources_Load();
            WakeupData_Load();
            WakeupData_Finish();
            state.PauseTiming();
            GlobalResources_Release();
            state.ResumeTiming();
        }
        DxDevice_Terminate();
        DxLostRes_DeleteAll();
        gl->CollectGarbage();
        Gpu_SetBackend(nullptr);
    }
    GpuWindow_ReleaseCurrent();
    GpuWindow_Destroy();
    GpuVideo_Shutdown();
}
BENCHMARK(BM_GlobalAndWakeUpLoad)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
}  // namespace

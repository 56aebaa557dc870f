// One set-up of the fighters page's list: 32 record rows (picture, value,
// count, rate and small count, texts in the small style) painted into the
// list's 1024 x 2048 render texture on the headless OpenGL stack (Mesa's
// software rasteriser in a run without a GPU), read back so the driver's
// work is inside the time. The painting happens within one frame's update,
// so it is held against one frame: 16.7 ms.
//
// A one-off measurement on the CI machine, a binary of its own so that no
// default benchmark run starts a window: run it by name.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "gfx/draw_list.h"
#include "gfx/dx_device.h"
#include "gfx/dx_texture.h"
#include "online/res/resource_record.h"
#include "online/screens/profile/chara_list_panel.h"
#include "platform/gpu/gl_backend.h"
#include "platform/gpu/window.h"
#include "platform/os/folders.h"
#include "shell/scene_state.h"
#include "support/online_pictures.h"
#include "support/staged_screens.h"

namespace {

constexpr int32_t kRows = 32;
constexpr int32_t kListX = 270, kListY = 300, kLayer = 30;

NetStatListEx RecordRows() {
    NetStatListEx rows;
    rows.Clear();
    for (int32_t i = 0; i < kRows; ++i) {
        NetStatValuesEx values;
        values.value1 = 1200 - 30 * i;
        values.value2 = uint32_t(400 - 11 * i);
        values.value3 = i % 7;
        values.value4 = uint32_t(40 + i);
        NetStatName name;
        name.word1 = int32_t(values.value2);
        name.word2 = int32_t(values.value2 / 2 + uint32_t(i));
        rows.Append(i % 2, i, values, NetMemberSlotParam{}, name);
    }
    rows.sorted = 1;
    return rows;
}

void BM_PaintFightersList_OpenGL(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (!GpuVideo_Init(true) || !GpuWindow_Create("list bench", 1280, 720) || !GpuWindow_MakeCurrent()) {
        state.SkipWithError("no headless OpenGL");
        return;
    }
    {
        std::unique_ptr<GpuBackend> gpu = GpuGl_CreateBackend();
        Gpu_SetBackend(gpu.get());
        DxDevice_Init();
        DxDeviceRequest request;
        request.width = 1280;
        request.height = 720;
        DxDevice_Create(request);
        Os_SetGameFolder(TALVORIN_STAGED_GAME);
        StagedScreens_Start();
        g_SceneState.scene = kSceneOnlineMenu;
        OnlinePictures_StageFighters();
        g_NetMenuRes.loadSteps = {kNetStepNetworkIcon, kNetStepIconSheet0, kNetStepIconSheet0 + 1,
                                  kNetStepIconSheet0 + 2, kNetStepIconSheet0 + 3, kNetStepSystemFont,
                                  kNetStepMenuPattern, kNetStepCsvTables};
        g_NetMenuRes.LoadNow(true, true);
        g_NetMenuRes.PollLoaded();
        NetCharaImage_SetComposer(OnlinePictures_PresetComposer);
        const NetStatListEx rows = RecordRows();
        {
            NetPlayerList32 list;
            uint32_t pixel = 0;
            for (auto _ : state) {
                list.SetUpRecordList(&rows);
                list.Draw(kListX, kListY, kLayer);
                DxDevice_ReadPixels(DxTex_GetSurface(list.Sheet().Texture()), 0, 0, 1, 1, &pixel);
                benchmark::DoNotOptimize(pixel);
                DrawList_Reset(nullptr);
            }
            state.counters["rows"] = double(list.Count());
            list.Clear();
        }
        NetCharaImage_SetComposer(nullptr);
        g_NetMenuRes.Release(kNetReleaseAll);
        g_SceneState.scene = 0;
        StagedScreens_Stop();
        DxDevice_Terminate();
        DxLostRes_DeleteAll();
        Gpu_SetBackend(nullptr);
        gpu->CollectGarbage();
    }
    GpuWindow_ReleaseCurrent();
    GpuWindow_Destroy();
    GpuVideo_Shutdown();
}
BENCHMARK(BM_PaintFightersList_OpenGL)->Unit(benchmark::kMillisecond);

}  // namespace

// One set-up of the fighters page's list: 32 record rows (picture, value,
// count, rate and small count, texts in the small style) painted into the
// list's 1024 x 2048 render texture on the headless OpenGL stack (Mesa's
// software rasteriser in a run without a GPU) and its window copied to the
// screen, one pixel read back so the driver's work is inside the time. The
// painting happens within one frame's update, so it is held against one
// frame: 16.7 ms.
//
// A one-off measurement on the CI machine, a binary of its own so that no
// default benchmark run starts a window: run it by name.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "chara/colours/color_edit_info.h"
#include "files/file_text.h"
#include "gfx/draw_list.h"
#include "gfx/dx_device.h"
#include "online/res/dot_face.h"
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
constexpr int32_t kScreenW = 1280, kScreenH = 720;
constexpr int32_t kListX = 270, kListY = 300, kLayer = 30;

// The window, the device and the online menus' fonts, sheets and tables over
// the staged sample game, made on the first run and kept for the process:
// the benchmark library calls a benchmark several times, and the fonts load
// once per process.
bool ScreenReady() {
    static const bool ready = [] {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        if (!GpuVideo_Init(true) || !GpuWindow_Create("list bench", kScreenW, kScreenH) || !GpuWindow_MakeCurrent())
            return false;
        static std::unique_ptr<GpuBackend> gpu = GpuGl_CreateBackend();
        Gpu_SetBackend(gpu.get());
        DxDevice_Init();
        DxDeviceRequest request;
        request.width = kScreenW;
        request.height = kScreenH;
        request.depthBuffer = 1;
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
        NetDotFace_LoadAll(g_NetMenuRes);
        // The fighters' pictures take their colours from the colour-edit info.
        static FileText colourInfo;
        if (NetColorEditInfo_LoadFile(colourInfo)) NetColorEditInfo_Parse(colourInfo);
        NetCharaImage_SetComposer(OnlinePictures_PresetComposer);
        return true;
    }();
    return ready;
}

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
    if (!ScreenReady()) {
        state.SkipWithError("no headless OpenGL");
        return;
    }
    const NetStatListEx rows = RecordRows();
    NetPlayerList32 list;
    uint32_t pixel = 0;
    for (auto _ : state) {
        DxDevice_SetRenderTarget(0, nullptr);
        DxDevice_Clear(kDxClearTarget, 0xFF000000u);
        list.SetUpRecordList(&rows);
        list.Draw(kListX, kListY, kLayer);
        DrawList_Flush(nullptr);
        DrawList_Reset(nullptr);
        DxDevice_ReadPixels(nullptr, kListX, kListY, 1, 1, &pixel);
        benchmark::DoNotOptimize(pixel);
    }
    state.counters["rows"] = double(list.Count());
    // The window's lit pixels on the screen, so a run that painted nothing
    // shows.
    std::vector<uint32_t> window(size_t(NetPlayerList32::kWidth) * NetPlayerList32::kRecordHeight);
    DxDevice_ReadPixels(nullptr, kListX, kListY, NetPlayerList32::kWidth, NetPlayerList32::kRecordHeight,
                        window.data());
    state.counters["lit"] =
        double(std::count_if(window.begin(), window.end(), [](uint32_t p) { return (p & 0xFFFFFFu) != 0; }));
    list.Clear();
}
BENCHMARK(BM_PaintFightersList_OpenGL)->Unit(benchmark::kMillisecond);

}  // namespace

// The room's floor reflection drawn by Mesa's software rasteriser (OpenGL
// 3.3 on an off-screen window, no GPU): three avatars of 160 x 320 drawn
// into the 1280 x 720 capture, the capture cleared and painted, then drawn
// back flipped, half height and translucent onto the back buffer, one
// pixel read back so the time holds the drawing itself. The goal is a frame
// of the reflection within 4 ms. Each figure stands beside one screen fill
// in the same iterations; beside the whole frame of it, its parts on their
// own: the capture's clear, its painting (the clear and the avatars) and the
// drawing back. Its own program, kept out of the room benchmarks' run:
// without a graphics card it takes the whole machine's rasteriser threads
// and several seconds.
#include <benchmark/benchmark.h>

#include <memory>

#include "gfx/draw_list.h"
#include "gfx/dx_device.h"
#include "online/res/room_member/floor_reflection.h"
#include "platform/gpu/gl_backend.h"
#include "stage/bench_device.h"
#include "stage/screen_fills.h"

namespace {

// Where the three avatars stand (their feet's screen row) and how big.
constexpr int32_t kAvatarFeet[3] = {540, 480, 420};
constexpr int32_t kAvatarX[3] = {200, 560, 920};
constexpr int32_t kAvatarWidth = 160, kAvatarHeight = 320;

// What one iteration draws: the whole reflection, or one part of it.
enum class Part { kWhole, kClear, kPaint, kDrawBack };

void CaptureAvatars() {
    DxDrawList* capture = NetFloorReflection_Capture();
    for (int32_t avatar = 0; avatar < 3; ++avatar) {
        const int32_t y = NetFloorReflection_CaptureY(kAvatarFeet[avatar]) - kAvatarHeight;
        const uint32_t colour = 0xFF204060u + uint32_t(avatar) * 0x00302010u;
        DrawList_AddColorRect(capture, kAvatarX[avatar], y, kAvatarWidth, kAvatarHeight, colour, colour, colour,
                              colour, NetFloorReflection::kLayer, 1);
    }
}

void DrawBack() {
    NetFloorReflection_Draw();
    DrawList_Flush(nullptr);
    DrawList_Reset(nullptr);
}

void BM_RoomReflectionOpenGl(benchmark::State& state, Part part) {
    BenchGlContext context;
    if (!context.Open()) {
        state.SkipWithError("no OpenGL 3.3 context");
        return;
    }
    std::unique_ptr<GpuBackend> gl = GpuGl_CreateBackend();
    Gpu_SetBackend(gl.get());
    DxDevice_Init();
    DxDeviceRequest request;
    request.width = 1280;
    request.height = 720;
    DxDevice_Create(request);
    DrawList_InitDefault();
    NetFloorReflection_Create();
    GpuSurface* const captured = DxTex_GetSurface(g_NetFloorReflection.texture);
    if (!captured) state.SkipWithError("the capture could not be made");

    uint32_t pixel = 0;
    // The fills' picture is let go of before the device.
    {
        // The capture painted once, as the frame before left it.
        CaptureAvatars();
        NetFloorReflection_Render();
        ScreenFills fills;
        const bool painted = part != Part::kDrawBack;
        const bool drawnBack = part == Part::kWhole || part == Part::kDrawBack;
        fills.Time(state, [&] {
            if (part == Part::kWhole || part == Part::kPaint) CaptureAvatars();
            if (painted) NetFloorReflection_Render();
            if (drawnBack) DrawBack();
            // The back buffer where it was drawn on, the capture otherwise.
            DxDevice_ReadPixels(drawnBack ? nullptr : captured, 640, drawnBack ? 560 : 360, 1, 1, &pixel);
        });
    }
    benchmark::DoNotOptimize(pixel);
    NetFloorReflection_Release();
    DrawList_FreeDefault();
    DxDevice_Terminate();
    DxLostRes_DeleteAll();
    Gpu_SetBackend(nullptr);
}
BENCHMARK_CAPTURE(BM_RoomReflectionOpenGl, whole, Part::kWhole)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK_CAPTURE(BM_RoomReflectionOpenGl, capture_clear, Part::kClear)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK_CAPTURE(BM_RoomReflectionOpenGl, capture_painted, Part::kPaint)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK_CAPTURE(BM_RoomReflectionOpenGl, drawn_back, Part::kDrawBack)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace

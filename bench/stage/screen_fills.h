// The reference of the OpenGL drawing figures: one picture of the screen's
// size drawn over the whole 1280x720 back buffer with alpha blending, then
// read back, in the same iterations. A figure's ratio to it is the number of
// such screen fills its time would buy, which holds on a busy machine where
// its milliseconds do not; share_of_frame sets the time beside the 16.7 ms
// of a frame at 60 frames a second.
#pragma once
#include <benchmark/benchmark.h>

#include <cstdint>

#include "gfx/draw_list.h"
#include "gfx/dx_device.h"
#include "gfx/dx_texture.h"
#include "support/bench_reference.h"

class ScreenFills {
public:
    ScreenFills() : picture_(DxTex_CreateManaged(1280, 720, kDxFmtA8R8G8B8)) {}
    ~ScreenFills() { DxTex_Release(picture_); }
    ScreenFills(const ScreenFills&) = delete;
    ScreenFills& operator=(const ScreenFills&) = delete;

    // Each iteration times `draw` (which reads its target back itself), then
    // one screen fill.
    template <typename Draw>
    void Time(benchmark::State& state, Draw draw) {
        BenchReference reference;
        for (auto _ : state) {
            reference.Measure(draw);
            reference.Reference([&] { Fill(); });
            state.SetIterationTime(reference.LastSeconds());
        }
        reference.Report(state, "screen_fill");
        state.counters["share_of_frame"] = reference.MedianSeconds() * 60.0;
    }

private:
    void Fill() {
        DxDevice_SetRenderTarget(0, DxDevice_GetBackBuffer());
        DrawList_AddTexRect(DrawList_Default(), picture_, 0, 0, 1280, 720, 0, 0, 1280, 720, 0xFFFFFFFFu, 0, 0, 0);
        DrawList_Flush(DrawList_Default());
        DrawList_Reset(DrawList_Default());
        DxDevice_ReadPixels(nullptr, 640, 360, 1, 1, &pixel_);
        benchmark::DoNotOptimize(pixel_);
    }

    DxTexHandle picture_;
    uint32_t pixel_ = 0;
};

// Rebuilding a whole message texture: four lines of about 30 glyphs with a
// ruby, an emphasis run and a colour tag each, rendered into a 1280 x 512
// sheet glyph by glyph (one flush per glyph), then queued whole. Once on the
// recording backend (the layer's own cost) and once on the headless OpenGL
// stack (with the driver's cost per flush).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench_font.h"
#include "gfx/bm_font.h"
#include "gfx/bm_font_file.h"
#include "gfx/draw_list.h"
#include "gfx/dx_device.h"
#include "gfx/simple_message_texture.h"
#include "platform/gpu/gl_backend.h"
#include "platform/gpu/recording_backend.h"
#include "platform/gpu/window.h"

namespace {
constexpr const char* kLines[] = {
    "The \\@RUBY_S@<0,0>way of the fist\\@RUBY_E@<>Kenpo\\@RUBY_D@<0> is walked one step at a time.",
    "Today's \\@TXE_S@<1,\"*\">training\\@TXE_E@<> is special, so listen well.",
    "\\@COLOR@<255,96,96,255>Red words\\@COLOR@<255,255,255,255> tell you what matters most here.",
    "Grip your \\@RUBY_S@<4,-2>fist\\@RUBY_E@<>Ken\\@RUBY_D@<1,2> and face the next bout now.",
};

class BenchMessage : public CSimpleMessageTexture {
protected:
    void DrawTexts(CD3DXFontManageEx& manager, void*) override {
        for (int32_t i = 0; i < 4; ++i) {
            std::string line = kLines[i];
            DrawLine(manager, i, line.data());
        }
    }
};

// An ASCII font held in memory in slot 0 (no page texture: the quads are
// drawn untextured, which costs the same walk).
std::unique_ptr<CBMFont> BenchFont() {
    const BMFontFileData data = BenchFontData();
    auto font = std::make_unique<CBMFont>();
    font->kind = 1;
    const std::vector<uint8_t> bytes = BMFontFile_Write(data);
    font->loaded = font->Parse(bytes.data(), uint32_t(bytes.size()));
    return font;
}

void RebuildLoop(benchmark::State& state) {
    DxDevice_Init();
    DxDevice_Create(DxDeviceRequest{});
    DrawList_InitDefault();
    GlyphList_Build();
    std::unique_ptr<CBMFont> font = BenchFont();
    BMFontSlots[0] = font.get();
    {
        BenchMessage message;
        message.CreateDefault();
        message.SetLayoutAndColour(0, 0, 8, 16, 48, 0xFFFFFFFFu, 0xFF000000u);
        message.SetMainFont("TitleGothic", 0, 24, true);
        message.SetRubyFont("TitleGothic", 12);
        message.SetEmphasisFont("TitleGothic", 2, 12);
        for (auto _ : state) {
            DrawList_Reset(nullptr);
            message.AddText(message.fonts, nullptr);
            benchmark::DoNotOptimize(message.RenderLines(-1));
        }
        state.counters["lines"] = double(message.texture.widths.size());
    }
    BMFontSlots[0] = nullptr;
    GlyphList_Free();
    DrawList_FreeDefault();
    DxDevice_Terminate();
}

void BM_RebuildMessageTexture_Recording(benchmark::State& state) {
    GpuRecordingBackend gpu;
    gpu.keepEvents = false;
    Gpu_SetBackend(&gpu);
    RebuildLoop(state);
    // One draw per glyph, mark, ruby glyph and line quad.
    state.counters["draws"] = double(gpu.drawCalls) / double(std::max<int64_t>(state.iterations(), 1));
    Gpu_SetBackend(nullptr);
}
BENCHMARK(BM_RebuildMessageTexture_Recording)->Unit(benchmark::kMillisecond);

void BM_RebuildMessageTexture_OpenGL(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (!GpuVideo_Init(true) || !GpuWindow_Create("message bench", 1280, 720) || !GpuWindow_MakeCurrent()) {
        state.SkipWithError("no headless OpenGL");
        return;
    }
    {
        std::unique_ptr<GpuBackend> gpu = GpuGl_CreateBackend();
        Gpu_SetBackend(gpu.get());
        RebuildLoop(state);
        Gpu_SetBackend(nullptr);
        gpu->CollectGarbage();
    }
    GpuWindow_ReleaseCurrent();
    GpuWindow_Destroy();
    GpuVideo_Shutdown();
}
BENCHMARK(BM_RebuildMessageTexture_OpenGL)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();

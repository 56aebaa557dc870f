// Bitmap-font text per frame: 200 strings of 30 glyphs drawn and measured
// into the default draw list on the recording backend (the CPU side only).
#include <benchmark/benchmark.h>

#include <string>

#include "bench_font.h"
#include "files/dx_file.h"
#include "gfx/bm_font.h"
#include "gfx/bm_font_file.h"
#include "gfx/draw_list.h"
#include "gfx/dx_device.h"
#include "platform/gpu/recording_backend.h"
#include "platform/os/folders.h"
#include "support/temp_folder.h"

namespace {
constexpr int kStrings = 200;
constexpr int kGlyphs = 30;

// A font of the printable ASCII range on one page, written as a file and
// loaded the way the game loads its fonts.
void WriteBenchFont(const TempFolder& folder) {
    folder.Write("bench.fnt", BMFontFile_Write(BenchFontData()));
}

void BM_DrawAndMeasure200Strings(benchmark::State& state) {
    const TempFolder folder("talvorin-font-bench");
    WriteBenchFont(folder);
    Os_SetGameFolder(folder.Path().string());
    GpuRecordingBackend gpu;
    gpu.keepEvents = false;
    Gpu_SetBackend(&gpu);
    DxDevice_Init();
    DxDevice_Create(DxDeviceRequest{});
    DrawList_InitDefault();
    CBMFont font;
    font.kind = 1;
    font.Load("bench.fnt");

    std::string lines[kStrings];
    for (int i = 0; i < kStrings; ++i)
        for (int g = 0; g < kGlyphs; ++g) lines[i] += char('!' + (i * 7 + g * 3) % 90);
    for (auto _ : state) {
        DrawList_Reset(nullptr);
        uint32_t total = 0;
        for (int i = 0; i < kStrings; ++i) {
            total += font.GetStringWidth(lines[i].c_str());
            total += font.DrawString(nullptr, 8, (i % 36) * 20, lines[i].c_str(), 0xFFFFFFFFu, 1 + i % 8);
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * kStrings * kGlyphs);
    font.Release();
    DrawList_FreeDefault();
    DxDevice_Terminate();
    Gpu_SetBackend(nullptr);
}
BENCHMARK(BM_DrawAndMeasure200Strings)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();

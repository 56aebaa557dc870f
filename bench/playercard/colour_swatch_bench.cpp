// The custom colour editor's swatch table for one fighter: 65 palette
// numbers, each sampled for its eight colour parts (2600 samples), built in
// the frame a fighter is chosen; the goal is under 8 ms, so the frame keeps
// its 16.7 ms.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "playercard/customize/colour_swatches.h"

namespace {
constexpr int32_t kColours = 47;
constexpr int32_t kEntriesPerPart = 24;

ColourBarColours BarColours(int32_t, int32_t palette) { return {0x203040 + palette, 0x506070, 0x8090A0}; }

void BM_ColourSwatchTable(benchmark::State& state) {
    CCharaPalette palette;
    for (int32_t colour = 0; colour < kColours; ++colour) {
        BmpCutPalette colours{};
        for (size_t i = 0; i < colours.size(); ++i) colours[i] = uint8_t(i * 7 + size_t(colour));
        palette.CopyToSlot(colour, 0, colours);
    }
    SwatchPartEntries parts;
    for (int32_t part = 1; part < kColourParts; ++part)
        for (int32_t e = 0; e < kEntriesPerPart; ++e) parts[size_t(part)].push_back(uint8_t(part * 30 + e));
    ColorSwatchTable table;
    for (auto _ : state) {
        ColorSwatch_Build(palette, parts, 0, BarColours, table);
        benchmark::DoNotOptimize(table);
    }
}
BENCHMARK(BM_ColourSwatchTable)->Unit(benchmark::kMicrosecond);
}  // namespace

// The online toolkit's per-frame costs on the recording backend (the CPU
// side only): 200 tagged texts of 20 characters drawn and measured, a text
// style pushed and popped, and the start of 34-step solved movers.
#include <benchmark/benchmark.h>

#include <string>

#include "gfx/bench_text_device.h"
#include "gfx/draw_list.h"
#include "online/ui/net_font.h"
#include "online/ui/pos_movers.h"

namespace {
constexpr int kTexts = 200;
constexpr int kChars = 20;

void BM_Draw200TaggedTexts(benchmark::State& state) {
    const BenchTextDevice device("talvorin-online-text-bench");
    NetFont_ResetState();
    NetFont_SetSystemTextMode(false);

    // Each text holds a rank-colour tag, as list rows do.
    std::string texts[kTexts];
    for (int i = 0; i < kTexts; ++i) {
        for (int c = 0; c < kChars; ++c) texts[i] += char('A' + (i * 7 + c * 3) % 26);
        texts[i].insert(8, "%COLOR_S%");
    }
    for (auto _ : state) {
        DrawList_Reset(nullptr);
        int32_t total = 0;
        for (int i = 0; i < kTexts; ++i) {
            total += NetFont_MeasureText(texts[i].c_str());
            total += NetFont_DrawTaggedText(8, (i % 36) * 20, texts[i].c_str(), 100 + i % 8);
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * kTexts);
    NetFont_ResetState();
}
BENCHMARK(BM_Draw200TaggedTexts)->Unit(benchmark::kMicrosecond);

void BM_StylePushAndPop(benchmark::State& state) {
    NetFont_ResetState();
    for (auto _ : state) {
        NetTextStyle style;
        style.SetColourValue(kNetTextYellow);
        style.SetScaleValues(80, 80);
        style.SetFontValue(0);
        style.Apply();
        benchmark::DoNotOptimize(g_NetFontState.textColour);
    }
}
BENCHMARK(BM_StylePushAndPop);

// The matching dialog's slide is the goal's case; the common menu slide and
// the plain power curve (whose speed never settles at 1 within 34 steps, so
// every trial step takes a power) show the other curves.
template <typename Mover>
void BM_Start34StepMover(benchmark::State& state) {
    Mover mover;
    for (auto _ : state) {
        benchmark::DoNotOptimize(mover.Start(720.0f, 0.0f, 34, 0.9f));
        benchmark::DoNotOptimize(mover.startSpeed);
    }
}
BENCHMARK(BM_Start34StepMover<CNetworkMenuMatchingDialogMover>);
BENCHMARK(BM_Start34StepMover<CNetworkMenuCommonMover>);
BENCHMARK(BM_Start34StepMover<CPowPosMover>);
}  // namespace

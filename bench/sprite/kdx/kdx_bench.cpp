// Two sample fighters per game step: stepping their cursors, and converting
// the fighter's cut pages (what a cold start pays before any cell is drawn).
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>

#include "chara_description.h"
#include "sprite/bmp_cut_pages.h"
#include "sprite/kdx6_step.h"

namespace {

CharaBuild& Sample() {
    static CharaBuild build = [] {
        std::ifstream file(TALVORIN_CHARA_SOURCES "/sample.txt");
        std::stringstream text;
        text << file.rdbuf();
        CharaBuild b;
        std::string error;
        CharaDescription_Build(text.str(), &b, &error);
        return b;
    }();
    return build;
}

void BM_StepTwoFighters(benchmark::State& state) {
    Kdx6AnimCursor fighters[2];
    fighters[0].data = fighters[1].data = Sample().patterns.get();
    fighters[0].pendingPattern = 1;
    fighters[1].pendingPattern = 3;
    for (auto _ : state) {
        for (Kdx6AnimCursor& cursor : fighters) {
            Kdx6StepEvents events;
            KDX6_FrameStep(&cursor, &events);
            // Keep both busy: the punch returns to standing, so ask again.
            if (cursor.pattern == 0) cursor.pendingPattern = 3;
        }
        benchmark::DoNotOptimize(fighters);
    }
}
BENCHMARK(BM_StepTwoFighters);

void BM_BuildPagesTwoFighters(benchmark::State& state) {
    BmpCutPalette colours[2] = {Sample().palettes.palettes[0], Sample().palettes.palettes[1]};
    for (auto _ : state) {
        for (BmpCutPalette& colour : colours) {
            BmpCutImageSet set = Sample().cuts;
            BmpCutPalette* palettes[1] = {&colour};
            PAni_BuildPagePixels(&set, palettes, 1, false);
            benchmark::DoNotOptimize(set.pages.data());
        }
    }
}
BENCHMARK(BM_BuildPagesTwoFighters);

}  // namespace

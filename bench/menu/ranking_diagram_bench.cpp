// The matchup chart is the ranking display's busiest board: with 32 listed
// characters every frame queues a 33 x 32 grid of cells, each a few glyphs.
// Its commands must fit the default draw list's pool (12000), and the time
// per frame says what the board costs the game thread.
#include <benchmark/benchmark.h>

#include <string>

#include "battle/records/chara_table.h"
#include "gfx/draw_list.h"
#include "menu/ranking/ranking_scene.h"
#include "replay/save/save_records.h"

namespace {
constexpr int32_t kCharacters = 32;

void BM_RankingDiagramQueue(benchmark::State& state) {
    SaveDataFiles_Reset();
    BtlCharaTbl_Reset();
    for (int32_t n = 0; n < kCharacters; ++n) {
        BtlCharaEntry entry;
        entry.live = 1;
        entry.index = n;
        entry.nameShort = "chara" + std::to_string(n);
        g_BtlCharaTable.entries.push_back(entry);
    }
    DrawList_InitDefault();
    CRankingScene display;
    // No pictures: every glyph and picture is queued as an untextured
    // rectangle, as many commands as with the pictures.
    display.font.loaded = 1;
    display.requests = kRankingPrevious;
    display.Update();
    for (int32_t frame = 0; frame < 80; ++frame) display.Update();
    if (display.page != 7 || display.diagram.list.rows.size() != size_t(kCharacters)) {
        state.SkipWithError("the chart is not current with every character");
        return;
    }
    int32_t queued = 0;
    for (auto _ : state) {
        DrawList_Reset(nullptr);
        display.Draw();
        queued = DrawList_Default()->nextFree;
    }
    state.counters["commands"] = queued;
    if (queued >= kDefaultDrawListCommands) state.SkipWithError("the chart overflows the draw list's pool");
    DrawList_FreeDefault();
    BtlCharaTbl_Reset();
}
BENCHMARK(BM_RankingDiagramQueue);
}  // namespace

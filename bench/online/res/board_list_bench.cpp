// One frame of the online ranking on the recording backend (the CPU side
// only): the running screen's parts, the wins page's header, nine rows and
// the own place (the widest rows: rank, face, name, wins, losses and win
// rate) and the scroll bar. The goal is 0.3 ms a frame.
#include <benchmark/benchmark.h>

#include <string>

#include "gfx/bench_text_device.h"
#include "gfx/draw_list.h"
#include "online/res/boards/board_list_screen.h"
#include "online/res/boards/board_row_cells.h"
#include "online/res/resource_record.h"
#include "online/ui/net_font.h"
#include "online/ui/net_player_text.h"

namespace {

constexpr int32_t kCategory = 1;
constexpr int32_t kRows = 9;

std::string Persona(uint64_t id) { return "Player" + std::to_string(id); }

void BM_BoardListFrame(benchmark::State& state) {
    const BenchTextDevice device("talvorin-board-list-bench");
    std::string ranking;
    for (int32_t row = 0; row < 106; ++row) ranking += "Word" + std::to_string(row) + "\r\n";
    device.folder.Write(NetCsv_Path("ranking"), ranking);
    g_NetMenuRes.loadSteps = {kNetStepCsvTables};
    g_NetMenuRes.LoadNow(true, true);
    g_NetMenuRes.PollLoaded();
    NetFont_ResetState();
    NetMenu_SetPersonaLookup(Persona);

    NetBoardListScreen screen;
    screen.Open(kNetBoardRanking, kCategory, -1, 0);
    screen.state = kNetBoardScreenRunning;
    NetBoardRankEntry entries[kRows + 1];
    for (int32_t i = 0; i <= kRows; ++i) {
        NetBoardRankEntry& e = entries[i];
        e.rank = i + 1;
        e.player.present = true;
        e.player.idRef.present = true;
        e.player.idRef.accountId = uint64_t(i + 1);
        e.matches = 500000 - 1000 * uint32_t(i);
        e.wins = 450000 - 1000 * uint32_t(i);
    }
    for (auto _ : state) {
        DrawList_Reset(nullptr);
        screen.Update();
        screen.Draw();
        NetBoardRow_DrawRankingHeader(screen, kCategory, false);
        for (int32_t row = 0; row < kRows; ++row) NetBoardRow_DrawRanking(screen, kCategory, row, entries[row]);
        NetBoardRow_DrawRanking(screen, kCategory, kNetOwnRow, entries[kRows]);
        screen.DrawScrollBar(0, 100);
        benchmark::DoNotOptimize(DrawList_Default()->nextFree);
    }
    state.counters["commands"] = double(DrawList_Default()->nextFree);
    screen.Reset();
    NetMenu_SetPersonaLookup(nullptr);
    g_NetMenuRes.Init();
    NetFont_ResetState();
}
BENCHMARK(BM_BoardListFrame)->Name("board_list_frame")->Unit(benchmark::kMicrosecond);

}  // namespace

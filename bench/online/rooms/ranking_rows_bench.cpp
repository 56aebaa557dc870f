// The online ranking's page as one list frame prepares and draws it, on the
// recording backend (the CPU side only): ten rows of the points board taken
// from the two windows the page spans (each entry's details decoded into the
// row table), then the header, the rows with their names, the player's own
// place and the scroll bar drawn over the board screen. The goal is 100
// microseconds a frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "gfx/bench_text_device.h"
#include "gfx/draw_list.h"
#include "net/postmatch/board_details.h"
#include "online/res/boards/ranking_screen_record.h"
#include "online/rooms/ranking_board.h"
#include "online/ui/net_font.h"
#include "online/ui/net_player_text.h"

namespace {

constexpr double kGoalNs = 100000.0;
constexpr int32_t kBoardEntries = 250;
constexpr uint64_t kFirstAccount = 5000;

std::string BenchName(uint64_t id) { return "Fighter " + std::to_string(id - kFirstAccount); }

// Window `slot` of the 26 ranks from `first`, come in.
void FillWindow(NetRankingBoard& board, int32_t slot, int32_t first) {
    NetRankingQuery& window = board.windows[size_t(slot)];
    window.Init(kNetBoardWindowRows, kNetListByRank);
    window.start = first;
    window.board = board.CurrentBoard();
    window.total = kBoardEntries;
    for (int32_t i = 0; i < kNetBoardWindowRows; ++i) {
        const int32_t rank = first + i;
        RankingDetails details;
        details.small1 = int16_t(rank % 2);
        details.name = "Fighter " + std::to_string(rank);
        LeaderboardRankingEntry entry;
        entry.rank = entry.serialRank = rank;
        entry.score = 900000 - 1000 * rank;
        entry.account = NpAccountIdRecord_FromId(kFirstAccount + uint64_t(rank), 0);
        entry.gameData.info = RankingDetails_Write(0, details);
        window.entries.push_back(entry);
    }
    board.slotState[size_t(slot)] = 2;
}

void BM_RankingPageFrame(benchmark::State& state) {
    const BenchTextDevice device("talvorin-ranking-rows-bench");
    NetFont_ResetState();
    NetMenu_SetPersonaLookup(BenchName);
    auto board = std::make_unique<NetRankingBoard>();
    board->catalogue.Build(kNetBoardRanking, kNetBoardRankingCategories, {});
    board->state = kNetBoardList;
    board->listMode = kNetListByRank;
    board->total = kBoardEntries;
    // The page from rank 21 spans the windows of ranks 1-26 and 27-52.
    FillWindow(*board, board->curSlot, 1);
    FillWindow(*board, board->nextSlot, 27);
    board->top = 20;
    board->cursor = 23;
    board->display.total = kBoardEntries;
    board->display.cursor = board->cursor;
    board->display.top = board->top;
    board->display.ownState = kNetOwnReady;
    NetRankingRow& own = board->tables.own;
    own.state = kNetRowFilled;
    own.rank = own.ranking.rank = 40;
    own.ranking.player.present = own.ranking.player.idRef.present = true;
    own.ranking.player.idRef.accountId = kFirstAccount + 40;
    own.ranking.marked = true;
    own.ranking.value = 860000;
    NetBoardListScreen& screen = g_NetRankingScreen.screen;
    screen.SetSwitchers({&board->categoryTitle, &board->rankingCharaTitle, &board->replaySortTitle, &board->replayCharaTitle});
    g_NetRankingScreen.Open(kNetBoardRanking, NetBoardMemory{0, kNetBoardAllCharas, 0}, false);
    // The board's parts opened; the list draws over them.
    for (int32_t frame = 0; frame < 120; ++frame) screen.Update();
    DrawList_Reset(nullptr);

    int32_t fill = 0, commands = 0;
    for (auto _ : state) {
        DrawList_Reset(nullptr);
        fill = board->PrepareRows();
        board->view.Draw(screen, board->display, board->tables);
        commands = DrawList_Default()->nextFree;
    }
    benchmark::DoNotOptimize(fill);
    state.counters["goal_ns"] = kGoalNs;
    // The commands a frame queues: every row's cells, the own place and the
    // bar, as a check that the page was drawn and not only timed.
    state.counters["commands_per_frame"] = double(commands);
    if (fill != kNetFillReady || board->tables.count != kNetBoardPageRows || commands < 2 * kNetBoardPageRows)
        state.SkipWithError("the page did not fill");
    g_NetRankingScreen.Clear();
    screen.SetSwitchers({});
    NetMenu_SetPersonaLookup(nullptr);
    NetFont_ResetState();
}
BENCHMARK(BM_RankingPageFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

// A leaderboard of 100,000 entries in the lobby service's storage, on each
// back-end (0: SQLite, 1: PostgreSQL in a throwaway cluster, skipped when
// PostgreSQL is not installed): a global page of 20 entries from the middle
// of the board, and the 20 entries around one user in the middle.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "lobby_service/board_storage.h"
#include "pg_cluster.h"
#include "support/temp_folder.h"

namespace {

constexpr int32_t kEntries = 100000;
constexpr int32_t kPage = 20;

struct BoardRig {
    TempFolder folder{"talvorin-board-bench"};
    std::unique_ptr<PgCluster> cluster;
    std::unique_ptr<BoardStorage> boards;
    uint64_t board = 0;
    std::string error;

    explicit BoardRig(bool postgres) {
        bool missing = false;
        const std::string location =
            PgCluster_TestStorage(postgres, (folder / "lobby.db").string(), &cluster, &error, &missing);
        if (location.empty()) return;
        boards = BoardStorage_Open(location, &error);
        if (!boards || boards->Find("board001", &board) != LobbyStatus::Ok) {
            boards.reset();
            return;
        }
        const std::vector<int32_t> details(48, 7);
        bool changed = false;
        for (int32_t i = 0; i < kEntries; ++i)
            boards->Upload(board, kLobbyUserIdBase | uint32_t(i + 1), BoardUploadMethod::ForceUpdate,
                           int32_t((i * 7919) % kEntries), 0, details, &changed);
        // A service that has run a while has its tables' statistics; a
        // fresh PostgreSQL table gets them here rather than from the
        // autovacuum a minute later.
        if (postgres && !SqlLink_OpenPostgres(location, "VACUUM ANALYZE board_entries", &error)) boards.reset();
    }
};

BoardRig* RigFor(int backend) {
    static std::unique_ptr<BoardRig> rigs[2];
    if (!rigs[backend]) rigs[backend] = std::make_unique<BoardRig>(backend == 1);
    return rigs[backend].get();
}

bool Ready(benchmark::State& state, BoardRig* rig) {
    if (rig->boards) return true;
    state.SkipWithError(("no storage: " + rig->error).c_str());
    return false;
}

void BM_LeaderboardGlobalPage(benchmark::State& state) {
    BoardRig* rig = RigFor(int(state.range(0)));
    if (!Ready(state, rig)) return;
    std::vector<BoardEntry> page;
    for (auto _ : state) {
        rig->boards->Global(rig->board, kEntries / 2, kEntries / 2 + kPage - 1, &page);
        benchmark::DoNotOptimize(page.data());
    }
    if (page.size() != size_t(kPage)) state.SkipWithError("short page");
}
BENCHMARK(BM_LeaderboardGlobalPage)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_LeaderboardAroundUserPage(benchmark::State& state) {
    BoardRig* rig = RigFor(int(state.range(0)));
    if (!Ready(state, rig)) return;
    std::vector<BoardEntry> page;
    for (auto _ : state) {
        rig->boards->AroundUser(rig->board, kLobbyUserIdBase | uint32_t(kEntries / 3), -kPage / 2, kPage / 2 - 1, &page);
        benchmark::DoNotOptimize(page.data());
    }
    if (page.size() != size_t(kPage)) state.SkipWithError("short page");
}
BENCHMARK(BM_LeaderboardAroundUserPage)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

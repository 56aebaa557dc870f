// The lobby list as the game's room search asks for it (rooms of this
// game's version, a page of 50), through the lobby service on loopback, on
// each storage back-end (first argument: 0 SQLite, 1 PostgreSQL in a
// throwaway cluster). The second argument is what else the service holds:
//   0  the reference: 100 rooms of 100 other players
//   1  the same rooms, and before them 1,000 public lobbies of one player
//      with 32 KB of data each that are no rooms of this version (the
//      player's bound lifted to let it make them)
//   2  the same rooms, and 1,000 private lobbies of one player with 32 KB
//      of data each
// The list of the others' rooms costs the same in all three.
//
// BM_QuietCallBehindABusyClient times one client's lobby read (a request
// and its answer) while another client has just sent 200 lists at once
// (second argument 1), beside the same read on a quiet service (0): the
// busy client's lists delay the read by a turn of a few requests, not by
// all 200.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench_service.h"
#include "lobby_service/sql_link.h"
#include "platform/store/store.h"

namespace {

constexpr int kRooms = 100;
constexpr int kCrowd = 1000;
constexpr int kBusyLists = 200;
constexpr int32_t kRoomVersion = 1;
const char* const kVersionKey = "RoomSearchKey_SearchAttributes_Int_7";

void Pump(const bool& done) {
    while (!done) Store_RunCallbacks();
}

struct Rig {
    TempFolder folder{"talvorin-lobby-list-bench"};
    std::unique_ptr<PgCluster> cluster;
    LobbyServer server;
    std::vector<std::unique_ptr<LobbyClient>> clients;  // they stay, or their lobbies go
    LobbyClient* finder = nullptr;
    uint64_t someRoom = 0;
    std::string error;

    Rig(bool postgres, int crowd) {
        Store_Init();
        // One player makes a thousand lobbies here, far past its bounds.
        LobbyLimits limits;
        limits.lobbies_per_user = kCrowd + 8;
        limits.data_bytes_per_user = 64 * 1024 * 1024;
        std::string storage;
        if (!BenchService_Start(server, folder, postgres, &cluster, limits, &storage, &error)) return;
        if (crowd != 0) {
            LobbyClient& crowder = Connect(1);
            const std::string value(8000, 'x');
            for (int i = 0; i < kCrowd; ++i) {
                const uint64_t lobby = Create(crowder, crowd == 1 ? kLobbyTypePublic : kLobbyTypePrivate);
                for (const char* key : {"a", "b", "c", "d"}) crowder.SetLobbyData(lobby, key, value);
                crowder.SetLobbyData(lobby, kVersionKey, std::to_string(kRoomVersion + 1));
            }
            Settle(crowder);
        }
        for (int i = 0; i < kRooms; ++i) {
            LobbyClient& host = Connect(uint64_t(100 + i));
            const uint64_t room = Create(host, kLobbyTypePublic);
            host.SetLobbyData(room, kVersionKey, std::to_string(kRoomVersion));
            host.SetLobbyData(room, "RoomSearchKey_MaxMemberNum", "2");
            host.SetLobbyData(room, "RoomPropertyKey_OwnerId", std::to_string(host.UserId()));
            host.SetLobbyData(room, "RoomPropertyKey_PingLocation", std::string(120, 'p'));
            Settle(host);
            someRoom = room;
        }
        finder = &Connect(9);
        // A service that has run a while has its tables' statistics; fresh
        // PostgreSQL tables get them here rather than from the autovacuum a
        // minute later.
        if (postgres && !SqlLink_OpenPostgres(storage, "ANALYZE", &error)) return;
        if (ListRooms() != 50) error = "the list did not find the rooms";
    }

    LobbyClient& Connect(uint64_t n) {
        clients.push_back(BenchService_Client(server.Port(), n));
        return *clients.back();
    }

    static uint64_t Create(LobbyClient& client, uint8_t type) {
        bool done = false;
        uint64_t lobby = 0;
        client.CreateLobby(type, 2, [&](const LobbyCreatedResult& r) { lobby = r.lobby, done = true; });
        Pump(done);
        return lobby;
    }

    // Waits until the service has answered what client sent before (one
    // connection's requests are answered in order).
    static void Settle(LobbyClient& client) {
        bool done = false;
        client.RequestLobbyList([&](const LobbyMatchListResult&) { done = true; });
        Pump(done);
    }

    // The game's room search.
    uint32_t ListRooms() const { return List(*finder); }
    static uint32_t List(LobbyClient& client) {
        client.AddRequestLobbyListNumericalFilter(kVersionKey, kRoomVersion, int32_t(LobbyComparison::Equal));
        client.AddRequestLobbyListResultCountFilter(50);
        bool done = false;
        uint32_t count = 0;
        client.RequestLobbyList([&](const LobbyMatchListResult& r) { count = r.count, done = true; });
        Pump(done);
        return count;
    }
};

Rig* RigFor(int64_t backend, int64_t crowd) {
    static std::unique_ptr<Rig> rigs[2][3];
    std::unique_ptr<Rig>& rig = rigs[backend][crowd];
    if (!rig) rig = std::make_unique<Rig>(backend == 1, int(crowd));
    return rig.get();
}

bool Ready(benchmark::State& state, Rig* rig) {
    if (rig->error.empty()) return true;
    state.SkipWithError(("no service: " + rig->error).c_str());
    return false;
}

void BM_ListOthersRooms(benchmark::State& state) {
    Rig* rig = RigFor(state.range(0), state.range(1));
    if (!Ready(state, rig)) return;
    for (auto _ : state) benchmark::DoNotOptimize(rig->ListRooms());
}
BENCHMARK(BM_ListOthersRooms)
    ->ArgsProduct({{0, 1}, {0, 1, 2}})
    ->ArgNames({"postgres", "crowd"})
    ->Unit(benchmark::kMicrosecond);

void BM_QuietCallBehindABusyClient(benchmark::State& state) {
    Rig* rig = RigFor(state.range(0), 0);
    if (!Ready(state, rig)) return;
    LobbyClient& busy = *rig->clients.front();
    LobbyClient& quiet = *rig->finder;
    bool read = false;
    quiet.SetEventHandlers(LobbyEventHandlers{[&](const LobbyDataUpdate&) { read = true; }, {}, {}, {}, {}});
    for (auto _ : state) {
        state.PauseTiming();
        int answered = 0;
        if (state.range(1)) {
            for (int i = 0; i < kBusyLists; ++i) {
                busy.AddRequestLobbyListNumericalFilter(kVersionKey, kRoomVersion, int32_t(LobbyComparison::Equal));
                busy.RequestLobbyList([&](const LobbyMatchListResult&) { ++answered; });
            }
            // The lists reach the service first.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        read = false;
        state.ResumeTiming();
        quiet.RequestLobbyData(rig->someRoom);
        Pump(read);
        state.PauseTiming();
        while (state.range(1) && answered < kBusyLists) Store_RunCallbacks();
        state.ResumeTiming();
    }
    quiet.SetEventHandlers({});
}
BENCHMARK(BM_QuietCallBehindABusyClient)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"postgres", "busy"})
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

}  // namespace

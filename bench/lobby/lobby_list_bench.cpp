// The lobby list as the game's room search asks for it (rooms of this
// game's version, a page of 50), on each storage back-end (argument: 0
// SQLite, 1 PostgreSQL in a throwaway cluster). BM_ListOthersRooms times, in
// the same iterations, the list in three storages that hold the same 100
// rooms of 100 other players:
//   reference_us  nothing else
//   public_us     and, made before them, 1,000 public lobbies of one player
//                 with 32 KB of data each that are no rooms of this version
//   private_us    and 1,000 private lobbies of one player with 32 KB each
// (the player's bounds lifted to let it make them); the ratios to the
// reference should stay near 1.
//
// BM_QuietCallBehindABusyClient times, through the service on loopback, one
// client's lobby read (a request and its answer) while another client has
// just sent 200 lists at once (second argument 1), beside the same read on
// a quiet service (0): the busy client's lists delay the read by a turn of
// a few requests, not by all 200.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench_service.h"
#include "lobby_service/lobby_storage.h"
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

LobbyLimits CrowdLimits() {
    LobbyLimits limits;
    limits.lobbies_per_user = kCrowd + 8;
    limits.data_bytes_per_user = 64 * 1024 * 1024;
    return limits;
}

const std::vector<LobbyFilter>& RoomSearch() {
    static const std::vector<LobbyFilter> filters = {
        LobbyFilter{true, kVersionKey, "", kRoomVersion, LobbyComparison::Equal}};
    return filters;
}

// One storage with the others' rooms and, as crowd says, one player's
// thousand public (1) or private (2) lobbies, or none (0).
struct StorageRig {
    TempFolder folder{"talvorin-lobby-list-bench"};
    std::unique_ptr<PgCluster> cluster;
    std::unique_ptr<LobbyStorage> storage;
    std::string error;

    StorageRig(bool postgres, int crowd) {
        bool missing = false;
        const std::string location =
            PgCluster_TestStorage(postgres, (folder / "lobby.db").string(), &cluster, &error, &missing);
        if (location.empty()) return;
        storage = LobbyStorage_Open(location, &error, CrowdLimits());
        if (!storage) return;
        const std::string value(8000, 'x');
        const uint64_t player = Player(1);
        for (int i = 0; crowd != 0 && i < kCrowd; ++i) {
            uint64_t lobby = 0;
            storage->CreateLobby(player, crowd == 1 ? kLobbyTypePublic : kLobbyTypePrivate, 2, &lobby);
            for (const char* key : {"a", "b", "c", "d"}) storage->SetLobbyData(lobby, player, key, value);
            storage->SetLobbyData(lobby, player, kVersionKey, std::to_string(kRoomVersion + 1));
        }
        for (int i = 0; i < kRooms; ++i) {
            const uint64_t host = Player(uint64_t(100 + i));
            uint64_t room = 0;
            storage->CreateLobby(host, kLobbyTypePublic, 2, &room);
            storage->SetLobbyData(room, host, kVersionKey, std::to_string(kRoomVersion));
            storage->SetLobbyData(room, host, "RoomSearchKey_MaxMemberNum", "2");
            storage->SetLobbyData(room, host, "RoomPropertyKey_OwnerId", std::to_string(host));
            storage->SetLobbyData(room, host, "RoomPropertyKey_PingLocation", std::string(120, 'p'));
        }
        // A service that has run a while has its tables' statistics; fresh
        // PostgreSQL tables get them here rather than from the autovacuum a
        // minute later.
        if (postgres && !SqlLink_OpenPostgres(location, "ANALYZE", &error)) storage.reset();
        std::vector<LobbyInfo> found;
        if (storage && (storage->ListLobbies(RoomSearch(), 50, &found) != LobbyStatus::Ok || found.size() != 50)) {
            error = "the list did not find the rooms";
            storage.reset();
        }
    }

    uint64_t Player(uint64_t n) {
        const uint64_t id = kLobbyUserIdBase | n;
        storage->SignIn(LobbyUserRecord{id, "bench", 0x7F000001, 47000, "here"}, std::string(32, 's'));
        return id;
    }
};

void BM_ListOthersRooms(benchmark::State& state) {
    static std::unique_ptr<StorageRig> rigs[2][3];
    const bool postgres = state.range(0) == 1;
    for (int crowd = 0; crowd < 3; ++crowd) {
        std::unique_ptr<StorageRig>& rig = rigs[postgres][crowd];
        if (!rig) rig = std::make_unique<StorageRig>(postgres, crowd);
        if (!rig->storage) {
            state.SkipWithError(("no storage: " + rig->error).c_str());
            return;
        }
    }
    // The three lists take turns, so a machine busy with other work slows
    // them alike.
    double spent[3] = {};
    std::vector<LobbyInfo> found;
    for (auto _ : state) {
        for (int crowd = 0; crowd < 3; ++crowd) {
            found.clear();
            const auto start = std::chrono::steady_clock::now();
            rigs[postgres][crowd]->storage->ListLobbies(RoomSearch(), 50, &found);
            spent[crowd] += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
            benchmark::DoNotOptimize(found.data());
        }
    }
    const double lists = double(state.iterations());
    state.counters["reference_us"] = spent[0] / lists;
    state.counters["public_us"] = spent[1] / lists;
    state.counters["private_us"] = spent[2] / lists;
    state.counters["public_ratio"] = spent[1] / spent[0];
    state.counters["private_ratio"] = spent[2] / spent[0];
}
BENCHMARK(BM_ListOthersRooms)->Arg(0)->Arg(1)->ArgName("postgres")->Unit(benchmark::kMicrosecond);

// The service with the others' rooms, for the quiet call.
struct Rig {
    TempFolder folder{"talvorin-lobby-list-bench"};
    std::unique_ptr<PgCluster> cluster;
    LobbyServer server;
    std::vector<std::unique_ptr<LobbyClient>> clients;  // they stay, or their lobbies go
    LobbyClient* finder = nullptr;
    uint64_t someRoom = 0;
    std::string error;

    explicit Rig(bool postgres) {
        Store_Init();
        std::string storage;
        if (!BenchService_Start(server, folder, postgres, &cluster, {}, &storage, &error)) return;
        for (int i = 0; i < kRooms; ++i) {
            LobbyClient& host = Connect(uint64_t(100 + i));
            bool done = false;
            host.CreateLobby(kLobbyTypePublic, 2, [&](const LobbyCreatedResult& r) { someRoom = r.lobby, done = true; });
            Pump(done);
            host.SetLobbyData(someRoom, kVersionKey, std::to_string(kRoomVersion));
            host.SetLobbyData(someRoom, "RoomPropertyKey_PingLocation", std::string(120, 'p'));
        }
        finder = &Connect(9);
        if (postgres && !SqlLink_OpenPostgres(storage, "ANALYZE", &error)) return;
        if (List(*finder) != 50) error = "the list did not find the rooms";
    }

    LobbyClient& Connect(uint64_t n) {
        clients.push_back(BenchService_Client(server.Port(), n));
        return *clients.back();
    }

    // The game's room search.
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

Rig* RigFor(int64_t backend) {
    static std::unique_ptr<Rig> rigs[2];
    if (!rigs[backend]) rigs[backend] = std::make_unique<Rig>(backend == 1);
    return rigs[backend].get();
}

void BM_QuietCallBehindABusyClient(benchmark::State& state) {
    Rig* rig = RigFor(state.range(0));
    if (!rig->error.empty()) {
        state.SkipWithError(("no service: " + rig->error).c_str());
        return;
    }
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

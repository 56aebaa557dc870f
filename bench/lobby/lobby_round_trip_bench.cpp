// Round trips to the lobby service on loopback with 1,000 public lobbies in
// it, on each storage back-end (0: SQLite, 1: PostgreSQL in a throwaway
// cluster): creating a lobby (which its leave ends again), a filtered search, and joining one (with the
// leave that makes the next join a real one).
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>

#include "bench_service.h"
#include "platform/store/store.h"

namespace {

constexpr int kLobbies = 1000;

void Pump(const bool& done) {
    while (!done) Store_RunCallbacks();
}

// One service with its lobbies and two clients, made once per back-end.
struct Rig {
    TempFolder folder{"talvorin-lobby-bench"};
    std::unique_ptr<PgCluster> cluster;
    LobbyServer server;
    std::unique_ptr<LobbyClient> host, guest;
    std::vector<uint64_t> lobbies;
    std::string error;

    explicit Rig(bool postgres) {
        Store_Init();
        // One host holds all the lobbies here, far past a player's bound.
        LobbyLimits limits;
        limits.lobbies_per_user = kLobbies + 8;
        std::string storage;
        if (!BenchService_Start(server, folder, postgres, &cluster, limits, &storage, &error)) return;
        host = BenchService_Client(server.Port(), 1);
        guest = BenchService_Client(server.Port(), 2);
        for (int i = 0; i < kLobbies; ++i) {
            const uint64_t lobby = Create(*host);
            host->SetLobbyData(lobby, "rank", std::to_string(i % 100));
            lobbies.push_back(lobby);
        }
    }

    uint64_t Create(LobbyClient& client) {
        bool done = false;
        uint64_t lobby = 0;
        client.CreateLobby(2, kLobbyMaxMembers, [&](const LobbyCreatedResult& r) { lobby = r.lobby, done = true; });
        Pump(done);
        return lobby;
    }
};

Rig& RigFor(int64_t backend) {
    static std::unique_ptr<Rig> rigs[2];
    if (!rigs[backend]) rigs[backend] = std::make_unique<Rig>(backend == 1);
    return *rigs[backend];
}

bool Ready(benchmark::State& state, Rig& rig) {
    if (rig.error.empty()) return true;
    state.SkipWithError(rig.error.c_str());
    return false;
}

void BM_LobbyCreate(benchmark::State& state) {
    Rig& rig = RigFor(state.range(0));
    if (!Ready(state, rig)) return;
    // Its only member's leave ends the lobby again, so the service keeps
    // its thousand.
    for (auto _ : state) rig.host->LeaveLobby(rig.Create(*rig.host));
}

void BM_LobbySearch(benchmark::State& state) {
    Rig& rig = RigFor(state.range(0));
    if (!Ready(state, rig)) return;
    for (auto _ : state) {
        rig.guest->AddRequestLobbyListNumericalFilter("rank", 40, 2);
        rig.guest->AddRequestLobbyListNumericalFilter("rank", 60, -2);
        bool done = false;
        rig.guest->RequestLobbyList([&](const LobbyMatchListResult&) { done = true; });
        Pump(done);
    }
}

void BM_LobbyJoin(benchmark::State& state) {
    Rig& rig = RigFor(state.range(0));
    if (!Ready(state, rig)) return;
    size_t next = 0;
    for (auto _ : state) {
        const uint64_t lobby = rig.lobbies[next++ % rig.lobbies.size()];
        bool done = false;
        rig.guest->JoinLobby(lobby, [&](const LobbyEnterResult&) { done = true; });
        Pump(done);
        rig.guest->LeaveLobby(lobby);
    }
}

BENCHMARK(BM_LobbyCreate)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LobbySearch)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LobbyJoin)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

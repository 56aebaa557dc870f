// What the room's session costs a frame while nothing happens: a host with
// two admitted guests, every member channel empty, one update of the host's
// session per iteration (keep-alives, member steps and the message pass over
// all nine slots). The goal is 20 microseconds a frame.
#include <benchmark/benchmark.h>

#include "lobby_machines.h"

namespace {

constexpr double kGoalNs = 20000.0;

void BM_IdleLobbyUpdate(benchmark::State& state) {
    using namespace lobby_machines;
    LobbyRoom room;
    room.Host().Lobby().Start(kLobbyStartHost, 1);
    room.Enter(0, kLobbyStartGuest, 1);
    room.Enter(1, kLobbyStartGuest, 1);
    room.RunUntil([&] { return room.Guest(1).Lobby().Phase() == kLobbyInRoom; }, 600);
    NetLobbyState& host = room.Host().Lobby();
    int64_t frames = 0;
    for (auto _ : state) {
        // The guests' keep-alives, as the receive thread takes them.
        for (int32_t slot = 1; slot <= 2; ++slot) room.Host().room.members[slot].timeout = kNetRoomMemberTimeout;
        host.Update();
        // What the host sent stays off the bus, so that the other machines
        // never run and the host's channels stay idle.
        room.bus.in_flight.clear();
        ++frames;
    }
    benchmark::DoNotOptimize(frames);
    state.counters["goal_ns"] = kGoalNs;
}

}  // namespace

BENCHMARK(BM_IdleLobbyUpdate);

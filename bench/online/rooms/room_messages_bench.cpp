// What the room's message pass costs: a host with eight guests whose member
// channels each hold eight messages, one update of the host's session per
// iteration (goal 100 microseconds), and the host building and sending its
// room state to two guests (goal 10 microseconds).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "lobby_machines.h"

namespace {

using namespace lobby_machines;

constexpr double kFullPassGoalNs = 100000.0;
constexpr double kRoomStateGoalNs = 10000.0;
constexpr int32_t kGuestCount = 8;
constexpr int32_t kMessagesEach = 8;
// Sends between two frames that let the guests acknowledge them.
constexpr int32_t kSendsBetweenAcks = 20;

// A host and eight guests over one bus, every guest in the room.
struct FullRoom {
    FullRoom() {
        machines.push_back(std::make_unique<LobbyMachine>(bus, kHost, std::vector<uint64_t>{}));
        for (int32_t i = 0; i < kGuestCount; ++i) {
            const uint64_t id = 1000 + uint64_t(i);
            machines.push_back(std::make_unique<LobbyMachine>(bus, id, std::vector<uint64_t>{kHost}));
            machines[0]->AddMember(id);
        }
        machines[0]->Lobby().Start(kLobbyStartHost, kGuestCount - 1);
        for (int32_t i = 1; i <= kGuestCount; ++i)
            machines[size_t(i)]->Lobby().Start(kLobbyStartGuest, kGuestCount - 1, kHost);
        for (int32_t frame = 0; frame < 600; ++frame) Frame();
    }
    void Frame() {
        for (auto& machine : machines) machine->Lobby().Update();
        bus.Deliver([&](uint64_t to, NetRecvDatagram& datagram) {
            for (auto& machine : machines)
                if (machine->id == to) machine->receiver.Handle(datagram);
        });
    }
    DatagramBus bus;
    std::vector<std::unique_ptr<LobbyMachine>> machines;
};

void BM_LobbyUpdateNineMembersEightMessagesEach(benchmark::State& state) {
    FullRoom room;
    LobbyMachine& host = *room.machines[0];
    // A step report and a stamp, as members send them all the time.
    std::vector<uint8_t> step, stamp;
    RoomMessage_Build(RoomMessage(1, {3, 0}), &step);
    RoomMessage_Build(RoomMessage(101, {1, 2}), &stamp);
    for (auto _ : state) {
        state.PauseTiming();
        for (int32_t slot = 0; slot < kNetRoomMembers; ++slot) {
            host.room.members[slot].timeout = kNetRoomMemberTimeout;
            for (int32_t k = 0; k < kMessagesEach; ++k) {
                const std::vector<uint8_t>& bytes = k % 2 ? stamp : step;
                host.channels.members[size_t(slot)].Post(bytes.data(), bytes.size());
            }
        }
        state.ResumeTiming();
        host.Lobby().Update();
        state.PauseTiming();
        room.bus.in_flight.clear();
        state.ResumeTiming();
    }
    state.counters["goal_ns"] = kFullPassGoalNs;
    int32_t linked = 0;
    for (int32_t slot = 0; slot < kNetRoomMembers; ++slot) linked += host.Lobby().Slot(slot).linked;
    state.counters["linked"] = linked;
}

void BM_RoomStateBuildAndSend(benchmark::State& state) {
    LobbyRoom room;
    room.Host().Lobby().Start(kLobbyStartHost, 1);
    room.Enter(0, kLobbyStartGuest, 1);
    room.Enter(1, kLobbyStartGuest, 1);
    room.RunUntil([] { return false; }, 300);
    NetLobbyState& host = room.Host().Lobby();
    int32_t sends = 0;
    for (auto _ : state) {
        host.SendRoomState();
        if (++sends % kSendsBetweenAcks == 0) {
            state.PauseTiming();
            for (int32_t frame = 0; frame < 3; ++frame) room.Frame();
            state.ResumeTiming();
        }
    }
    state.counters["goal_ns"] = kRoomStateGoalNs;
    state.counters["pending"] = room.Host().channels.members[1].PendingCount();
}

}  // namespace

BENCHMARK(BM_LobbyUpdateNineMembersEightMessagesEach);
BENCHMARK(BM_RoomStateBuildAndSend);

// Lobby sessions of machines in memory: each machine's room state,
// channels, receive path and session member table over a datagram bus that
// the test delivers a frame at a time.
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "net/datagram_bus.h"
#include "online/rooms/lobby_session.h"

namespace lobby_machines {

constexpr uint64_t kHost = 101;
constexpr uint64_t kGuests[2] = {202, 303};

// One machine of a room: its room state, channels and receive path, its
// session member table (every machine of the room and itself) and its
// lobby, whose services the test can change before the lobby starts.
struct LobbyMachine {
    LobbyMachine(DatagramBus& bus, uint64_t id, const std::vector<uint64_t>& known)
        : id(id), link(bus.Add(id)), channels(link, room), receiver(layer, room, nullptr), members(nullptr, [](uint64_t, uint32_t* us) {
              *us = 1000;
              return true;
          }) {
        channels.Init();
        channels.Register(receiver);
        members.own_id = id;
        members.FillSelf(JoinedRoomMember{id, 0, 0}, {});
        AddMember(id);
        for (uint64_t other : known) AddMember(other);
        services.room = &room;
        services.channels = &channels;
        services.members = &members;
        services.link = &link;
        services.account_id = id;
        services.account_of_sender = [](uint64_t sender, uint64_t account) { return sender == account; };
        services.clock_ms = [this] { return now_ms; };
    }
    void AddMember(uint64_t other) {
        members.Add(JoinedRoomMember{other, 0, 0}, {});
        members.SetSignalingId(other);
        members.SetConnectionState(other, kMemberEstablished);
    }
    NetLobbyState& Lobby() {
        if (!lobby) {
            lobby = std::make_unique<NetLobbyState>(services);
            receiver.SetRoomServices(lobby->ReceiveServices());
        }
        return *lobby;
    }

    uint64_t id;
    DatagramBus::Link& link;
    PeerMessages layer;  // never opened: nothing is answered from here
    NetRoomState room;
    NetChannelSet channels;
    NetReceiver receiver;
    ConnectSessionMembers members;
    NetLobbyServices services;
    std::unique_ptr<NetLobbyState> lobby;
    // The machine's steady clock, which the room sets.
    int64_t now_ms = 0;
};

// A host and two guests over an in-memory bus, one frame at a time, their
// clocks at 60 frames a second. A datagram the filter refuses (from, to,
// bytes) is lost. The guests know the host from the start; the host's
// session member table gains a guest when it enters the room (Enter).
struct LobbyRoom {
    using Filter = std::function<bool(uint64_t from, uint64_t to, const NetRecvDatagram&)>;

    LobbyRoom() {
        machines.push_back(std::make_unique<LobbyMachine>(bus, kHost, std::vector<uint64_t>{}));
        for (uint64_t id : kGuests) machines.push_back(std::make_unique<LobbyMachine>(bus, id, std::vector<uint64_t>{kHost}));
    }
    // The guest enters the room and starts its lobby.
    void Enter(int n, int32_t flags, int32_t seats) {
        Host().AddMember(kGuests[n]);
        Guest(n).Lobby().Start(flags, seats, kHost);
    }
    LobbyMachine& At(uint64_t id) {
        for (auto& machine : machines)
            if (machine->id == id) return *machine;
        return *machines[0];
    }
    LobbyMachine& Host() { return *machines[0]; }
    LobbyMachine& Guest(int n) { return *machines[size_t(n + 1)]; }
    void Frame() {
        ++frames;
        for (auto& machine : machines) {
            machine->now_ms = frames * 1000 / 60;
            if (machine->lobby) machine->lobby->Update();
        }
        Deliver();
    }
    // What is in flight reaches its machines, as the filter lets it.
    void Deliver() {
        bus.Deliver([&](uint64_t to, NetRecvDatagram& datagram) {
            if (filter && !filter(datagram.source.id, to, datagram)) return;
            At(to).receiver.Handle(datagram);
        });
    }
    // Frames until done holds, at most limit; the frames taken.
    int32_t RunUntil(const std::function<bool()>& done, int32_t limit) {
        for (int32_t frame = 1; frame <= limit; ++frame) {
            Frame();
            if (done()) return frame;
        }
        return -1;
    }

    DatagramBus bus;
    std::vector<std::unique_ptr<LobbyMachine>> machines;
    Filter filter;
    int64_t frames = 0;
};

}  // namespace lobby_machines

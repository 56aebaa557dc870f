// Machines with a network manager each, over the in-memory datagram bus: a
// frame steps every manager and channel, then delivers what is in flight
// (optionally only while a cut is not set, so a test can interrupt an
// exchange at any step). Each machine's members table holds the others,
// established and measured on a short line.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "datagram_bus.h"
#include "files/byte_writer.h"
#include "net/net_manager.h"
#include "net/net_online_data.h"

struct SessionNode {
    explicit SessionNode(NetDatagramLink& link)
        : link(link),
          match(link),
          join(link),
          members(nullptr,
                  [](uint64_t, uint32_t* us) {
                      *us = 10000;
                      return true;
                  }),
          manager(link, match, join, members) {
        match.Init(kNetScopeMatch, 128, 10);
        join.SetInterval();
        members.own_id = link.LocalId();
        manager.Hooks().random_draw = [this] { return draw; };
        manager.Hooks().play_sound = [this](int32_t effect) { sounds.push_back(effect); };
        manager.Hooks().cancel_pressed = [this] { return cancel; };
    }
    void Know(uint64_t other) {
        members.Add(JoinedRoomMember{other, 0, 0}, {});
        members.SetSignalingId(other);
        members.SetConnectionState(other, kMemberEstablished);
    }
    void Hand(NetRecvDatagram& datagram) {
        const uint8_t type = datagram.data[0];
        if (type == kNetJoinRequest) manager.HandleJoinRequest(datagram);
        if (type == kNetJoinAnswer) manager.HandleJoinAnswer(datagram);
        if (type >= kNetRelayStream && type <= kNetRelayPause) manager.HandleRelay(datagram);
        if (type == kNetJoinChannelAnswer) join.OnAnswer(datagram);
        if (type == kNetJoinChannelRequest) join.OnRequest(datagram);
        if (type == kNetChannelMessage || type == kNetChannelAck) {
            ByteReader reader = datagram.Reader();
            reader.U8();
            NetChannelHeader header;
            if (!NetDatagram_ReadChannelHeader(reader, &header)) return;
            if (type == kNetChannelMessage) match.OnMessage(datagram, header);
            else match.OnAck(datagram, header);
        }
    }
    void Step() {
        manager.Update();
        match.ResendDue();
        join.Step();
    }

    NetDatagramLink& link;
    NetChannel match;
    NetJoinChannel join;
    ConnectSessionMembers members;
    NetManager manager;
    int32_t draw = 0;
    bool cancel = false;
    std::vector<int32_t> sounds;
};

struct SessionNodes {
    explicit SessionNodes(std::vector<uint64_t> ids) {
        for (uint64_t id : ids) nodes[id] = std::make_unique<SessionNode>(bus.Add(id));
        for (auto& [id, node] : nodes)
            for (uint64_t other : ids)
                if (other != id) node->Know(other);
    }
    SessionNode& operator[](uint64_t id) { return *nodes.at(id); }
    // One frame: every node steps, then the bus delivers unless cut. Returns
    // the datagrams sent this frame by each sender, by type.
    void Frame() {
        for (auto& [id, node] : nodes) node->Step();
        for (const DatagramBus::Sent& sent : bus.in_flight) ++sent_by[sent.from][sent.bytes[0]];
        if (cut) {
            bus.in_flight.clear();
            return;
        }
        bus.Deliver([this](uint64_t to, NetRecvDatagram& datagram) {
            if (auto it = nodes.find(to); it != nodes.end()) it->second->Hand(datagram);
        });
    }
    // Frames until done holds or limit frames ran; the frames run.
    int Run(const std::function<bool()>& done, int limit) {
        int frames = 0;
        while (!done() && frames < limit) {
            Frame();
            ++frames;
        }
        return frames;
    }

    DatagramBus bus;
    std::map<uint64_t, std::unique_ptr<SessionNode>> nodes;
    std::map<uint64_t, std::map<uint8_t, int>> sent_by;
    bool cut = false;
};

// A join request or answer as a machine would send it.
inline std::vector<uint8_t> JoinRequestBytes(uint64_t sender, size_t length) {
    std::vector<uint8_t> bytes(length);
    ByteWriter w(bytes.data(), bytes.size());
    w.U8(kNetJoinRequest);
    w.BeU64(sender);
    return bytes;
}

inline NetRecvDatagram DatagramFrom(uint64_t sender, const std::vector<uint8_t>& bytes) {
    NetRecvDatagram datagram;
    NetDatagram_Load(&datagram, PeerMessage{sender, uint8_t(kNetPeerChannel), bytes});
    return datagram;
}

// The local player's record after matches played before this one: fields
// the member exchange carries (the match and disconnect counts, a
// character's points and room matches) beside fields only the local record
// holds (a casual count, a result history, the rank-placed word, the source
// id of its save).
constexpr int32_t kPlayedCharacter = 3;
inline void SetPlayedLocalRecord() {
    NetOnlineData& local = g_NetOnlineLocal;
    local.Reset();
    local.disconnects = 2;
    local.matches = 40;
    local.stats.chara[kPlayedCharacter].points = 1234;
    local.stats.room[kPlayedCharacter].matches = 6;
    local.stats.casual[kPlayedCharacter] = 5;
    local.histories[kPlayedCharacter].Push(1);
    local.extra[kNetExtraRankPlaced] = 1;
    local.sourceId = 9;
}

// What a side record holds that the member exchange of the played record
// does not give it, or lacks of what it gives; empty when it is exactly
// the exchanged record, as every machine of the match builds it.
inline std::string SideRecordProblem(const NetOnlineData& side) {
    if (side.disconnects != 2 || side.matches != 40) return "the exchanged counts are missing";
    if (side.stats.chara[kPlayedCharacter].points != 1234 || side.stats.room[kPlayedCharacter].matches != 6)
        return "the exchanged statistics are missing";
    if (side.stats.casual[kPlayedCharacter] != 0) return "it holds the local casual count";
    if (side.histories[kPlayedCharacter].count != 0) return "it holds the local result history";
    if (side.extra[kNetExtraRankPlaced] != 0 || side.sourceId != 0) return "it holds the local record's own words";
    return "";
}

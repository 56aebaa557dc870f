// The ready handshake that takes the fighters into the battle together, and
// the collector that lets a room's spectators follow them.
#include <gtest/gtest.h>

#include <vector>

#include "datagram_bus.h"
#include "net/net_channel.h"
#include "net/net_ready.h"

namespace {

constexpr uint64_t kSelf = 10, kPeer = 20;

// One machine's channels: the match channel to the peer, and the room's
// member channels to members 0..8 (ids 100 + index).
struct ReadyMachine {
    // Members are initialised in the order declared, so the bus must precede the link taken from
    // it, and link and room must precede the channels that use them.
    ReadyMachine() : link(bus.Add(kSelf)), channels(link, room) {
        channels.Init();
        channels.match.Reset(NetPeerAddress{kPeer});
        for (int32_t i = 0; i < kNetRoomMembers; ++i) channels.members[size_t(i)].Reset(NetPeerAddress{uint64_t(100 + i)});
    }
    // The links point into this machine, so changes to its room or fighters between steps are seen
    // by the next step.
    NetReadyLinks Links() { return NetReadyLinks{&channels.match, &room, channels.members.data(), &fighters}; }
    // The bodies sent since the last call, each with its receiver.
    std::vector<std::pair<uint64_t, std::vector<uint8_t>>> Sent() {
        std::vector<std::pair<uint64_t, std::vector<uint8_t>>> sent;
        // The channel header is cut off, leaving the body to compare. Clearing the list makes each
        // call return just the sends since the one before.
        for (const DatagramBus::Sent& datagram : bus.in_flight)
            sent.emplace_back(datagram.to, std::vector<uint8_t>(datagram.bytes.begin() + kNetChannelHeaderBytes,
                                                                datagram.bytes.end()));
        bus.in_flight.clear();
        return sent;
    }
    // A room of count members, all present, this machine at own.
    void Room(uint16_t count, uint16_t own) {
        room.member_count = count;
        room.own_index = own;
        // State 0 marks a member as present, -1 an empty entry.
        for (int32_t i = 0; i < count; ++i) room.members[i].state = 0;
    }

    DatagramBus bus;
    DatagramBus::Link& link;
    NetRoomState room;
    NetChannelSet channels;
    NetFighterList fighters;
};

TEST(ReadyHandshake, WaitsForGoOneThenPassesBothPhasesInStep) {
    ReadyMachine m;
    NetReadyHandshake ready;
    ready.received_one = true;  // the peer was quicker, before the Init
    ready.Init(kNetReadyLobby);
    EXPECT_TRUE(ready.received_one) << "Init keeps a received flag";
    // Step returns true while the handshake is active, even when it is merely waiting for go_one.
    for (int frame = 0; frame < 5; ++frame) EXPECT_TRUE(ready.Step(m.Links()));
    EXPECT_EQ(ready.state, 1);
    EXPECT_TRUE(m.Sent().empty()) << "nothing goes out before go one";

    // go_one moves state 1 to 2 and sends the phase one message; state 2 then waits for the
    // peer's. go_two does the same for phase two, from state 3 to 4.
    ready.go_one = true;
    ready.Step(m.Links());
    EXPECT_EQ(ready.state, 2);
    using Body = std::vector<uint8_t>;
    EXPECT_EQ(m.Sent(), (std::vector<std::pair<uint64_t, Body>>{{kPeer, Body{176, 0}}}));
    ready.Step(m.Links());
    EXPECT_EQ(ready.state, 3) << "the early phase one ends the wait at once";

    ready.go_two = true;
    ready.Step(m.Links());
    EXPECT_EQ(ready.state, 4);
    EXPECT_EQ(m.Sent(), (std::vector<std::pair<uint64_t, Body>>{{kPeer, Body{177, 0}}}));
    ready.Step(m.Links());
    EXPECT_FALSE(ready.done) << "the peer's phase two has not come";
    ready.received_two = true;
    // The step that finishes still returns true; the next one returns false.
    EXPECT_TRUE(ready.Step(m.Links()));
    EXPECT_TRUE(ready.done);
    EXPECT_EQ(ready.state, 5);
    EXPECT_FALSE(ready.Step(m.Links())) << "a finished handshake is not active";
    // Clear drops the received flags that Init keeps. Init cannot drop them, because a quick
    // peer's message may come before it.
    ready.Clear();
    EXPECT_FALSE(ready.received_one);
    EXPECT_EQ(ready.state, 0);
}

TEST(ReadyHandshake, RoomAnnouncementsGoToEveryOtherMemberWithTheFightersPosition) {
    using Body = std::vector<uint8_t>;
    struct Case {
        const char* what;
        uint16_t count, own;
        NetFighterList fighters;
        std::vector<int32_t> absent;  // member entries that are empty
        std::vector<std::pair<uint64_t, Body>> sent;
    };
    // The body is 0, 147 and then the sender's place in the fighter list as two big-endian bytes.
    // Own index 2 in {0, 2, 1} stands at position 1, so 0, 1 is sent; a member not listed sends
    // 0xFF, 0xFF.
    const Case cases[] = {
        {"alone in the room", 1, 0, {1, {0}}, {}, {}},
        {"fighter at position 1", 3, 2, {3, {0, 2, 1}}, {}, {{100, Body{0, 147, 0, 1}}, {101, Body{0, 147, 0, 1}}}},
        {"not in the list", 2, 1, {2, {0, 4}}, {}, {{100, Body{0, 147, 0xFF, 0xFF}}}},
        {"a count of 1 searches two", 3, 1, {1, {0, 1}}, {2}, {{100, Body{0, 147, 0, 1}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReadyMachine m;
        m.Room(c.count, c.own);
        // An empty entry gets no message although its index is below the room's count.
        for (int32_t index : c.absent) m.room.members[index].state = -1;
        m.fighters = c.fighters;
        NetReadyHandshake ready;
        ready.Init(kNetReadyRoom);
        ready.go_one = true;
        ready.Step(m.Links());
        // The handshake moves on even where there was nobody to tell, as in the first row.
        EXPECT_EQ(ready.state, 2);
        EXPECT_EQ(m.Sent(), c.sent);
    }
}

TEST(ReadyHandshake, SpectatorsCollectBothFightersAndIgnoreOtherPositions) {
    NetReadyHandshake ready;
    NetReadyPair pair;
    pair.Init();
    // The third argument says whether this machine is watching. If so, the message goes to the
    // pair under the fighter's position; otherwise it goes to the handshake.
    NetReady_OnRoomMessage(kNetReadyRoomOne, 2, true, ready, pair);
    NetReady_OnRoomMessage(kNetReadyRoomOne, kNetFighterNotFound, true, ready, pair);
    pair.Step();
    EXPECT_EQ(pair.state, 1) << "positions past the fighters change nothing";
    EXPECT_EQ(pair.phase_one, (std::array<bool, 2>{false, false}));

    NetReady_OnRoomMessage(kNetReadyRoomOne, 0, true, ready, pair);
    NetReady_OnRoomMessage(kNetReadyRoomOne, 1, true, ready, pair);
    // Both positions must have reported phase one before the pair moves from state 1 to 2, and
    // both again for phase two.
    pair.Step();
    EXPECT_EQ(pair.state, 2);
    NetReady_OnRoomMessage(kNetReadyRoomTwo, 1, true, ready, pair);
    pair.Step();
    EXPECT_EQ(pair.state, 2) << "one fighter's phase two alone";
    NetReady_OnRoomMessage(kNetReadyRoomTwo, 0, true, ready, pair);
    pair.Step();
    EXPECT_TRUE(pair.done);
    EXPECT_EQ(pair.state, 3);
    EXPECT_FALSE(ready.received_one || ready.received_two) << "a watching machine's handshake is left alone";

    // Position 7 would be ignored by the pair, but the handshake does not look at the position at
    // all.
    NetReady_OnRoomMessage(kNetReadyRoomTwo, 7, false, ready, pair);
    EXPECT_TRUE(ready.received_two) << "a fighting machine takes any sender";
}

TEST(ReadyHandshake, FighterPositions) {
    const NetFighterList list{3, {4, 2, 7}};
    EXPECT_EQ(NetFighter_Position(list, 2), 1);
    EXPECT_EQ(NetFighter_Position(list, 7), 2);
    EXPECT_EQ(NetFighter_Position(list, 5), kNetFighterNotFound);
    // Two entries are searched even with a count of 1, so index 2 is found at position 1.
    EXPECT_EQ(NetFighter_Position(NetFighterList{1, {4, 2}}, 2), 1);
    EXPECT_TRUE(NetFighter_Fights(1));
    // A position that was not found also counts as fighting, so this test cannot tell whether a
    // machine is missing from the list.
    EXPECT_TRUE(NetFighter_Fights(kNetFighterNotFound));
    EXPECT_FALSE(NetFighter_Fights(2));
}

}  // namespace

// The network service's endpoint, availability and watch, and the match
// relay's peer record and item stream.
#include <gtest/gtest.h>

#include <climits>

#include "datagram_bus.h"
#include "files/byte_writer.h"
#include "loopback_peers.h"
#include "net/net_relay.h"
#include "net/net_service.h"

namespace {

constexpr uint64_t kA = 1, kB = 2;

// The service is declared last, so it is destroyed before the peers, room and tunnel it was given.
// The first test depends on this order, as it ends with the endpoint running again.
struct Service {
    Service() : peers({kA, kB}), tunnel_link(peers[0]), tunnel(tunnel_link), service(peers[0], room, &tunnel, members) {}
    LoopbackPeers peers;
    NetRoomState room;
    NetTunnelLink tunnel_link;
    DatagramTunnel tunnel;
    ConnectSessionMembers members{nullptr, nullptr};
    NetService service;
};

// A second start succeeds with 0 but leaves the thread count at 1; after a stop, the next start
// makes a new thread and the count becomes 2.
TEST(NetworkService, StartingTheEndpointTwiceStartsOneThread) {
    Service s;
    EXPECT_TRUE(s.service.IsStopped());
    EXPECT_EQ(s.service.StartEndpoint(), 0);
    EXPECT_EQ(s.service.StartEndpoint(), 0);
    EXPECT_EQ(s.service.ThreadStarts(), 1);
    EXPECT_TRUE(s.service.Receiver().Running());
    // The thread handles what comes: a ping from B is answered.
    const std::vector<uint8_t> ping = {kNetPing, 0, 0, 0, 0, 9};
    NetPeer_SendTo(s.peers[1], ping.data(), int32_t(ping.size()), NetPeerAddress{kA});
    std::vector<PeerMessage> got;
    EXPECT_TRUE(WaitUntil([&] { return NetPeer_RecvFrom(s.peers[1], &got) > 0; }));
    s.service.StopEndpoint();
    EXPECT_TRUE(s.service.IsStopped());
    EXPECT_FALSE(s.service.Receiver().Running());
    EXPECT_EQ(s.service.StartEndpoint(), 0);
    EXPECT_EQ(s.service.ThreadStarts(), 2);
}

TEST(NetworkService, StateFromTheJoinedRoom) {
    struct Case {
        int32_t operation, room, value_flag, value, fault, expected;
    };
    // The rows fix the order of the checks. A service fault wins over an ended operation, so -1
    // gives 3 and not 5. A failed room gives 7 even while the operation is pending. For -2 the
    // value counts only with its flag set: value 1 gives 17 with the flag and 6 without.
    const Case cases[] = {
        {4, 3, 0, 0, 0, 0},   // pending in a live room
        {-1, 0, 0, 0, 0, 5},  // the operation ended with -1
        {-2, 0, 1, 1, 0, 17}, // a notice value 1
        {-2, 0, 1, 2, 0, 6},  // another notice value
        {-2, 0, 0, 1, 0, 6},
        {4, 8, 0, 0, 0, 7},   // the room failed
        {-3, 0, 0, 0, 0, 7},
        {-1, 0, 0, 0, 1, 3},  // a service fault first
    };
    for (const Case& c : cases) {
        Service s;
        NetServiceStatus status;
        status.room_operation_status = [&] { return c.operation; };
        status.room_state = [&] { return c.room; };
        status.room_value_flag = [&] { return c.value_flag; };
        status.room_value = [&] { return c.value; };
        status.service_fault = [&] { return c.fault; };
        s.service.SetStatus(status);
        EXPECT_EQ(s.service.GetState(), c.expected) << c.operation << " " << c.room << " " << c.value;
    }
}

TEST(NetworkService, TheWatchStopsOnAnIdleRoomAndMeasuresARunningOne) {
    Service s;
    s.service.WatchArm(false);
    s.service.WatchStep();
    EXPECT_TRUE(s.service.Watch().stopped);
    EXPECT_EQ(s.service.Watch().counter, 1);

    int32_t operation = 2;
    NetServiceStatus status;
    // The lambda reads the local variable by reference, so changing operation later changes what
    // the watch sees without another SetStatus.
    status.room_operation_status = [&] { return operation; };
    s.service.SetStatus(status);
    s.service.WatchArm(false);
    // Eight steps with a running operation must not stop the watch; the first step after operation
    // drops to 0 must.
    for (int i = 0; i < 8; ++i) s.service.WatchStep();
    EXPECT_FALSE(s.service.Watch().stopped);
    operation = 0;
    s.service.WatchStep();
    EXPECT_TRUE(s.service.Watch().stopped);
}

// ---- the relay ----

struct Relay {
    // The link refers to an object handed out by the bus, and the relay uses that link, so bus,
    // link and relay must stay declared in this order. Remote side 1 decides that delivered
    // records appear under Records(1), and serial 5 is the one that incoming streams have to
    // carry.
    explicit Relay(uint64_t self = kA, uint64_t other = kB) : peer_id(other), link(bus.Add(self)), relay(link) {
        ConnectSessionMember peer;
        peer.account_id = other;
        peer.peer_address = NetPeerAddress{other};
        relay.SetPeer(peer, 2);
        relay.remote_side = 1;
        relay.stream_serial = 5;
    }
    // An item of n records with length L (n records need 1 + 13 n bytes).
    static void Item(ByteWriter& w, uint32_t sequence, uint8_t count, uint16_t length) {
        w.BeU32(sequence);
        w.U8(0);
        w.BeU16(length);
        w.U8(count);
        for (uint8_t i = 0; i < count; ++i) {
            w.BeU32(sequence);
            w.BeU32(i);
            w.BeU32(0);
            w.U8(0);
        }
        // Pads the item to its stated length: 14 with one 13-byte record needs nothing. The length
        // must be at least 1 + 13 n, or this count would go below zero, so items that do not fit
        // are written by hand in their own test.
        w.Zeros(length - 1 - kNetRelayRecordBytes * count);
    }
    void Stream(uint8_t type, const std::vector<uint32_t>& sequences, uint16_t length = 14, uint8_t serial = 5) {
        std::vector<uint8_t> bytes;
        ByteWriter w(bytes);
        w.U8(type);
        w.BeU64(peer_id);
        w.U8(serial);
        w.U8(uint8_t(sequences.size()));
        for (uint32_t sequence : sequences) Item(w, sequence, 1, length);
        Take(bytes);
    }
    // Stands in for the receiver's dispatch: the datagram passes the common check before a relay
    // handler sees it. A failed ASSERT leaves this helper only, not the calling test.
    void Take(const std::vector<uint8_t>& bytes) {
        NetRecvDatagram datagram;
        NetDatagram_Load(&datagram, PeerMessage{peer_id, uint8_t(kNetPeerChannel), bytes});
        ASSERT_EQ(NetDatagram_Check(datagram), NetDatagramCheck::Ok);
        const uint8_t type = bytes[0];
        if (type == kNetRelayStream || type == kNetRelayStreamSecond) relay.HandleItems(datagram, type == kNetRelayStreamSecond);
        if (type == kNetRelayResend) relay.HandleResendRequest(datagram);
        if (type == kNetRelayPause) relay.HandlePause(datagram);
    }
    // The sequences asked for since the last call.
    std::vector<uint32_t> Requests() {
        std::vector<uint32_t> asked;
        for (const DatagramBus::Sent& sent : bus.in_flight) {
            if (sent.bytes[0] != kNetRelayResend) continue;
            // The first sequence follows 11 bytes of type, id, serial and count. Just that one is
            // read, so a request listing several would show up here as its first.
            ByteReader r(sent.bytes.data() + 11, 4);
            asked.push_back(r.BeU32());
        }
        // Clears other datagrams too, such as pauses, so a test that wants to see those must read
        // the bus before calling this.
        bus.in_flight.clear();
        return asked;
    }

    uint64_t peer_id;
    DatagramBus bus;
    DatagramBus::Link& link;
    NetRelay relay;
};

TEST(NetworkService, RelayItemsThatDoNotFitAreDropped) {
    struct Case {
        const char* what;
        uint16_t length;
        uint8_t count;
        bool truncated;
    };
    // These pass the common check in Take, so it is the item handler that has to drop them. Two
    // records need 1 + 2 * 13 = 27 bytes and the second case declares 14; the third declares 200
    // but has 21 bytes left, counting the record count.
    const Case cases[] = {
        {"an item longer than a slot", 300, 1, false},
        {"more records than the length holds", 14, 2, false},
        {"an item past the datagram's end", 200, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Relay r;
        std::vector<uint8_t> bytes;
        ByteWriter w(bytes);
        w.U8(kNetRelayStream);
        w.BeU64(kB);
        w.U8(5);
        w.U8(1);
        w.BeU32(0);
        w.U8(0);
        w.BeU16(c.length);
        w.U8(c.count);
        w.Zeros(c.truncated ? 20 : c.length - 1);
        r.Take(bytes);
        EXPECT_EQ(r.relay.ReceiveBase(), 0u);
        EXPECT_TRUE(r.relay.Records(1).empty());
    }
    Relay r;
    r.Stream(kNetRelayStream, {0});
    EXPECT_EQ(r.relay.ReceiveBase(), 1u) << "a good item is delivered";
    EXPECT_EQ(r.relay.Records(1).size(), 1u);
}

TEST(NetworkService, RelayHoldsItemsUntilTheGapIsFilled) {
    Relay r;
    r.Stream(kNetRelayStream, {2});
    EXPECT_EQ(r.Requests(), (std::vector<uint32_t>{0, 1}));
    r.Stream(kNetRelayStream, {3});
    // Item 2 is already held, so the request repeats just the gap of 0 and 1. Nothing is delivered
    // until both arrive, and then all four go out in order and the base jumps from 0 to 4.
    EXPECT_EQ(r.Requests(), (std::vector<uint32_t>{0, 1}));
    EXPECT_EQ(r.relay.ReceiveBase(), 0u);
    r.Stream(kNetRelayStream, {0, 1});
    EXPECT_EQ(r.relay.ReceiveBase(), 4u);
    EXPECT_EQ(r.relay.Records(1).size(), 4u);
    EXPECT_TRUE(r.relay.Records(0).empty());
    // Another stream serial is ignored; a resend older than the window
    // drops the rest of its datagram.
    r.Stream(kNetRelayStream, {4}, 14, 6);
    EXPECT_EQ(r.relay.ReceiveBase(), 4u);
    // Order within the datagram matters: 1 lies before the window and ends the reading, so 4 is
    // not taken. With 4 in front it is delivered first, and the base moves to 5.
    r.Stream(kNetRelayStreamSecond, {1, 4});
    EXPECT_EQ(r.relay.ReceiveBase(), 4u);
    r.Stream(kNetRelayStreamSecond, {4, 1});
    EXPECT_EQ(r.relay.ReceiveBase(), 5u);
}

TEST(NetworkService, AResendRequestForNothingStoredStartsTheRequestersPacing) {
    int64_t now = 0;
    // The time source is a lambda without captures, so it reaches the test's clock through this
    // static pointer.
    static int64_t* clock = &now;
    NetTime_SetSource([] { return *clock; }, 60);
    Relay requester(kA, kB), sender(kB, kA);
    std::vector<uint8_t> request(15);
    ByteWriter w(request.data(), request.size());
    w.U8(kNetRelayResend);
    w.BeU64(kA);
    w.U8(5);
    w.U8(1);
    w.BeU32(0);
    sender.Take(request);
    ASSERT_EQ(sender.bus.in_flight.size(), 1u);
    // Copied out of the sender's bus, because the test carries it to the requester itself; nothing
    // moves between the two relays on its own.
    std::vector<uint8_t> pause = sender.bus.in_flight[0].bytes;
    EXPECT_EQ(pause[0], kNetRelayPause);
    EXPECT_FALSE(requester.relay.Pacing());
    requester.Take(pause);
    EXPECT_TRUE(requester.relay.Pacing());
    // No time has passed since the pause, so this step must ask for nothing. After ten frames the
    // next step asks for sequence 0 once and ends the pacing.
    requester.relay.StepPacing();
    EXPECT_TRUE(requester.Requests().empty());
    now += 10;  // ten frames later the missing item is asked for again
    requester.relay.StepPacing();
    EXPECT_EQ(requester.Requests(), std::vector<uint32_t>{0});
    EXPECT_FALSE(requester.relay.Pacing());
    // The source reads a local variable of this test, so it has to be removed before that variable
    // goes away.
    NetTime_SetSource(nullptr, 0);
}

TEST(NetworkService, RelaySidesSerialsAndDelay) {
    Relay r;
    r.relay.SetSerials(0, 11, 22);
    r.relay.SetSides(0, 1);
    EXPECT_EQ(r.relay.side0_serial, 11u);
    // Side 0's serial is the own one, 11, while this machine is side 0, and the other's, 22, once
    // the sides are swapped.
    r.relay.SetSides(1, 0);
    EXPECT_EQ(r.relay.side0_serial, 22u);
    uint8_t bytes[12];
    r.relay.EncodeSerials(bytes);
    Relay other;
    ByteReader reader(bytes, sizeof bytes);
    ASSERT_TRUE(other.relay.DecodeSerials(reader));
    EXPECT_EQ(other.relay.own_serial, 11u);

    struct Case {
        uint32_t line_us;
        int32_t distance;
        uint8_t delay;
    };
    // The delay grows with the distance above 2 and stops at 6: distance 4 gives 2, 8 gives 6, and
    // INT_MAX also gives 6. A line time of 0 counts as the farthest distance, not the nearest.
    for (const Case& c : {Case{20000, 2, 0}, Case{31000, 2, 0}, Case{31980, 4, 2}, Case{80000, 6, 4},
                          Case{120000, 8, 6}, Case{200000, INT_MAX, 6}, Case{0, INT_MAX, 6}}) {
        EXPECT_EQ(NetLine_Distance(c.line_us), c.distance) << c.line_us;
        ConnectSessionMember member;
        member.account_id = kB;
        r.relay.SetPeer(member, c.distance);
        EXPECT_EQ(r.relay.delay, c.delay) << c.line_us;
    }
}

}  // namespace

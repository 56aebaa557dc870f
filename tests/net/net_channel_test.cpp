/*
 * Runs reliable channels over an in-memory datagram bus and checks order, acknowledgement, limits
 * and resending. Most tests hold one end: they build the peer's datagrams by hand, feed them
 * through the same header parsing a receiver does, and read what the channel sent from the bus's
 * in_flight list. One test joins two channels over a bus that loses datagrams, and another checks
 * how a channel set picks the channel for a scope. Sequence numbers start at 0 after a Reset, and
 * in_flight keeps growing until a test clears it, so the clears decide which sends a later check
 * counts.
 */
#include "net/net_channel.h"

#include <gtest/gtest.h>

#include "datagram_bus.h"
#include "files/byte_writer.h"

namespace {

constexpr uint64_t kA = 11, kB = 22, kStranger = 33;

// The header is type (1 byte), sender (8), scope (2) and sequence (4), big-endian, 15 bytes in
// all. The sequence therefore starts at offset 11, and a 128-byte slot leaves 113 bytes for the
// message, which is fill repeated.
std::vector<uint8_t> ChannelDatagram(uint8_t type, uint64_t sender, uint16_t scope, uint32_t sequence,
                                     size_t message_bytes = 0, uint8_t fill = 0) {
    std::vector<uint8_t> bytes;
    ByteWriter writer(bytes);
    writer.U8(type);
    writer.BeU64(sender);
    writer.BeU16(scope);
    writer.BeU32(sequence);
    writer.Bytes(std::vector<uint8_t>(message_bytes, fill).data(), message_bytes);
    return bytes;
}

NetRecvDatagram Received(uint64_t from, const std::vector<uint8_t>& bytes) {
    NetRecvDatagram datagram;
    // The sender is given twice, here by the transport and again inside the header; the tests pass
    // the same id for both.
    NetDatagram_Load(&datagram, PeerMessage{from, uint8_t(kNetPeerChannel), bytes});
    return datagram;
}

// Hands a datagram to a channel as the receive thread would.
bool Feed(NetChannel& channel, uint64_t from, const std::vector<uint8_t>& bytes) {
    const NetRecvDatagram datagram = Received(from, bytes);
    ByteReader reader = datagram.Reader();
    // The type byte is read off first, since the header reader starts at the sender.
    reader.U8();
    NetChannelHeader header;
    EXPECT_TRUE(NetDatagram_ReadChannelHeader(reader, &header));
    // The result says whether the datagram was meant for this channel, not whether its message was
    // kept.
    return bytes[0] == kNetChannelMessage ? channel.OnMessage(datagram, header) : channel.OnAck(datagram, header);
}

// B's match channel to A; what B sends stays on the bus.
struct MatchChannel {
    DatagramBus bus;
    // The bus must be declared before the channel, whose initialiser takes a link from it.
    NetChannel channel{bus.Add(kB)};
    explicit MatchChannel(uint16_t scope = kNetScopeMatch, size_t slot = 128, uint16_t interval = 10) {
        channel.Init(scope, slot, interval);
        // Init sets the sizes and the interval, Reset names the peer; until then a channel accepts
        // nothing.
        channel.Reset(NetPeerAddress{kA});
    }
    // The acknowledgements B sent, by sequence, and the bus emptied.
    std::vector<uint32_t> Acks() {
        std::vector<uint32_t> acks;
        for (const DatagramBus::Sent& sent : bus.in_flight) {
            EXPECT_EQ(sent.to, kA);
            // Offset 11 is where the sequence lies, after 1 + 8 + 2 bytes. Messages in the list
            // are passed over here but cleared with the rest.
            if (sent.bytes[0] == kNetChannelAck) acks.push_back(ByteReader(sent.bytes.data() + 11, 4).BeU32());
        }
        bus.in_flight.clear();
        return acks;
    }
};

TEST(ReliableChannel, ReceivesInOrderAcknowledgingWhatItKeepsOrHad) {
    MatchChannel m;
    std::vector<uint8_t> out;
    const uint16_t scope = kNetScopeMatch;
    EXPECT_TRUE(Feed(m.channel, kA, ChannelDatagram(kNetChannelMessage, kA, scope, 1, 3, 0xB1)));
    EXPECT_EQ(m.Acks(), std::vector<uint32_t>{1}) << "one ahead is acknowledged";
    EXPECT_FALSE(m.channel.Ready());
    EXPECT_EQ(m.channel.Receive(&out), -1) << "but waits for the one before it";
    // Sequence 0 fills the gap, so both it and the stored 1 can now be read without 1 being sent
    // again.
    EXPECT_TRUE(Feed(m.channel, kA, ChannelDatagram(kNetChannelMessage, kA, scope, 0, 2, 0xB0)));
    EXPECT_EQ(m.Acks(), std::vector<uint32_t>{0});
    EXPECT_TRUE(m.channel.Ready());
    ASSERT_EQ(m.channel.Receive(&out), 2);
    EXPECT_EQ(out, std::vector<uint8_t>(2, 0xB0));
    ASSERT_EQ(m.channel.Receive(&out), 3);
    EXPECT_EQ(out, std::vector<uint8_t>(3, 0xB1));
    EXPECT_EQ(m.channel.Receive(&out), -1);

    // The repeat carries other bytes, 0xEE, so storing it would show. It must be acknowledged
    // again because the first acknowledgement may have been lost, and the sender would otherwise
    // keep resending.
    EXPECT_TRUE(Feed(m.channel, kA, ChannelDatagram(kNetChannelMessage, kA, scope, 1, 3, 0xEE)));
    EXPECT_EQ(m.Acks(), std::vector<uint32_t>{1}) << "a repeat is acknowledged again";
    EXPECT_EQ(m.channel.Receive(&out), -1) << "and not stored";
}

TEST(ReliableChannel, RefusesWhatItCannotKeep) {
    MatchChannel m;
    const struct {
        const char* what;
        std::vector<uint8_t> datagram;
        uint64_t from;
        bool taken;
    } kCases[] = {
        {"a 600-byte message for 128-byte slots", ChannelDatagram(kNetChannelMessage, kA, 0, 0, 600), kA, true},
        {"one byte past the slot", ChannelDatagram(kNetChannelMessage, kA, 0, 0, 114), kA, true},
        {"64 ahead", ChannelDatagram(kNetChannelMessage, kA, 0, 64, 1), kA, true},
        {"65 behind", ChannelDatagram(kNetChannelMessage, kA, 0, uint32_t(-65), 1), kA, true},
        {"another scope", ChannelDatagram(kNetChannelMessage, kA, 1, 0, 1), kA, false},
        {"another sender", ChannelDatagram(kNetChannelMessage, kStranger, 0, 0, 1), kStranger, false},
    };
    std::vector<uint8_t> out;
    // The cases share one channel that still expects sequence 0. None may store anything or move
    // that on, which the accepted message after the loop confirms.
    for (const auto& c : kCases) {
        EXPECT_EQ(Feed(m.channel, c.from, c.datagram), c.taken) << c.what;
        // No acknowledgement goes out for a dropped message, even one the channel claimed as its
        // own; acknowledging it would tell the sender that it had arrived.
        EXPECT_TRUE(m.Acks().empty()) << c.what;
        EXPECT_EQ(m.channel.Receive(&out), -1) << c.what;
    }
    // 113 bytes and the 15 of the header fill the 128-byte slot exactly; the refused 114 was one
    // too many.
    EXPECT_TRUE(Feed(m.channel, kA, ChannelDatagram(kNetChannelMessage, kA, 0, 0, 113, 7))) << "the largest that fits";
    EXPECT_EQ(m.Acks(), std::vector<uint32_t>{0});
    EXPECT_EQ(m.channel.Receive(&out), 113);

    NetChannel unbound(m.bus.Add(kA));
    unbound.Init(kNetScopeMatch, 128, 10);
    // Scope and size both fit, so the missing Reset is what makes the channel refuse this.
    EXPECT_FALSE(Feed(unbound, 0, ChannelDatagram(kNetChannelMessage, 0, 0, 0, 1))) << "a channel without a peer takes nothing";
}

TEST(ReliableChannel, SendsUpToSixtyTwoPendingAndResendsOnItsInterval) {
    // Scope, slot size and resend interval in calls of ResendDue. The largest messages come to
    // 113, 497 and 33 bytes.
    for (const auto& [scope, slot, interval] : {std::tuple{0, 128, 10}, std::tuple{1, 512, 6}, std::tuple{2, 48, 6}}) {
        MatchChannel m{uint16_t(scope), size_t(slot), uint16_t(interval)};
        const std::vector<uint8_t> message(m.channel.MaxMessageBytes(), 5);
        EXPECT_EQ(message.size(), size_t(slot) - kNetChannelHeaderBytes);
        EXPECT_FALSE(m.channel.SendReliable(message.data(), message.size() + 1)) << "longer than a slot holds";
        // These take sequences 0 to 61 and stay pending until each is acknowledged.
        for (int i = 0; i < kNetChannelMaxPending; ++i) ASSERT_TRUE(m.channel.SendReliable(message.data(), message.size()));
        EXPECT_FALSE(m.channel.SendReliable(message.data(), 1)) << "the 63rd while 62 wait";
        ASSERT_EQ(m.bus.in_flight.size(), size_t(kNetChannelMaxPending)) << "and it was not sent";
        // Comparing the whole datagram checks the layout as well: own id kB as sender, and 61 as
        // the last sequence used.
        EXPECT_EQ(m.bus.in_flight.back().bytes, ChannelDatagram(kNetChannelMessage, kB, uint16_t(scope), 61, message.size(), 5));
        m.bus.in_flight.clear();

        // The peer acknowledges all but sequence 7.
        for (uint32_t s = 0; s < uint32_t(kNetChannelMaxPending); ++s)
            if (s != 7) {
                // Acknowledgements count one by one. Those for 8 to 61 do not cover the missing 7,
                // which stays pending.
                EXPECT_TRUE(Feed(m.channel, kA, ChannelDatagram(kNetChannelAck, kA, uint16_t(scope), s)));
            }
        EXPECT_TRUE(Feed(m.channel, kA, ChannelDatagram(kNetChannelAck, kA, uint16_t(scope), 999))) << "an unknown one changes nothing";
        EXPECT_EQ(m.channel.PendingCount(), 1);
        std::vector<int> resent_on;
        for (int frame = 1; frame <= 3 * interval; ++frame) {
            // One call stands for one frame. With an interval of 10, sequence 7 goes out again on
            // frames 10, 20 and 30, and nothing else does.
            m.channel.ResendDue();
            for (const DatagramBus::Sent& sent : m.bus.in_flight) {
                EXPECT_EQ(ByteReader(sent.bytes.data() + 11, 4).BeU32(), 7u);
                resent_on.push_back(frame);
            }
            m.bus.in_flight.clear();
        }
        EXPECT_EQ(resent_on, (std::vector<int>{interval, 2 * interval, 3 * interval})) << "scope " << scope;
        EXPECT_TRUE(Feed(m.channel, kA, ChannelDatagram(kNetChannelAck, kA, uint16_t(scope), 7)));
        // With 7 acknowledged nothing is pending, and sending works again after the earlier
        // refusal.
        EXPECT_TRUE(m.channel.SendReliable(message.data(), 1));
    }
}

TEST(ReliableChannel, TwoEndsOverALossyBusDeliverEveryMessageOnceInOrder) {
    DatagramBus bus(9);
    NetChannel a(bus.Add(kA)), b(bus.Add(kB));
    // Both ends need the same scope. The 512-byte slots take 497-byte messages, enough for the 400
    // used here.
    for (NetChannel* channel : {&a, &b}) channel->Init(kNetScopeRoom, 512, 6);
    a.Reset(NetPeerAddress{kB});
    b.Reset(NetPeerAddress{kA});
    constexpr uint32_t kMessages = 500;
    uint32_t sent = 0, received = 0;
    std::vector<uint8_t> out;
    for (int frame = 0; received < kMessages; ++frame) {
        // The bound makes a stalled exchange fail instead of looping for ever.
        ASSERT_LT(frame, 20000);
        while (sent < kMessages) {
            // Length and fill both come from the number: message 450 is 51 bytes of 194. The
            // receiver rebuilds the same from its own count, so a lost, repeated or swapped
            // message fails the comparison.
            const std::vector<uint8_t> message(1 + sent % 400, uint8_t(sent));
            // A refusal means too many are pending. The count stays as it is, so the same message
            // is tried again next frame.
            if (!a.SendReliable(message.data(), message.size())) break;
            ++sent;
        }
        bus.Deliver([&](uint64_t to, NetRecvDatagram& datagram) {
            ByteReader reader = datagram.Reader();
            const uint8_t type = reader.U8();
            NetChannelHeader header;
            ASSERT_TRUE(NetDatagram_ReadChannelHeader(reader, &header));
            // The receiver's id picks the end: messages arrive at b, their acknowledgements at a.
            NetChannel& at = to == kA ? a : b;
            ASSERT_TRUE(type == kNetChannelMessage ? at.OnMessage(datagram, header) : at.OnAck(datagram, header));
        }, 10, 10);
        while (b.Receive(&out) >= 0) {
            ASSERT_EQ(out, std::vector<uint8_t>(1 + received % 400, uint8_t(received)));
            ++received;
        }
        // The resend timers advance once per frame, after delivery, so an acknowledgement that has
        // just arrived stops a resend that would fall due now.
        a.ResendDue();
        b.ResendDue();
    }
}

TEST(ReliableChannel, ChannelSetDispatchesByScope) {
    DatagramBus bus;
    NetRoomState room;
    NetChannelSet set(bus.Add(kB), room);
    set.Init();
    set.match.Reset(NetPeerAddress{kA});
    set.members[4].Reset(NetPeerAddress{kStranger});
    set.second_receive.Reset(NetPeerAddress{kA});
    // The second link uses two channels for one peer and one scope, so type must decide between
    // them: messages go to the receive half, acknowledgements to the send half.
    set.second_send.Reset(NetPeerAddress{kA});
    // 33 bytes are the most a 48-byte slot holds after the header. This leaves sequence 0 pending
    // for the acknowledgement below.
    ASSERT_TRUE(set.second_send.SendReliable(std::vector<uint8_t>(33).data(), 33)) << "48-byte slots";
    // Drops the send itself, so that the final count sees just the acknowledgements.
    bus.in_flight.clear();

    // Members share the room scope, so the sender's id has to find the channel, here index 4.
    set.OnDatagram(Received(kStranger, ChannelDatagram(kNetChannelMessage, kStranger, kNetScopeRoom, 0, 400)));
    set.OnDatagram(Received(kA, ChannelDatagram(kNetChannelMessage, kA, kNetScopeSecondLink, 0, 2)));
    set.OnDatagram(Received(kA, ChannelDatagram(kNetChannelAck, kA, kNetScopeSecondLink, 0)));
    set.OnDatagram(Received(kA, ChannelDatagram(kNetChannelMessage, kA, 3, 0, 2)));
    EXPECT_TRUE(set.members[4].Ready()) << "the member channel whose peer sent it";
    EXPECT_TRUE(set.second_receive.Ready());
    EXPECT_EQ(set.second_send.PendingCount(), 0) << "acknowledgements of scope 2 reach the send half";
    EXPECT_FALSE(set.match.Ready());
    EXPECT_EQ(bus.in_flight.size(), 2u) << "the two messages acknowledged, scope 3 ignored";
}

// Reads everything the channel has ready, by the first byte of each message.
std::vector<uint8_t> ReadAll(NetChannel& channel) {
    std::vector<uint8_t> firsts, out;
    while (channel.Receive(&out) >= 0) firsts.push_back(out.empty() ? 0 : out[0]);
    return firsts;
}

TEST(ReliableChannel, LocalPostsNeverTakeThePeersSequenceNumbers) {
    MatchChannel m;
    const uint16_t scope = kNetScopeMatch;
    EXPECT_TRUE(Feed(m.channel, kA, ChannelDatagram(kNetChannelMessage, kA, scope, 0, 1, 0xB0)));
    // Sequence 2 is held back, waiting for 1, while the posts below are made.
    EXPECT_TRUE(Feed(m.channel, kA, ChannelDatagram(kNetChannelMessage, kA, scope, 2, 1, 0xB2)));
    const uint8_t first = 0x10, second = 0x11;
    ASSERT_TRUE(m.channel.Post(&first, 1));
    ASSERT_TRUE(m.channel.Post(&second, 1)) << "two posts in one frame";
    EXPECT_FALSE(m.channel.Post(std::vector<uint8_t>(114).data(), 114)) << "longer than a slot holds";
    EXPECT_TRUE(Feed(m.channel, kA, ChannelDatagram(kNetChannelMessage, kA, scope, 1, 1, 0xB1)));
    EXPECT_EQ(m.Acks(), (std::vector<uint32_t>{0, 2, 1})) << "posting sends nothing";
    // The posts come after 0, the last message then in order, and before 1 and 2. Had a post used
    // up number 1, the peer's own 1 would have looked like a repeat and been lost.
    EXPECT_EQ(ReadAll(m.channel), (std::vector<uint8_t>{0xB0, 0x10, 0x11, 0xB1, 0xB2}))
        << "the posts after what had arrived in order, and the peer's 1 and 2 kept";

    // The read above emptied the queue, so the count of unread posts starts from zero here.
    for (size_t i = 0; i < kNetChannelMaxLocal; ++i) ASSERT_TRUE(m.channel.Post(&first, 1));
    EXPECT_FALSE(m.channel.Post(&first, 1)) << "too many posts unread";
    m.channel.Reset(NetPeerAddress{kA});
    EXPECT_FALSE(m.channel.Ready()) << "a reset drops the posts";
    EXPECT_EQ(ReadAll(m.channel), std::vector<uint8_t>{});
}

TEST(ReliableChannel, PostsMixedWithReceivedMessagesAcrossTurnsOfTheRing) {
    MatchChannel m;
    std::vector<uint8_t> expected, got;
    uint32_t sequence = 0;
    // 240 messages from the peer, some out of order, with posts between
    // them: the ring of 128 slots turns over, and so does its base.
    for (int32_t round = 0; round < 120; ++round) {
        // 120 rounds give the values 0 to 239, which fit a byte and never meet the 0xFF that marks
        // a post.
        const uint8_t early = uint8_t(2 * round), late = uint8_t(2 * round + 1);
        // Every fourth round swaps its pair: round 1 delivers sequence 3 before 2. The expected
        // order stays the same.
        if (round % 4 == 1) {
            Feed(m.channel, kA, ChannelDatagram(kNetChannelMessage, kA, 0, sequence + 1, 1, late));
            Feed(m.channel, kA, ChannelDatagram(kNetChannelMessage, kA, 0, sequence, 1, early));
        } else {
            Feed(m.channel, kA, ChannelDatagram(kNetChannelMessage, kA, 0, sequence, 1, early));
            Feed(m.channel, kA, ChannelDatagram(kNetChannelMessage, kA, 0, sequence + 1, 1, late));
        }
        sequence += 2;
        expected.push_back(early);
        expected.push_back(late);
        if (round % 3 == 0) {
            const uint8_t local = 0xFF;
            // Posted after both messages of the round have arrived, so it belongs behind them even
            // when they came swapped.
            ASSERT_TRUE(m.channel.Post(&local, 1));
            expected.push_back(local);
        }
        // Reading every fifth round lets at most 10 messages and 2 posts gather, so posts and
        // unread messages cross the ring's end together.
        if (round % 5 == 4) {
            const std::vector<uint8_t> read = ReadAll(m.channel);
            got.insert(got.end(), read.begin(), read.end());
        }
        m.bus.in_flight.clear();
    }
    const std::vector<uint8_t> read = ReadAll(m.channel);
    got.insert(got.end(), read.begin(), read.end());
    EXPECT_EQ(got, expected);
}

}  // namespace

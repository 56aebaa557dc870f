/*
 * Checks peer addresses, the socket handle, and sending and receiving between two peers on a
 * loopback link. peers[0] has id 1 and peers[1] id 2, and messages are addressed by id. Delivery
 * takes time, so tests wait for a message or a counter before judging what a receive returns.
 * Receiving comes in two forms: one message into a fixed buffer, or a batch added to a list.
 */
#include "services/net_peer.h"

#include <gtest/gtest.h>

#include "loopback_peers.h"

namespace {

constexpr uint64_t kA = 1, kB = 2;

TEST(NetPeer, AddressesCarryTheFamilyWordAndComparePeers) {
    const NetPeerAddress built = NetPeerAddress_FromPorts(kB, 1122, 1123);
    EXPECT_EQ(built.family, kNetPeerFamily);
    // The shift binds before the or, so the word is 24 + 512 = 536.
    EXPECT_EQ(built.family, 24 | 2 << 8) << "as two bytes: the record's length 24, then the IPv4 family 2";
    EXPECT_EQ(built.port, 1122);
    EXPECT_EQ(built.extra, 0u);
    EXPECT_EQ(built.port2, 1123);
    const NetPeerAddress from_record = NetPeerAddress_FromRecord(kB, 77, 1122, 3658);
    EXPECT_EQ(NetPeerAddress_WithPort2(from_record, 1123).extra, 77u);
    EXPECT_FALSE(NetPeerAddress_SamePeer(built, from_record)) << "the extra words differ";
    // The second port takes no part in the comparison: 1123 and 9 still count as the same peer,
    // while another id or extra word does not.
    EXPECT_TRUE(NetPeerAddress_SamePeer(built, NetPeerAddress_WithPort2(built, 9)));
    EXPECT_FALSE(NetPeerAddress_SamePeer(built, NetPeerAddress_FromPorts(kA, 1122, 1123)));
}

TEST(NetPeer, SocketHandleOpensAndStaysClosed) {
    NetPeerSocket socket;
    EXPECT_FALSE(NetPeerSocket_IsOpen(socket));
    EXPECT_EQ(NetPeerSocket_Open(socket, 1122, 1123), 0);
    EXPECT_TRUE(NetPeerSocket_IsOpen(socket));
    EXPECT_EQ(socket.port2, 1123);
    NetPeerSocket_Close(socket);
    // Closing twice must be harmless and leave the handle at -1.
    NetPeerSocket_Close(socket);
    EXPECT_EQ(socket.handle, -1);
}

TEST(NetPeer, ReceivingWithNothingWaitingLeavesTheSourceAlone) {
    LoopbackPeers peers({kA, kB});
    uint8_t buffer[kNetPeerRecvBytes];
    // The odd starting values make a write visible: with nothing waiting, the call returns 0 and
    // must leave both the address and its length as they are.
    NetPeerAddress source = NetPeerAddress_FromPorts(99, 5, 6);
    int32_t source_length = 24;
    EXPECT_EQ(NetPeer_RecvFrom(peers[0], buffer, &source, &source_length), 0);
    EXPECT_EQ(source.id, 99u);
    EXPECT_EQ(source.port, 5);
    EXPECT_EQ(source_length, 24);
}

TEST(NetPeer, ALongMessageArrivesAsItsFirst5120Bytes) {
    LoopbackPeers peers({kA, kB});
    std::vector<uint8_t> message(6000);
    // The factor 13 is odd, so the pattern repeats only after 256 bytes, and shifted or swapped
    // data would not match.
    for (size_t i = 0; i < message.size(); ++i) message[i] = uint8_t(i * 13);
    ASSERT_EQ(NetPeer_SendTo(peers[1], message.data(), int32_t(message.size()), NetPeerAddress_FromPorts(kA, 1, 2)),
              6000);
    std::vector<uint8_t> buffer(kNetPeerRecvBytes + 16, 0xEE);
    NetPeerAddress source = NetPeerAddress_FromPorts(99, 5, 6);
    int32_t source_length = 24;
    int32_t got = 0;
    // The predicate does the receiving itself and keeps the size in got, so the message is taken
    // exactly once. Of the 6000 bytes the last 880 are lost.
    ASSERT_TRUE(WaitUntil([&] { return (got = NetPeer_RecvFrom(peers[0], buffer.data(), &source, &source_length)) > 0; }));
    EXPECT_EQ(got, 5120);
    EXPECT_TRUE(std::equal(message.begin(), message.begin() + 5120, buffer.begin()));
    EXPECT_EQ(buffer[5120], 0xEE) << "nothing past the 5120 bytes is written";
    EXPECT_EQ(source.id, kB);
    EXPECT_EQ(source.port, 0) << "a received address carries the id alone";
    EXPECT_EQ(source.family, 0);
    EXPECT_EQ(source_length, 8);
}

TEST(NetPeer, APollTakesAtMost32MessagesInArrivalOrder) {
    LoopbackPeers peers({kA, kB});
    for (uint8_t i = 0; i < 40; ++i) NetPeer_SendTo(peers[1], &i, 1, NetPeerAddress_FromPorts(kA, 1, 2));
    // All 40 must have arrived before the first poll, or the batch sizes of 32, 8 and 0 would
    // depend on timing.
    ASSERT_TRUE(WaitUntil([&] { return peers[0].Stats().messages_delivered == 40; }));
    std::vector<PeerMessage> list;
    EXPECT_EQ(NetPeer_RecvFrom(peers[0], &list), 32);
    EXPECT_EQ(NetPeer_RecvFrom(peers[0], &list), 8);
    EXPECT_EQ(NetPeer_RecvFrom(peers[0], &list), 0);
    // Each poll adds to the list without clearing it, so the batches together give 40 messages in
    // the order sent.
    ASSERT_EQ(list.size(), 40u);
    for (uint8_t i = 0; i < 40; ++i) EXPECT_EQ(list[i].bytes, std::vector<uint8_t>{i});
}

TEST(NetPeer, ADatagramFromAnUnmappedEndpointIsNotDelivered) {
    LoopbackPeers peers({kA, kB});
    RawUdpSocket stranger;
    stranger.SendTo(peers.Endpoint(0), PeerDatagram_Build({kNetPeerChannel, PeerDatagramKind::Unreliable, kB, 0, 0}, {160}));
    // Waiting for the drop counter matters: an empty receive alone could mean that the datagram
    // had not arrived yet.
    ASSERT_TRUE(WaitUntil([&] { return peers[0].Stats().dropped_unknown_endpoint == 1; }));
    std::vector<PeerMessage> list;
    EXPECT_EQ(NetPeer_RecvFrom(peers[0], &list), 0);
}

TEST(NetPeer, SendingToAnUnknownPeerFails) {
    LoopbackPeers peers({kA, kB});
    const uint8_t byte = 0;
    EXPECT_EQ(NetPeer_SendTo(peers[0], &byte, 1, NetPeerAddress_FromPorts(7, 1, 2)), -1);
    // Here the peer is known, and the negative length alone causes the failure.
    EXPECT_EQ(NetPeer_SendTo(peers[0], &byte, -1, NetPeerAddress_FromPorts(kB, 1, 2)), -1);
}

}  // namespace

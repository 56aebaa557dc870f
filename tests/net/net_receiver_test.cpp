/*
 * Drives the receiver with hand-built datagrams, mostly by calling Handle on the test's own
 * thread, so a result can be checked as soon as the call returns. A datagram carries two
 * identities: the id the transport reports, passed to From, and the id that Datagram writes into
 * the bytes; many tests turn on whether the two agree. Effects are read from the shared room
 * state, from the receiver's counters, or from the answer that reaches peer B. Two tests start the
 * real thread instead and read its counters or recorded waits after Join.
 */
#include "net/net_receiver.h"

#include <gtest/gtest.h>

#include <random>

#include "files/byte_writer.h"
#include "loopback_peers.h"
#include "net/net_send.h"

namespace {

constexpr uint64_t kA = 1, kB = 2, kC = 3, kD = 4;

// A game datagram of length bytes: the type, the sender's id where the type
// carries one, zeros after.
std::vector<uint8_t> Datagram(uint8_t type, size_t length, uint64_t sender = kB, size_t sender_at = 1) {
    // The buffer starts large enough for the whole id and is cut at the end, so short datagrams
    // can be built without writing out of bounds. Length 5 with the id at 1 builds 9 bytes and
    // keeps 5; length 0 still has a byte for the type while it is being filled.
    std::vector<uint8_t> bytes(std::max(length, sender_at + 8));
    bytes[0] = type;
    ByteWriter writer(bytes.data() + sender_at, 8);
    writer.BeU64(sender);
    bytes.resize(length);
    return bytes;
}

// The id here is the transport's sender and is independent of the one inside the bytes, so a false
// claim is made by passing kB with bytes that name kC.
std::unique_ptr<NetRecvDatagram> From(uint64_t id, const std::vector<uint8_t>& bytes) {
    auto datagram = std::make_unique<NetRecvDatagram>();
    NetDatagram_Load(datagram.get(), PeerMessage{id, kNetPeerChannel, bytes});
    return datagram;
}

// The receiving machine A with its room and tunnel; B is the peer whose
// datagrams the tests hand over and who hears A's answers.
class ReceiverTest : public ::testing::Test {
protected:
    // Members are built in declaration order, not in the order of this list. The receiver takes
    // the room and the tunnel's address, so it has to stay declared last; it is then also
    // destroyed first.
    ReceiverTest() : peers({kA, kB}), link(peers[0]), tunnel(link), receiver(peers[0], room, &tunnel) {}

    void Hand(uint64_t from, const std::vector<uint8_t>& bytes) { receiver.Handle(*From(from, bytes)); }
    // Returns an empty vector when nothing arrives in time. The check for exactly one message also
    // catches an extra answer that was already queued, which the ping test relies on.
    std::vector<uint8_t> AnswerAtB() {
        std::vector<PeerMessage> got;
        if (!WaitUntil([&] { return NetPeer_RecvFrom(peers[1], &got) > 0; })) return {};
        EXPECT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].sender, kA);
        return got[0].bytes;
    }
    // With a member count of 2, slots 0 and 1 are the ones an answer may assign; the join table
    // uses slot 2 as the first one out of range.
    void AwaitJoinAnswerFrom(uint64_t host) {
        room.state = kNetRoomAwaitingJoinAnswer;
        room.host_id = host;
        room.member_count = 2;
    }

    LoopbackPeers peers;
    NetRoomState room;
    NetTunnelLink link;
    DatagramTunnel tunnel;
    NetReceiver receiver;
};

// Each type is tried one byte below its shortest length, at both ends, and one byte above its
// longest. Where both ends are equal, as with 14 and 14, the same good length is handed over
// twice, so the expected count is 2 for fixed and ranged types alike.
TEST_F(ReceiverTest, TypesWithAFixedSizeTakeNoOtherLength) {
    struct Case {
        uint8_t type;
        size_t shortest, longest;
    };
    const Case cases[] = {{kNetJoinAnswer, 14, 14},     {kNetRelayResend, 15, 15},        {kNetFinishAnswer, 10, 10},
                          {kNetPingReply, 6, 6},        {kNetJoinChannelAnswer, 17, 21}, {kNetChannelAck, 15, 15},
                          {kNetChannelMessage, 15, 5120}, {kNetJoinRequest, 11, 5120}};
    uint64_t refused = 0;
    for (const Case& c : cases) {
        int calls = 0;
        receiver.SetHandler(c.type, [&calls](NetRecvDatagram&) { ++calls; });
        for (size_t length : {c.shortest - 1, c.shortest, c.longest, c.longest + 1})
            Hand(kB, Datagram(c.type, length, c.type == kNetPingReply ? 0 : kB));
        // A message longer than 5120 bytes reaches the handlers cut to 5120.
        const bool cut = c.longest == size_t(kNetPeerRecvBytes);
        // For a type that reaches up to 5120, the 5121-byte datagram arrives as 5120 and is
        // accepted, giving three calls and one refusal. Over the table that is six types with two
        // refusals and two with one, 14 in all.
        EXPECT_EQ(calls, cut ? 3 : 2) << int(c.type) << ": only the allowed lengths";
        refused += cut ? 1 : 2;
    }
    EXPECT_EQ(receiver.Stats().dropped_bad_length, refused);
    // Type 77 has no handler and is the one counted as unknown. The empty datagram has no type
    // byte to look up, so it must not raise that counter.
    Hand(kB, Datagram(77, 20));
    Hand(kB, {});
    EXPECT_EQ(receiver.Stats().dropped_unknown_type, 1u);
}

// The join request and the host-ready notice have one length each, and name
// their sender, which must be the one the store vouches for.
TEST_F(ReceiverTest, JoinRequestsAndHostReadyNoticesTakeOneLengthFromTheirOwnSender) {
    int requests = 0;
    NetRoomServices services;
    services.on_room_datagram = [&requests](NetRecvDatagram&) { ++requests; };
    receiver.SetRoomServices(services);
    for (size_t length : {20, 21, 22}) Hand(kB, Datagram(kNetRoomDatagram, length));
    Hand(kB, Datagram(kNetRoomDatagram, 21, kC));
    EXPECT_EQ(requests, 1) << "only 21 bytes from the sender named";
    room.state = kNetRoomJoined;
    room.owner_id = kB;
    // The notice is taken only from an owner who also has a live entry in the member table, so
    // setting owner_id alone would not let the 9-byte notice through.
    room.members[0] = {0, kB, 0, 0, 5};
    for (size_t length : {8, 10}) Hand(kB, Datagram(kNetRoomNotice, length));
    Hand(kB, Datagram(kNetRoomNotice, 9, kC));
    EXPECT_FALSE(room.notice);
    Hand(kB, Datagram(kNetRoomNotice, 9));
    EXPECT_TRUE(room.notice);
    // Four bad lengths: 20 and 22 for the request, 8 and 10 for the notice. The two datagrams
    // naming kC had the right length but came from kB, so they count as wrong senders instead.
    EXPECT_EQ(receiver.Stats().dropped_bad_length, 4u);
    EXPECT_EQ(receiver.Stats().dropped_wrong_sender, 2u);
}

TEST_F(ReceiverTest, APingIsEchoedByteForByteBehindType145) {
    Hand(kB, {kNetPing, 0, 0xDE, 0xAD, 0xBE, 0xEF});
    EXPECT_EQ(AnswerAtB(), (std::vector<uint8_t>{kNetPingReply, 0, 0xDE, 0xAD, 0xBE, 0xEF}));
    receiver.SetPingDisabled([] { return true; });
    // This ping should get no answer, which is shown without waiting for a timeout: an answer
    // would be queued at B ahead of the echo reply and would break the next AnswerAtB.
    Hand(kB, {kNetPing, 0, 1, 2, 3, 4});
    std::vector<uint8_t> echo = Datagram(kNetEcho, 18);
    // A nonzero byte behind the sender id shows that the reply copies the fields after the id,
    // which zeros could not prove.
    echo[9] = 5;
    Hand(kB, echo);
    std::vector<uint8_t> answer = echo;
    answer[0] = kNetEchoReply;
    EXPECT_EQ(AnswerAtB(), answer) << "no ping answer while pings are off; the echo answers with its own fields";
}

TEST_F(ReceiverTest, AFinishQueryFromAnyoneGetsAnAnswer) {
    Hand(kB, Datagram(kNetFinishQuery, 9));
    // The answer is the type, A's own id as eight big-endian bytes, and a result byte that is 1 as
    // long as no callback has been set.
    EXPECT_EQ(AnswerAtB(), (std::vector<uint8_t>{kNetFinishAnswer, 0, 0, 0, 0, 0, 0, 0, kA, 1}));
    receiver.SetFinishAnswer([](uint64_t sender) { return uint8_t(sender == kB ? 0 : 1); });
    Hand(kB, Datagram(kNetFinishQuery, 9));
    EXPECT_EQ(AnswerAtB().back(), 0) << "the battle still runs for its relay peer";
}

TEST_F(ReceiverTest, DatagramsClaimingAnotherSendersIdHaveNoEffect) {
    int calls = 0;
    receiver.SetHandler(kNetJoinAnswer, [&calls](NetRecvDatagram&) { ++calls; });
    // kC is made host, owner and member at once, so each of the four datagrams below names someone
    // entitled to send it. The one thing wrong is that kB delivers them, and so a missing sender
    // check would show up as a changed state, notice or timeout.
    AwaitJoinAnswerFrom(kC);
    room.owner_id = kC;
    room.members[1] = {0, kC, 0, 0, 5};
    room.state = kNetRoomAwaitingJoinAnswer;
    Hand(kB, Datagram(kNetJoinAnswer, 14, kC));
    std::vector<uint8_t> join = Datagram(kNetRoomJoinAnswer, 14, kC, 2);
    Hand(kB, join);
    Hand(kB, Datagram(kNetRoomNotice, 9, kC));
    Hand(kB, Datagram(kNetRoomKeepAlive, 12, kC, 2));
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(room.state, kNetRoomAwaitingJoinAnswer);
    EXPECT_FALSE(room.notice);
    EXPECT_EQ(room.members[1].timeout, 5);
    EXPECT_EQ(receiver.Stats().dropped_wrong_sender, 4u);
}

// Result 0 joins if the slot is below the member count and the own entry is found there, 1 fails
// with -986, 2 with -985, and an unknown result leaves the room waiting. For a refusal the slot is
// not looked at, which is why 0xFFFF still fails the join. An accepted answer whose own entry is
// missing ends in -995.
TEST_F(ReceiverTest, OnlyTheHostsJoinAnswerWithARealEntryCounts) {
    struct Case {
        const char* what;
        uint64_t from;
        uint8_t result;
        uint16_t index;
        bool self_ok;
        int32_t state, error;
    };
    const Case cases[] = {
        {"accepted", kB, 0, 1, true, kNetRoomJoined, 0},
        {"index 9", kB, 0, 9, true, kNetRoomAwaitingJoinAnswer, 0},
        {"not the host", kC, 0, 1, true, kNetRoomAwaitingJoinAnswer, 0},
        {"slot beyond the member count", kB, 0, 2, true, kNetRoomAwaitingJoinAnswer, 0},
        {"refused", kB, 1, 1, true, kNetRoomFailed, -986},
        {"refused without a slot", kB, 1, 0xFFFF, true, kNetRoomFailed, -986},
        {"recent member without a slot", kB, 2, 0xFFFF, true, kNetRoomFailed, -985},
        {"room full", kB, 2, 1, true, kNetRoomFailed, -985},
        {"own entry missing", kB, 0, 1, false, kNetRoomFailed, -995},
        {"unknown result", kB, 3, 1, true, kNetRoomAwaitingJoinAnswer, 0},
    };
    for (const Case& c : cases) {
        room.error = 0;
        AwaitJoinAnswerFrom(kB);
        // The value 7 is a marker: timers[1] must become 300 on joining and stay 7 on each other
        // path.
        std::fill(std::begin(room.timers), std::end(room.timers), 7);
        int announced = 0;
        int32_t own_index = -1;
        receiver.SetRoomServices({nullptr, [&c](uint16_t) { return c.self_ok; },
                                  [&own_index](uint16_t index) { own_index = index; }, [&announced] { ++announced; }});
        // The join answer holds the result at byte 1, the sender from byte 2 and the slot
        // big-endian at bytes 12 and 13, so slot 9 is sent as 0, 9. The sender named is the one
        // delivering it, so the kC case passes the sender check and fails on not being the host.
        std::vector<uint8_t> answer = Datagram(kNetRoomJoinAnswer, 14, c.from, 2);
        answer[1] = c.result;
        answer[12] = uint8_t(c.index >> 8);
        answer[13] = uint8_t(c.index);
        Hand(c.from, answer);
        EXPECT_EQ(room.state, c.state) << c.what;
        EXPECT_EQ(room.error, c.error) << c.what;
        const bool joined = c.state == kNetRoomJoined;
        EXPECT_EQ(announced, joined ? 1 : 0) << c.what;
        EXPECT_EQ(own_index, joined ? int32_t(c.index) : -1) << c.what;
        EXPECT_EQ(room.timers[1], joined ? 300 : 7) << c.what;
    }
    room.state = kNetRoomJoined;
    std::vector<uint8_t> late = Datagram(kNetRoomJoinAnswer, 14, kB, 2);
    // The host is still kB here, so this refusal would fail the room if the state were not checked
    // first.
    late[1] = 1;
    Hand(kB, late);
    EXPECT_EQ(room.state, kNetRoomJoined) << "an answer counts only while one is awaited";
}

TEST_F(ReceiverTest, KeepAlivesAndOtherTrafficRefreshOnlyTheMemberThatSentThem) {
    room.state = kNetRoomJoined;
    room.own_index = 0;
    room.members[0] = {0, kA, 0, 0, 5};
    room.members[1] = {0, kB, 0, 0, 5};
    room.members[2] = {0, kC, 0, 0, 5};
    // An echo has nothing to do with the room, yet it refreshes its sender's entry. Starting from
    // 5 makes a refresh visible, since it sets the timeout to kNetRoomMemberTimeout.
    Hand(kB, Datagram(kNetEcho, 18));
    AnswerAtB();
    EXPECT_EQ(room.members[1].timeout, kNetRoomMemberTimeout);
    EXPECT_EQ(room.members[2].timeout, 5) << "the address alone (all zeros) no longer matches everyone";
    EXPECT_EQ(room.members[0].timeout, 5);
    Hand(kC, Datagram(kNetRoomKeepAlive, 12, kC, 2));
    EXPECT_EQ(room.members[2].timeout, kNetRoomMemberTimeout);
    room.members[1].timeout = 5;
    // kD is in no slot, so its well-formed keep-alive must leave the table untouched; member 1 was
    // put back to 5 just before to make a stray refresh visible.
    Hand(kD, Datagram(kNetRoomKeepAlive, 12, kD, 2));
    EXPECT_EQ(room.members[1].timeout, 5);
    room.state = kNetRoomIdle;
    room.members[2].timeout = 5;
    Hand(kC, Datagram(kNetRoomNotice, 9, kC));
    EXPECT_EQ(room.members[2].timeout, 5) << "an idle room watches nobody";
}

TEST_F(ReceiverTest, OnlyTheRoomsOwnerRaisesTheNotice) {
    room.owner_id = kB;
    room.members[1] = {0, kB, 0, 0, 480};
    room.members[2] = {0, kC, 0, 0, 480};
    Hand(kC, Datagram(kNetRoomNotice, 9, kC));
    EXPECT_FALSE(room.notice) << "a member that is not the owner";
    Hand(kD, Datagram(kNetRoomNotice, 9, kD));
    EXPECT_FALSE(room.notice) << "nor a stranger";
    EXPECT_EQ(receiver.Stats().dropped_refused, 2u);
    Hand(kB, Datagram(kNetRoomNotice, 9, kB));
    EXPECT_TRUE(room.notice);

    room.notice = false;
    // A state of -1 marks the slot as left, even though the id in it still equals owner_id.
    room.members[1].state = -1;
    Hand(kB, Datagram(kNetRoomNotice, 9, kB));
    EXPECT_FALSE(room.notice) << "an owner that has left the member table";
    room.members[1].state = 0;
    room.owner_id = 0;
    Hand(kB, Datagram(kNetRoomNotice, 9, kB));
    EXPECT_FALSE(room.notice) << "with no owner known nobody is taken";
    EXPECT_EQ(receiver.Stats().dropped_refused, 4u);
}

TEST_F(ReceiverTest, RepliesAndMemberDatagramsGoToTheIdAlone) {
    const uint8_t bytes[] = {kNetRoomNotice, 1, 2};
    // The values 77 and 1122 in the entry play no part in delivery: the id alone gets the three
    // bytes to B, and the return value is the number of bytes sent.
    EXPECT_EQ(NetSend_ToMember(peers[0], NetRoomMember{0, kB, 77, 1122, 480}, bytes, 3), 3);
    EXPECT_EQ(AnswerAtB(), std::vector<uint8_t>(bytes, bytes + 3));
    EXPECT_EQ(NetSend_ToMember(peers[0], NetRoomMember{0, kC, 0, 0, 480}, bytes, 3), -1) << "nobody maps that id";
    EXPECT_EQ(NetSend_ToSource(peers[0], *From(kB, {1}), nullptr, 3), -1);
}

TEST_F(ReceiverTest, TunnelFragmentsReachTheTunnelAndAreAcknowledged) {
    tunnel.AllowPeer(kB);
    TunnelFragment fragment;
    // Equal fragment and message lengths make this one fragment a whole message, so Receive can
    // return it at once.
    fragment.length = fragment.message_length = 3;
    fragment.data[0] = 42;
    std::vector<uint8_t> bytes(kTunnelDataDatagramBytes);
    TunnelFragment_Write(fragment, bytes.data());
    Hand(kB, bytes);
    EXPECT_EQ(AnswerAtB(), (std::vector<uint8_t>{kNetTunnelAck, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    uint8_t message[8];
    uint64_t sender = 0;
    size_t size = 0;
    ASSERT_TRUE(tunnel.Receive(&sender, message, sizeof message, &size));
    EXPECT_EQ(sender, kB);
    EXPECT_EQ(size, 3u);
    EXPECT_EQ(message[0], 42);
}

TEST_F(ReceiverTest, TheThreadAnswersWhatArrivesUntilBothSocketsClose) {
    NetPeerSocket first, second;
    NetPeerSocket_Open(first, 1122, 1123);
    NetPeerSocket_Open(second, 1123, 1123);
    receiver.Start(first, second);
    const std::vector<uint8_t> echo = Datagram(kNetEcho, 18);
    NetPeer_SendTo(peers[1], echo.data(), int32_t(echo.size()), NetPeerAddress_FromPorts(kA, 1123, 1123));
    EXPECT_EQ(AnswerAtB().at(0), kNetEchoReply);
    NetPeerSocket_Close(first);
    NetPeer_SendTo(peers[1], echo.data(), int32_t(echo.size()), NetPeerAddress_FromPorts(kA, 1123, 1123));
    EXPECT_EQ(AnswerAtB().at(0), kNetEchoReply) << "one open socket keeps the thread going";
    NetPeerSocket_Close(second);
    // Join returns because both sockets are closed, and with the thread ended the counter is
    // final: one echo before the first close and one after.
    receiver.Join();
    EXPECT_EQ(receiver.Stats().handled, 2u);
}

TEST_F(ReceiverTest, WithNothingToReceiveTheThreadWaitsOneMillisecondAPoll) {
    NetPeerSocket first, second;
    NetPeerSocket_Open(first, 1122, 1123);
    NetPeerSocket_Open(second, 1123, 1123);
    std::vector<int32_t> waits;
    // This callback runs on the receiver's thread. Closing both sockets on the fifth wait ends the
    // loop, so exactly five entries are expected, and the vector is read only after Join, when
    // nothing else can be writing to it.
    receiver.SetIdleWait([&](int32_t ms) {
        waits.push_back(ms);
        if (waits.size() == 5) {
            NetPeerSocket_Close(first);
            NetPeerSocket_Close(second);
        }
    });
    receiver.Start(first, second);
    receiver.Join();
    EXPECT_EQ(waits, std::vector<int32_t>(5, 1));
}

TEST(PeerMessagesWait, WakesForAMessageAndOtherwiseTimesOut) {
    LoopbackPeers peers({kA, kB});
    EXPECT_FALSE(peers[0].WaitForMessages(kNetPeerChannel, 1));
    const uint8_t byte = 1;
    NetPeer_SendTo(peers[1], &byte, 1, NetPeerAddress_FromPorts(kA, 1, 2));
    // Arrival may lag behind the send, so the wait is repeated. The message then sits on one
    // channel and must not wake a wait on the next.
    EXPECT_TRUE(WaitUntil([&] { return peers[0].WaitForMessages(kNetPeerChannel, 1); }));
    EXPECT_FALSE(peers[0].WaitForMessages(kNetPeerChannel + 1, 1));
}

// What a peer could send, thrown at the dispatch: every type of the table
// and some that are not, every length, either sender claimed. Each datagram
// is handled or dropped and counted, and the room moves only as its rules
// let it.
TEST_F(ReceiverTest, RandomDatagramsAreHandledOrDroppedAndCounted) {
    const uint8_t types[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 64, 65, 80, 96, 128, 129, 144, 145, 160, 161, 200, 252, 253, 254, 255};
    for (uint8_t type : types)
        receiver.SetHandler(type, [](NetRecvDatagram& datagram) {
            ByteReader reader = datagram.Reader();
            reader.Skip(1);
            NetChannelHeader header;
            NetDatagram_ReadChannelHeader(reader, &header);
        });
    receiver.SetRoomServices({nullptr, [](uint16_t index) { return index < 2; }, nullptr, nullptr});
    tunnel.AllowPeer(kB);
    // The fixed seed lets a failing run be repeated with the same build.
    std::mt19937 draw(7);
    constexpr int kDatagrams = 100000;
    for (int i = 0; i < kDatagrams; ++i) {
        const uint8_t type = types[draw() % std::size(types)];
        // One datagram in eight, on average, takes a length from 0 to the receive limit; the
        // others stay at 0 to 29 bytes, or 200 to 229 for type 160, to hit the accepted lengths
        // often.
        const size_t length = draw() % 8 == 0 ? draw() % (kNetPeerRecvBytes + 1) : draw() % 30 + (type == 160 ? 200 : 0);
        // An offset of 0 lays the id over the type byte, and since the ids are small their top
        // byte is zero, so such a datagram goes out as type 0.
        std::vector<uint8_t> bytes = Datagram(type, length, draw() % 2 ? kB : kC, draw() % 3);
        for (size_t at = 9; at < bytes.size(); at += 1 + draw() % 8) bytes[at] = uint8_t(draw());
        // A room that has joined or failed no longer takes answers, so it is set waiting again
        // every 1000 datagrams.
        if (i % 1000 == 0) AwaitJoinAnswerFrom(kB);
        Hand(kB, bytes);
        ASSERT_TRUE(room.state == kNetRoomAwaitingJoinAnswer || room.state == kNetRoomJoined ||
                    room.state == kNetRoomFailed);
    }
    const NetReceiverStats stats = receiver.Stats();
    EXPECT_EQ(stats.handled + stats.dropped_unknown_type + stats.dropped_bad_length + stats.dropped_wrong_sender,
              uint64_t(kDatagrams));
    EXPECT_GT(stats.handled, 0u);
    EXPECT_GT(stats.dropped_bad_length, 0u);
    EXPECT_GT(stats.dropped_wrong_sender, 0u);
}

}  // namespace

/*
 * Runs two peers in one process and checks how they measure the line between them, how that
 * measure rates a session member, and how a signal contact is answered. A measurement takes four
 * messages: request, echo, time-stamped request and its echo. Messages are handled when a side is
 * polled, so the tests fix the order of the exchange by waiting on a channel and then polling. The
 * caller's handler gets half the round trip, or null when the request fails. The persona-name test
 * stands apart and covers text conversion alone.
 */
#include <gtest/gtest.h>

#include "files/code_page.h"
#include "loopback_peers.h"
#include "platform/store/ping_estimates.h"
#include "services/peer_requests.h"
#include "services/session_members.h"
#include "services/signal_contact.h"

namespace {

// The remaining characters are zero, so the name is terminated.
const std::array<char, kOnlineIdBytes> kOnlineId{'p', 'e', 'e', 'r'};

// Two processes' request layers over UDP on 127.0.0.1, with a clock the
// test moves.
struct LinePair {
    // Static, so it is shared between the pairs and keeps its value from test to test; only
    // differences in it mean anything.
    static inline uint32_t now = 5000;
    // Declared before a and b, which are built from it. Index 0 is user 1 and index 1 is user 2.
    LoopbackPeers peers{{1, 2}};
    NetPeerRequests a{peers[0], [] { return now; }};
    NetPeerRequests b{peers[1], [] { return now; }};

    // Polls both until a has nothing pending.
    void PollUntilSettled() {
        ASSERT_TRUE(WaitUntil([&] {
            // b goes first so that a request already delivered is echoed before a looks for the
            // answer.
            b.Poll();
            a.Poll();
            return a.PendingCount() == 0;
        }));
    }
};

TEST(LineRequest, RoundTripSecondRequestAndSilentPeer) {
    LinePair pair;
    std::vector<int64_t> replies;
    auto record = [&replies](const NetPeerReply* reply) {
        // A failure is recorded as -1, so the list shows the outcomes in order.
        replies.push_back(reply ? int64_t(reply->half_round_trip_us) : -1);
        if (reply) {
            EXPECT_EQ(reply->caller[0], 77u);
        }
    };
    ASSERT_EQ(pair.a.Send(77, 0, 2, record), 0);
    EXPECT_EQ(pair.a.Send(78, 0, 2, record), -1) << "one request per peer";
    EXPECT_EQ(pair.peers[0].Stats().datagrams_sent, 1u) << "the second was not sent";
    // Each side polls once its message is there; 40 ms pass between the
    // time-stamped request and its echo.
    ASSERT_TRUE(pair.peers[1].WaitForMessages(kLineRequestChannel, 30000));
    pair.b.Poll();
    ASSERT_TRUE(pair.peers[0].WaitForMessages(kLineEchoChannel, 30000));
    pair.a.Poll();
    // a has just sent its time-stamped request. Moving the clock by 40 ms before the echo gives a
    // round trip of 40000 us, and the handler gets half of it, 20000.
    LinePair::now += 40;
    ASSERT_TRUE(pair.peers[1].WaitForMessages(kLineStampedChannel, 30000));
    pair.b.Poll();
    ASSERT_TRUE(pair.peers[0].WaitForMessages(kLineStampedEchoChannel, 30000));
    pair.a.Poll();
    ASSERT_EQ(replies, std::vector<int64_t>{20000});

    EXPECT_EQ(pair.a.Send(77, 0, 3, record), -1) << "the store refuses a peer it does not know";
    EXPECT_EQ(replies, (std::vector<int64_t>{20000, -1})) << "and the handler hears it at once";
    ASSERT_EQ(pair.a.Send(77, 0, 2, record), 0) << "a peer that no longer polls";
    // The limit counts polls, not time: the clock stands still here, and b is not polled, so no
    // echo comes.
    for (int poll = 0; poll < kLineRequestPolls - 1; ++poll) pair.a.Poll();
    EXPECT_EQ(replies.size(), 2u);
    pair.a.Poll();
    EXPECT_EQ(replies, (std::vector<int64_t>{20000, -1, -1})) << "fails on the 600th poll";
    EXPECT_EQ(pair.a.PendingCount(), 0u);
}

TEST(LineRequest, UnaskedEchoesAreDroppedAndOddSizesNotEchoed) {
    LinePair pair;
    const uint8_t bytes[kLineRequestBytes] = {};
    // An echo that peer 1 sends without having been asked, followed by a request of 31 bytes,
    // which is not the size of a request.
    pair.peers[1].SendMessageToUser(1, kLineStampedEchoChannel, kLineRequestSendFlags, bytes, sizeof bytes);
    pair.peers[1].SendMessageToUser(1, kLineRequestChannel, kLineRequestSendFlags, bytes, 31);
    ASSERT_TRUE(WaitUntil([&] { return pair.peers[0].Stats().messages_delivered == 2; }));
    pair.a.Poll();
    EXPECT_FALSE(pair.peers[0].WaitForMessages(kLineStampedEchoChannel, 0)) << "taken and dropped";
    // An echo to the short request would have made a third datagram.
    EXPECT_EQ(pair.peers[0].Stats().datagrams_sent, 2u) << "only the acknowledgements of the two reliable messages";
}

// Establishing a member on one machine measures its line: on loopback the
// round trip rounds to 0 ms, so the store's configured estimate rates it.
TEST(LineRequest, LoopbackLineIsGradedByTheConfiguredEstimate) {
    PingEstimates table;
    table.local_location = "here";
    std::string error;
    // The pair here/far gets 128 ms of its own instead of the default 30; the members' location
    // below is "far" for any peer.
    ASSERT_TRUE(PingEstimates_Parse("default=30,here/far=128", &table, &error)) << error;
    StorePing_Configure(table);
    LinePair pair;
    ConnectSessionMembers members(&pair.a, SessionPing_FromStore([](uint64_t) { return std::string("far"); }));
    ASSERT_TRUE(members.Add(JoinedRoomMember{2, 1, 0}, kOnlineId));
    ASSERT_EQ(members.SetSignalingId(2), 0);
    // Establishing the member rates it at once from the estimate, 128 - 28 = 100 ms or 100000 us,
    // and starts the measurement that is polled to its end below.
    ASSERT_EQ(members.SetConnectionState(2, kMemberEstablished), 0);
    NetMemberRef ref;
    ASSERT_TRUE(members.MakeRef(2, &ref));
    EXPECT_TRUE(members.IsConnected(ref));
    EXPECT_EQ(members.Member(0).line_value, 100000u) << "128 ms less the relay's 28";
    pair.PollUntilSettled();
    // The test's clock does not move here, so the measured round trip is 0 and cannot replace the
    // estimate.
    EXPECT_EQ(members.Member(0).last_reply, 0u) << "the measured round trip took no whole 2 ms";
    ASSERT_TRUE(members.MeasureLine(0));
    EXPECT_EQ(members.Member(0).line_value, 100000u) << "still rated by the estimate";
    EXPECT_EQ(members.error_word, 0);
    // The table is global; an empty one is put back for the tests that follow.
    StorePing_Configure(PingEstimates());
}

TEST(LineRequest, PersonaNamesAsGameText) {
    // One star for each character, not each byte: the two- and three-byte characters give two
    // stars.
    EXPECT_EQ(PersonaName_ToGameText("Ren\xC3\xA9\xE3\x81\x82x", 16, true), "Ren**x");
    std::string kana;
    ASSERT_TRUE(CodePage_FromUtf8(CodePage_Japanese, "\xE3\x81\x82", kana));
    EXPECT_EQ(PersonaName_ToGameText("\xE3\x81\x82!", 20, false), kana + "!");
    EXPECT_EQ(PersonaName_ToGameText("abcdefghijklmnopqrstuvwxyz", 16, true), "abcdefghijklmnop");
    EXPECT_EQ(PersonaName_ToGameText("abcdefghijklmnopqrstuvwxyz", 20, false), "abcdefghijklmnopqrst");
    // The literal is split because "\xFFb" would be read as one longer hexadecimal escape.
    EXPECT_EQ(PersonaName_ToGameText("a\xFF" "b", 16, false), "a?b") << "a broken byte is one unknown character";
}

TEST(LineRequest, SignalingContactIsAnsweredOnceTheRoomIsConfirmed) {
    LinePair pair;
    NetSignal a(pair.peers[0], pair.a), b(pair.peers[1], pair.b);
    bool confirmed = false;
    std::vector<uint64_t> reached_a, reached_b;
    // The first hook says whether the room is confirmed, the second hears of a peer that was
    // reached. a counts as confirmed from the start.
    a.SetHooks({[] { return true; }, [&reached_a](uint64_t peer) { reached_a.push_back(peer); }});
    b.SetHooks({[&confirmed] { return confirmed; }, [&reached_b](uint64_t peer) { reached_b.push_back(peer); }});
    ASSERT_TRUE(a.SendContact(2));
    ASSERT_TRUE(pair.peers[1].WaitForMessages(kSignalContactChannel, 30000));
    b.Poll();
    EXPECT_TRUE(reached_b.empty()) << "the contact waits while the room is not confirmed";
    confirmed = true;
    // No new message is needed: the contact kept from the first poll is taken up now and answered.
    b.Poll();
    EXPECT_EQ(reached_b, std::vector<uint64_t>{1});
    ASSERT_TRUE(pair.peers[0].WaitForMessages(kSignalAnswerChannel, 30000));
    a.Poll();
    EXPECT_EQ(reached_a, std::vector<uint64_t>{2}) << "the answer's sender is reachable too";
}

}  // namespace

/*
 * Runs real PeerMessages layers against each other over loopback sockets and checks addressing,
 * refusals, reliable streams, delays and give-ups. A test sends through one layer and polls the
 * other with Take or reads its Stats; since datagrams arrive in their own time, it waits with
 * WaitUntil before judging. Raw sockets stand in for peers that send what the layer itself would
 * not. Index 0 of LoopbackPeers is kA and index 1 is kB.
 */
#include "platform/store/peer_messages.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <map>
#include <random>
#include <thread>

#include "loopback_peers.h"
#include "platform/os/clock.h"
#include "platform/store/store.h"

namespace {

// LoopbackPeers is opened with kA and kB only, so kC is either an id without an endpoint or one
// that a test maps to a raw socket.
constexpr uint64_t kA = 1, kB = 2, kC = 3;

// Messages are appended to out, so callers that judge one batch at a time clear it first, while
// others gather a total over several calls.
int32_t Take(PeerMessages& layer, int32_t channel, std::vector<PeerMessage>* out) {
    return layer.ReceiveMessagesOnChannel(channel, 1000, out);
}

TEST(PeerMessages, NamesTheSenderFromTheEndpointMap) {
    LoopbackPeers peers({kA, kB});
    // At 6000 bytes the message is larger than an ordinary Ethernet frame, so this also shows that
    // a long message arrives whole.
    const std::vector<uint8_t> hello(6000, 0x5A);
    ASSERT_EQ(peers[1].SendMessageToUser(kA, 4, kPeerSendUnreliable, hello.data(), hello.size()), PeerResult::Ok);
    std::vector<PeerMessage> got;
    ASSERT_TRUE(WaitUntil([&] { return Take(peers[0], 4, &got) > 0; }));
    EXPECT_EQ(got[0].sender, kB);
    EXPECT_EQ(got[0].channel, 4);
    EXPECT_EQ(got[0].bytes, hello);
    EXPECT_EQ(Take(peers[0], 5, &got), 0) << "other channels stay empty";
}

TEST(PeerMessages, RefusesSendsItCannotMake) {
    LoopbackPeers peers({kA, kB});
    const uint8_t byte = 1;
    const std::vector<uint8_t> too_long(kPeerMessageMaxBytes + 1);
    EXPECT_EQ(peers[0].SendMessageToUser(kC, 4, kPeerSendUnreliable, &byte, 1), PeerResult::NoConnection);
    // Channels fill one byte, so 256 and -1 are the nearest values outside the range.
    EXPECT_EQ(peers[0].SendMessageToUser(kB, 256, kPeerSendUnreliable, &byte, 1), PeerResult::InvalidParam);
    EXPECT_EQ(peers[0].SendMessageToUser(kB, -1, kPeerSendUnreliable, &byte, 1), PeerResult::InvalidParam);
    EXPECT_EQ(peers[0].SendMessageToUser(kB, 4, kPeerSendUnreliable, too_long.data(), too_long.size()),
              PeerResult::InvalidParam);
    EXPECT_FALSE(peers[0].SetPeer(kA, peers.Endpoint(1))) << "the local id is no peer";
    EXPECT_FALSE(peers[0].SetPeer(0, {0x7F000001, 9}));
    EXPECT_FALSE(peers[0].SetPeer(kC, peers.Endpoint(1))) << "an endpoint belongs to one id";
    // This layer was never opened, and a send through it gets the same answer as one to an
    // unmapped id.
    PeerMessages closed;
    EXPECT_EQ(closed.SendMessageToUser(kB, 4, kPeerSendUnreliable, &byte, 1), PeerResult::NoConnection);
}

// The acceptance check: a datagram from a port nobody mapped, and one from a
// mapped port that claims another sender's id, change nothing, reliable or
// not.
TEST(PeerMessages, StrangersAndImpostorsHaveNoEffect) {
    LoopbackPeers peers({kA, kB});
    // The stranger's port stays unmapped. The impostor's port is mapped to kC, yet its datagrams
    // claim kB, so each socket must hit a different drop counter.
    RawUdpSocket stranger, impostor;
    ASSERT_TRUE(peers[0].SetPeer(kC, impostor.Endpoint()));
    for (PeerDatagramKind kind : {PeerDatagramKind::Unreliable, PeerDatagramKind::Reliable}) {
        // The counters run on through both rounds, so the second round has to be compared with a
        // fresh snapshot.
        const PeerMessageStats before = peers[0].Stats();
        stranger.SendTo(peers.Endpoint(0), PeerDatagram_Build({4, kind, kB, 0, 0}, {1, 2, 3}));
        impostor.SendTo(peers.Endpoint(0), PeerDatagram_Build({4, kind, kB, 0, 0}, {4, 5, 6}));
        ASSERT_TRUE(WaitUntil([&] {
            const PeerMessageStats now = peers[0].Stats();
            return now.dropped_unknown_endpoint == before.dropped_unknown_endpoint + 1 &&
                   now.dropped_wrong_sender == before.dropped_wrong_sender + 1;
        }));
        const PeerMessageStats after = peers[0].Stats();
        EXPECT_EQ(after.messages_delivered, 0u);
        EXPECT_EQ(after.datagrams_sent, before.datagrams_sent) << "not even an acknowledgement";
    }
    std::vector<PeerMessage> got;
    EXPECT_EQ(Take(peers[0], 4, &got), 0);
}

TEST(PeerMessages, DropsAndCountsTruncatedMalformedAndOversizedDatagrams) {
    LoopbackPeers peers({kA, kB});
    RawUdpSocket mapped;
    ASSERT_TRUE(peers[0].SetPeer(kC, mapped.Endpoint()));
    std::vector<uint8_t> wrong_magic = PeerDatagram_Build({4, PeerDatagramKind::Unreliable, kC, 0, 0}, {1});
    wrong_magic[0] = 0;
    mapped.SendTo(peers.Endpoint(0), {0x54, 0x56, 1});
    mapped.SendTo(peers.Endpoint(0), wrong_magic);
    // One payload byte over the limit is enough for the oversized counter.
    mapped.SendTo(peers.Endpoint(0), PeerDatagram_Build({4, PeerDatagramKind::Unreliable, kC, 0, 0},
                                                        std::vector<uint8_t>(kPeerMessageMaxBytes + 1)));
    // All three drops are awaited before the good datagram goes out, so the later count of one
    // message shows that the bad ones left nothing behind.
    ASSERT_TRUE(WaitUntil([&] {
        const PeerMessageStats stats = peers[0].Stats();
        return stats.dropped_truncated == 1 && stats.dropped_malformed == 1 && stats.dropped_oversized == 1;
    }));
    mapped.SendTo(peers.Endpoint(0), PeerDatagram_Build({4, PeerDatagramKind::Unreliable, kC, 0, 0}, {7}));
    std::vector<PeerMessage> got;
    ASSERT_TRUE(WaitUntil([&] { return Take(peers[0], 4, &got) > 0; }));
    ASSERT_EQ(got.size(), 1u) << "only the well-formed datagram arrives";
    EXPECT_EQ(got[0].sender, kC);
    EXPECT_EQ(got[0].bytes, std::vector<uint8_t>{7});
}

// A message whose bytes say which side sent it, on which channel, as which
// number; its length is drawn from the same numbers.
std::vector<uint8_t> NumberedMessage(uint64_t from, uint8_t channel, uint32_t number) {
    // Seeding from the three numbers lets the receiving side rebuild the expected bytes without
    // keeping a copy. Side 1, channel 2, number 5 gives 1000003 + 15838 + 5 = 1015846. Numbers
    // here stay below 7919, so no two messages of the run share a seed.
    std::mt19937 draw(uint32_t(from * 1000003 + channel * 7919 + number));
    // The length is 4 plus 0 to 4092, so there is always room for the four number bytes.
    std::vector<uint8_t> bytes(4 + draw() % 4093);
    bytes[0] = uint8_t(number >> 24);
    bytes[1] = uint8_t(number >> 16);
    bytes[2] = uint8_t(number >> 8);
    bytes[3] = uint8_t(number);
    for (size_t i = 4; i < bytes.size(); ++i) bytes[i] = uint8_t(draw());
    return bytes;
}

// The acceptance check of the reliable streams: 10,000 messages of random
// sizes each way over six channels, with a tenth of the datagrams lost, a
// tenth sent twice and a tenth held back so that later ones pass them.
TEST(PeerMessages, ReliableChannelsDeliverEveryMessageOnceWholeAndInOrderUnderFaults) {
    PeerFaults faults;
    faults.loss_percent = 10;
    faults.duplicate_percent = 10;
    faults.reorder_percent = 10;
    faults.reorder_hold_ms = 15;
    faults.jitter_ms = 2;
    faults.seed = 42;
    const uint64_t ids[2] = {kA, kB};
    // A machine busy with other work (a sanitizer build of the whole suite)
    // may stall the traffic for seconds; that must not end a stream here.
    LoopbackPeers peers({kA, kB}, faults, 60000);
    constexpr uint8_t kChannels[] = {2, 3, 20, 21, 22, 23};
    constexpr uint32_t kMessages = 10000;

    struct Side {
        uint32_t sent = 0;
        // A channel's first lookup creates its counter at zero, so both sides start numbering at
        // 0.
        std::map<uint8_t, uint32_t> next_to_send, next_to_receive;
        uint32_t received = 0;
    };
    std::array<Side, 2> sides;
    std::vector<PeerMessage> got;
    const auto limit = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    // Both directions are sent and drained in the same loop, because a sender that has reached its
    // limit can go on only after the other side makes progress.
    while (sides[0].received < kMessages || sides[1].received < kMessages) {
        ASSERT_LT(std::chrono::steady_clock::now(), limit) << sides[0].received << " and " << sides[1].received;
        for (int s = 0; s < 2; ++s) {
            Side& side = sides[size_t(s)];
            while (side.sent < kMessages) {
                // Channels take turns: messages 0 to 5 go to 2, 3, 20, 21, 22 and 23, and message
                // 6 is back on 2. Of 10,000 messages the first four channels get 1667 each and the
                // last two 1666.
                const uint8_t channel = kChannels[side.sent % std::size(kChannels)];
                const std::vector<uint8_t> bytes = NumberedMessage(ids[s], channel, side.next_to_send[channel]);
                const PeerResult result =
                    peers[size_t(s)].SendMessageToUser(ids[1 - s], channel, kPeerSendReliable, bytes.data(), bytes.size());
                // Reaching the limit is no failure. The counters below have not moved yet, so the
                // next round builds the same message again and no number is skipped.
                if (result == PeerResult::LimitExceeded) break;
                ASSERT_EQ(result, PeerResult::Ok);
                side.next_to_send[channel]++;
                side.sent++;
            }
            Side& receiver = sides[size_t(1 - s)];
            for (uint8_t channel : kChannels) {
                got.clear();
                Take(peers[size_t(1 - s)], channel, &got);
                for (const PeerMessage& message : got) {
                    ASSERT_EQ(message.sender, ids[s]);
                    // The expected number goes up by one per arrival, so a lost, repeated or
                    // overtaken message shows up at once as a mismatch of bytes.
                    const uint32_t expected = receiver.next_to_receive[channel]++;
                    ASSERT_EQ(message.bytes, NumberedMessage(ids[s], channel, expected))
                        << "channel " << int(channel) << " message " << expected;
                    receiver.received++;
                }
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    for (int s = 0; s < 2; ++s) {
        const PeerMessageStats stats = peers[size_t(s)].Stats();
        // These counts prove that the faults really struck and that resending and repeat filtering
        // were at work; otherwise the loop could pass on a perfect line.
        EXPECT_GT(stats.fault_lost, 0u);
        EXPECT_GT(stats.fault_duplicated, 0u);
        EXPECT_GT(stats.fault_reordered, 0u);
        EXPECT_GT(stats.resends, 0u);
        EXPECT_GT(stats.repeats_ignored, 0u);
        EXPECT_EQ(stats.reliable_give_ups, 0u);
    }
    // The pause is far longer than the 15 ms hold, so copies still under way have time to arrive
    // before the last look.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    for (uint8_t channel : kChannels) {
        got.clear();
        EXPECT_EQ(Take(peers[0], channel, &got) + Take(peers[1], channel, &got), 0) << "nothing arrives twice";
    }
}

// A game clock the test holds still or jumps, as a whole-game test's
// virtual clock does (it moves only when the game sleeps).
class HeldGameClock {
public:
    HeldGameClock() { Os_SetClockSource([] { return s_now.load(); }); }
    ~HeldGameClock() { Os_SetClockSource(nullptr); }
    void JumpSeconds(int64_t seconds) { s_now += seconds * 1000000000; }

private:
    // The value is static so that the captureless source function can reach it, and atomic so that
    // another thread may read it during a jump. It carries over between instances and does not
    // start again.
    static inline std::atomic<int64_t> s_now{1000000000000};
};

// A slow line's held datagrams leave once their delay has passed in real
// time or on the game's clock, in the order they were sent: a game clock
// held still (both machines waiting for each other) does not keep them for
// ever, and one that runs ahead of real time (frames not paced) lets them
// go after the game time the delay spans. In the game the two are one.
TEST(PeerMessages, HeldDatagramsLeaveOnceTheirDelayPassedInRealTimeOrOnTheGamesClock) {
    struct Case {
        const char* clock;
        uint32_t delay_ms;
        int64_t jump_seconds;
    };
    // In the first case the game clock stands still, so only 60 ms of real time can free the
    // datagrams. In the second the 30 s jump covers the 20 s delay and its 10 ms jitter, while
    // real time alone would take about 20 s.
    for (const Case& c : {Case{"held still", 60, 0}, Case{"jumping ahead", 20000, 30}}) {
        PeerFaults faults;
        faults.delay_ms = c.delay_ms;
        faults.jitter_ms = 10;
        faults.seed = 11;
        LoopbackPeers peers({kA, kB}, faults);
        // Declared after peers, the clock is destroyed first, so the held source is removed before
        // the layers shut down.
        HeldGameClock clock;
        const auto sent = std::chrono::steady_clock::now();
        for (uint8_t byte = 0; byte < 20; ++byte)
            ASSERT_EQ(peers[0].SendMessageToUser(kB, 4, kPeerSendUnreliable, &byte, 1), PeerResult::Ok);
        clock.JumpSeconds(c.jump_seconds);
        std::vector<PeerMessage> got;
        ASSERT_TRUE(WaitUntil([&] { return Take(peers[1], 4, &got) > 0; }, 5)) << c.clock;
        // The lower bound holds only without a jump; a jump is meant to free the datagrams sooner
        // than their delay in real time.
        if (!c.jump_seconds) {
            EXPECT_GE(std::chrono::steady_clock::now() - sent, std::chrono::milliseconds(c.delay_ms)) << c.clock;
        }
        ASSERT_TRUE(WaitUntil([&] {
            Take(peers[1], 4, &got);
            return got.size() == 20;
        }, 5)) << c.clock;
        // Each payload is its own place in the sending order. The 10 ms jitter could let
        // neighbours swap, so this also shows that jitter does not reorder.
        for (uint8_t byte = 0; byte < 20; ++byte) EXPECT_EQ(got[byte].bytes, std::vector<uint8_t>{byte}) << c.clock;
    }
}

TEST(PeerMessages, APartitionHoldsReliableMessagesUntilItHeals) {
    LoopbackPeers peers({kA, kB});
    peers[0].SetPartition(true);
    const uint8_t byte = 9;
    ASSERT_EQ(peers[1].SendMessageToUser(kA, 2, kPeerSendReliable, &byte, 1), PeerResult::Ok);
    // Two resends and two drops show that the message was tried repeatedly and stopped at the
    // partition, so the empty Take is not merely early.
    ASSERT_TRUE(WaitUntil([&] { return peers[1].Stats().resends >= 2 && peers[0].Stats().partition_dropped >= 2; }));
    std::vector<PeerMessage> got;
    EXPECT_EQ(Take(peers[0], 2, &got), 0);
    peers[0].SetPartition(false);
    ASSERT_TRUE(WaitUntil([&] { return Take(peers[0], 2, &got) > 0; }));
    // Although several copies were sent, the healed line delivers the message once.
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].bytes, std::vector<uint8_t>{9});
}

TEST(PeerMessages, GivesUpAStreamAndSaysSoOnTheGameThread) {
    // The short limit of 300 makes the stream give up quickly, where the long fault test passes
    // 60000 to prevent just that.
    LoopbackPeers peers({kA, kB}, PeerFaults(), 300);
    std::vector<std::pair<uint64_t, uint8_t>> failures;
    peers[1].SetStreamFailedHandler([&failures](uint64_t peer, uint8_t channel) { failures.push_back({peer, channel}); });
    peers[0].SetPartition(true);
    const uint8_t byte = 9;
    ASSERT_EQ(peers[1].SendMessageToUser(kA, 3, kPeerSendReliable, &byte, 1), PeerResult::Ok);
    ASSERT_TRUE(WaitUntil([&] { return peers[1].Stats().reliable_give_ups == 1; }));
    EXPECT_TRUE(failures.empty()) << "only the game thread hears of it";
    // The give-up is already counted, but the handler runs only inside this call, on the calling
    // thread.
    Store_RunCallbacks();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0], std::make_pair(kA, uint8_t(3)));
    // A stream that gave up refuses further sends, and it does so per channel. The partition is
    // still on, so Ok on channel 2 means accepted, not delivered.
    EXPECT_EQ(peers[1].SendMessageToUser(kA, 3, kPeerSendReliable, &byte, 1), PeerResult::NoConnection);
    EXPECT_EQ(peers[1].SendMessageToUser(kA, 2, kPeerSendReliable, &byte, 1), PeerResult::Ok)
        << "other channels go on";
    // Mapping the peer again, even to the same endpoint, lets the failed channel accept messages
    // once more.
    ASSERT_TRUE(peers[1].SetPeer(kA, peers.Endpoint(0)));
    EXPECT_EQ(peers[1].SendMessageToUser(kA, 3, kPeerSendReliable, &byte, 1), PeerResult::Ok);
}

}  // namespace

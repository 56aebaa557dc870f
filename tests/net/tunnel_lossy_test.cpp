// Two machines' rollback tunnels over real UDP on 127.0.0.1, each with its
// receive thread, while the peer-message layers lose a fifth of channel 4's
// datagrams and send one in twenty twice.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <map>
#include <random>
#include <thread>

#include "loopback_peers.h"
#include "net_machine.h"

namespace {

// A side's index picks its id here, so kIds[1 - side] is the other machine.
constexpr uint64_t kIds[2] = {1, 2};

// Content and length depend only on sender and number, so the receiver can build the expected
// bytes itself. The first four bytes hold the number, highest byte first: 258 gives 0, 0, 1, 2.
// The length runs from 4 to 4148 bytes.
std::vector<uint8_t> NumberedMessage(uint64_t from, uint32_t number) {
    std::mt19937 draw(uint32_t(from * 100003 + number));
    std::vector<uint8_t> bytes(4 + draw() % 4145);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(i < 4 ? number >> (24 - 8 * i) : draw());
    return bytes;
}

TEST(TunnelOverUdp, EveryMessageArrivesOnceAndWholeThroughLossAndRepeats) {
    PeerFaults faults;
    faults.loss_percent = 20;
    faults.duplicate_percent = 5;
    faults.channel = kNetPeerChannel;
    faults.seed = 3;
    LoopbackPeers peers({kIds[0], kIds[1]}, faults);
    NetMachine a(peers[0]), b(peers[1]);
    NetMachine* machines[2] = {&a, &b};
    // As the session does before its first message, so that the first
    // fragments of one side are not taken for a stranger's by the other.
    a.tunnel.AllowPeer(kIds[1]);
    b.tunnel.AllowPeer(kIds[0]);
    constexpr uint32_t kMessages = 1000;
    std::array<uint32_t, 2> sent{};
    std::array<std::map<uint32_t, int>, 2> arrivals;
    std::vector<uint8_t> buffer(kTunnelMaxMessageBytes);
    const auto limit = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    // A map's size counts different numbers, so a side is finished only when all 1000 have come
    // in, in whatever order.
    while (arrivals[0].size() < kMessages || arrivals[1].size() < kMessages) {
        ASSERT_LT(std::chrono::steady_clock::now(), limit) << arrivals[0].size() << " and " << arrivals[1].size();
        for (int side = 0; side < 2; ++side) {
            NetMachine& machine = *machines[side];
            if (sent[size_t(side)] < kMessages) {
                const std::vector<uint8_t> message = NumberedMessage(kIds[side], sent[size_t(side)]++);
                machine.tunnel.Send(kIds[1 - side], message.data(), message.size());
            }
            uint64_t sender = 0;
            size_t size = 0;
            while (machine.tunnel.Receive(&sender, buffer.data(), buffer.size(), &size)) {
                ASSERT_EQ(sender, kIds[1 - side]);
                // Undoes the byte order of NumberedMessage. The first byte is widened to unsigned
                // before its shift, since 128 or more shifted by 24 does not fit a signed int.
                const uint32_t number = uint32_t(buffer[0]) << 24 | buffer[1] << 16 | buffer[2] << 8 | buffer[3];
                ASSERT_LT(number, kMessages);
                // The number read from the message selects what to compare with, so a wrong
                // length, a lost fragment or one from another message shows here.
                ASSERT_EQ(std::vector<uint8_t>(buffer.begin(), buffer.begin() + std::ptrdiff_t(size)),
                          NumberedMessage(kIds[1 - side], number));
                ASSERT_EQ(++arrivals[size_t(side)][number], 1) << "message " << number << " twice";
            }
            // Ticks go on after the last send, because the final messages may still lack fragments
            // that have to be sent again.
            machine.tunnel.Tick();
        }
        // Gives the receive threads time to take in datagrams between passes.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    for (int side = 0; side < 2; ++side) {
        const TunnelStats stats = machines[side]->tunnel.Stats();
        // With a fifth of the datagrams lost, some fragments must go out again, and some must
        // reach a side that already had them.
        EXPECT_GT(stats.fragments_resent, 0u);
        EXPECT_GT(stats.repeats_acked, 0u);
        EXPECT_EQ(stats.messages_refused, 0u);
        EXPECT_EQ(stats.dropped_malformed, 0u);
        EXPECT_EQ(stats.dropped_unknown_peer, 0u);
        EXPECT_EQ(stats.dropped_no_slot, 0u);
        // Proves that the faults really struck; over a link without loss the checks above would
        // say little.
        EXPECT_GT(peers[size_t(side)].Stats().fault_lost, 0u);
        EXPECT_GT(peers[size_t(side)].Stats().fault_duplicated, 0u);
    }
}

}  // namespace

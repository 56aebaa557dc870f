/*
 * Tests Udp between a pipe and its callbacks: SendTo must put the bytes of UdpMsg_Write on the
 * pipe, and Poll::Pump must read waiting datagrams and pass the good ones to Receiver::OnMsg with
 * their sender. Init ties the port, the poll and the receiver together and comes first; injected
 * datagrams wait until the next Pump.
 */
#include "rollback/network/rollback_transport.h"

#include <gtest/gtest.h>

#include <vector>

#include "fake_clock.h"
#include "memory_pipe.h"

namespace {

class Receiver : public Udp::Callbacks {
public:
    // Keeps sender and type alone, which is enough to compare order and origin.
    void OnMsg(uint64_t from, const UdpMsg& msg) override { received.push_back({from, msg.hdr.type}); }
    struct Received {
        uint64_t from;
        uint8_t type;
        bool operator==(const Received&) const = default;
    };
    std::vector<Received> received;
};

std::vector<uint8_t> Bytes(const UdpMsg& msg) {
    std::vector<uint8_t> bytes(kUdpMsgMaxBytes);
    bytes.resize(UdpMsg_Write(msg, bytes.data(), bytes.size()));
    return bytes;
}

TEST(Udp, SendsTheWireFormAndHandsOnWhatArrivesWithItsSender) {
    FakeClock clock;
    MemoryPipe pipe;
    Poll poll;
    Receiver receiver;
    Udp udp;
    udp.Init(&pipe.End(1), poll, &receiver);
    pipe.End(2);
    UdpMsg ack(UdpMsgType::InputAck);
    ack.input_ack.ack_frame = 12;
    udp.SendTo(ack, 2);
    uint64_t sender = 0;
    size_t size = 0;
    uint8_t bytes[kUdpMsgMaxBytes];
    ASSERT_TRUE(pipe.End(2).Receive(&sender, bytes, sizeof bytes, &size));
    EXPECT_EQ(sender, 1u);
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + size), Bytes(ack));

    pipe.Inject(7, 1, Bytes(UdpMsg(UdpMsgType::KeepAlive)));
    pipe.Inject(8, 1, Bytes(ack));
    poll.Pump();
    // 6 is the type byte of a keep-alive and 7 that of an input acknowledgement.
    EXPECT_EQ(receiver.received, (std::vector<Receiver::Received>{{7, 6}, {8, 7}}));
    EXPECT_EQ(udp.DroppedMessages(), 0u);
}

// Whatever a peer sends is read within its own length: bad messages are
// dropped and counted, and the good ones around them still arrive.
TEST(Udp, DropsAndCountsShortLongAndMalformedMessages) {
    FakeClock clock;
    MemoryPipe pipe;
    Poll poll;
    Receiver receiver;
    Udp udp;
    udp.Init(&pipe.End(1), poll, &receiver);

    UdpMsg input(UdpMsgType::Input);
    input.input.num_bits = 40;
    input.input.input_size = 16;
    const std::vector<uint8_t> good = Bytes(input);
    std::vector<uint8_t> big_input_size = good;
    // Offset 51 is the input size. The length still fits the 40 bits, so the size itself has to be
    // refused.
    big_input_size[51] = 200;
    std::vector<uint8_t> too_long_for_the_port(kUdpMsgMaxBytes + 100);
    const std::vector<std::vector<uint8_t>> bad = {
        std::vector<uint8_t>(good.begin(), good.end() - 1),
        big_input_size,
        {0x12, 0x34},
        too_long_for_the_port,
    };
    for (const std::vector<uint8_t>& bytes : bad) {
        pipe.Inject(2, 1, bytes);
        // A good message follows each bad one, so both counts below must equal the number of bad
        // ones; a reader that stopped at a bad message would fall short.
        pipe.Inject(2, 1, good);
    }
    poll.Pump();
    EXPECT_EQ(udp.DroppedMessages(), bad.size());
    EXPECT_EQ(receiver.received.size(), bad.size());
}

}  // namespace

/*
 * Drives one UdpProtocol through an in-memory pipe on virtual time, with the test playing the peer
 * by hand. Inject puts a peer's message on the pipe and polls, upon which Udp calls
 * Endpoint::OnMsg and that passes it to the protocol; results come back as messages through Sent
 * and as events through Events. Both of these drain what they return, so a second call shows what
 * is new since the first. Inputs are taken after Handshake has run, and time passes when a test
 * calls Wait or moves the clock itself. The last tests set environment variables that delay or
 * reorder sending, and measure when messages arrive.
 */
#include "rollback/network/rollback_proto.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <map>
#include <vector>

#include "fake_clock.h"
#include "memory_pipe.h"
#include "platform/os/process_random.h"
#include "rollback/bit_vector.h"

namespace {

constexpr uint64_t kLocalId = 1;
constexpr uint64_t kPeerId = 2;
// Must not be 0, because Inject takes a tag of 0 to mean that the test did not choose one.
constexpr uint16_t kPeerMagic = 0x4242;

using Event = UdpProtocol::Event;

// One endpoint under test; the test plays its peer by writing messages into
// the pipe and reading what the endpoint sent.
class Endpoint : public Udp::Callbacks {
public:
    explicit Endpoint(int32_t input_size = 4) {
        // A fixed seed ahead of both Init calls keeps the random draws the same from run to run.
        // The peer's end is then opened for its effect alone, before the endpoint has a chance to
        // send to it.
        Os_SeedRandom(7);
        pipe.End(kPeerId);
        udp.Init(&pipe.End(kLocalId), poll, this);
        endpoint.Init(&udp, poll, kPeerId, status.data(), input_size);
    }
    void OnMsg(uint64_t from, const UdpMsg& msg) override {
        if (endpoint.HandlesMsg(from)) endpoint.OnMsg(msg);
    }

    void Pump() { poll.Pump(); }
    // Moves the clock in one jump and polls once, however long the wait. Timers that fall due
    // within the jump are therefore seen together by a single poll, which is why tests split a
    // wait to look at either side of a limit.
    void Wait(double ms) {
        clock.AdvanceMs(ms);
        Pump();
    }
    // What the endpoint sent since the last call.
    std::vector<UdpMsg> Sent() {
        std::vector<UdpMsg> sent;
        uint64_t sender = 0;
        size_t size = 0;
        std::vector<uint8_t> bytes(kUdpMsgMaxBytes);
        while (pipe.End(kPeerId).Receive(&sender, bytes.data(), bytes.size(), &size)) {
            UdpMsg msg;
            EXPECT_TRUE(UdpMsg_Read(bytes.data(), size, &msg));
            // Noted here so that the value survives any draining of the pipe, including through
            // SentOfType, whose caller never sees the request.
            if (msg.Type() == UdpMsgType::SyncRequest) last_request = msg.sync_request.random_request;
            sent.push_back(msg);
        }
        return sent;
    }
    // Drains the whole pipe, so messages of other types are discarded. To look at two types from
    // the same moment, call Sent once and sort its result.
    std::vector<UdpMsg> SentOfType(UdpMsgType type) {
        std::vector<UdpMsg> sent;
        for (const UdpMsg& msg : Sent()) {
            if (msg.Type() == type) sent.push_back(msg);
        }
        return sent;
    }
    std::vector<Event> Events() {
        std::vector<Event> events;
        Event event;
        while (endpoint.GetEvent(&event)) events.push_back(event);
        return events;
    }
    std::vector<Event::Type> EventTypes() {
        std::vector<Event::Type> types;
        for (const Event& event : Events()) types.push_back(event.type);
        return types;
    }
    // A message from the peer, under its tag and its next sequence number
    // unless the message names its own.
    void Inject(UdpMsg msg, int32_t sequence = -1) {
        if (!msg.hdr.magic) msg.hdr.magic = kPeerMagic;
        // next_sequence moves on just when the test names no number of its own. An explicit number
        // leaves it where it was, so a later automatic one may look old to the endpoint.
        msg.hdr.sequence_number = uint16_t(sequence >= 0 ? sequence : next_sequence++);
        std::vector<uint8_t> bytes(kUdpMsgMaxBytes);
        bytes.resize(UdpMsg_Write(msg, bytes.data(), bytes.size()));
        pipe.Inject(kPeerId, kLocalId, bytes);
        Pump();
    }
    // Answers the newest request the endpoint sent (offset: with a random
    // value that is not the one asked for).
    void ReplyToLastRequest(uint32_t offset = 0) {
        // Called for its side effect: it reads the newest request off the pipe and updates
        // last_request, which the reply below needs.
        Sent();
        UdpMsg reply(UdpMsgType::SyncReply);
        reply.sync_reply.random_reply = last_request + offset;
        Inject(reply);
    }
    // Brings the endpoint to the running state and then empties events and messages, so a test
    // starts from nothing. A failed ASSERT_TRUE leaves this helper but not the test that called
    // it.
    void Handshake() {
        endpoint.Synchronize();
        for (int32_t i = 0; i < UdpProtocol::kSyncRoundTrips; ++i) ReplyToLastRequest();
        ASSERT_TRUE(endpoint.IsRunning());
        Events();
        Sent();
    }
    // An Input message carrying frames first.. (one bit each: unchanged
    // inputs) and acknowledging ack.
    void InjectFrames(int32_t first, int32_t count, int32_t ack = -1, int32_t sequence = -1) {
        UdpMsg msg(UdpMsgType::Input);
        msg.input.start_frame = first;
        // One bit per frame works because the bits stay zero, and a zero bit says that a frame
        // equals the one before it.
        msg.input.num_bits = uint16_t(count);
        msg.input.input_size = 4;
        msg.input.ack_frame = ack;
        Inject(msg, sequence);
    }
    std::vector<int32_t> InputFrames() {
        std::vector<int32_t> frames;
        for (const Event& event : Events()) {
            if (event.type == Event::Input) frames.push_back(event.input.frame);
        }
        return frames;
    }
    // Sends frames first to last, both included. The value goes into byte 0 and the other three
    // bytes are zero; with the default value the input is blank, which costs one bit per frame.
    void SendInputs(int32_t first, int32_t last, uint8_t value = 0) {
        for (int32_t frame = first; frame <= last; ++frame) {
            GameInput input;
            const uint8_t bytes[4] = {value};
            input.Init(frame, bytes, 4);
            endpoint.SendInput(input);
        }
    }

    // Members are destroyed in reverse order: the endpoint goes before the status array, Udp and
    // Poll that it was given in Init, and the clock goes last. Keep that order when adding
    // members.
    FakeClock clock;
    MemoryPipe pipe;
    Poll poll;
    Udp udp;
    std::array<ConnectStatus, kGGPOConnectStatusWords> status{};
    UdpProtocol endpoint;
    int32_t next_sequence = 1;
    uint32_t last_request = 0;  // the random value of the newest request seen
};

TEST(UdpProtocol, FiveAnsweredRequestsMakeTheEndpointRun) {
    Endpoint e;
    e.endpoint.Synchronize();
    e.ReplyToLastRequest();
    e.ReplyToLastRequest(1);  // answers a request no longer current: not a round trip
    for (int i = 0; i < 4; ++i) e.ReplyToLastRequest();
    std::vector<Event> events = e.Events();
    // One Connected, four Synchronizing and one final event make six. Six replies were sent as
    // well, but the wrong one gives no event, and the fifth right one gives the final event in
    // place of a fifth Synchronizing.
    ASSERT_EQ(events.size(), 6u);
    EXPECT_EQ(events[0].type, Event::Connected);
    for (int32_t i = 1; i <= 4; ++i) {
        EXPECT_EQ(events[size_t(i)].type, Event::Synchronizing);
        EXPECT_EQ(events[size_t(i)].count, i);
        EXPECT_EQ(events[size_t(i)].total, 5);
    }
    EXPECT_EQ(events[5].type, Event::Synchronzied);
    EXPECT_TRUE(e.endpoint.IsRunning());
}

TEST(UdpProtocol, RequestsAreRepeatedUntilAnswered) {
    Endpoint e;
    e.endpoint.Synchronize();
    EXPECT_EQ(e.SentOfType(UdpMsgType::SyncRequest).size(), 1u);
    // Two repeat intervals are bracketed here. Before the first answer a request is repeated
    // between 499 and 501 ms; once an answer has arrived, the gap is between 1999 and 2001 ms.
    e.Wait(499);
    EXPECT_TRUE(e.SentOfType(UdpMsgType::SyncRequest).empty());
    e.Wait(2);
    EXPECT_EQ(e.SentOfType(UdpMsgType::SyncRequest).size(), 1u);
    e.ReplyToLastRequest();
    e.Sent();  // the request that follows the answer
    e.Wait(1999);
    EXPECT_TRUE(e.SentOfType(UdpMsgType::SyncRequest).empty());
    e.Wait(2);
    EXPECT_EQ(e.SentOfType(UdpMsgType::SyncRequest).size(), 1u);
}

TEST(UdpProtocol, InputBeforeTheHandshakeIsDropped) {
    Endpoint e;
    e.endpoint.Synchronize();
    e.InjectFrames(0, 3);
    EXPECT_TRUE(e.InputFrames().empty());
}

// Order is judged by the 16-bit difference between numbers. 0x0005 - 0xFFF0 wraps to 21, a small
// step forward, so the message is taken; 0xFFF0 - 0x0005 is 65515, which counts as a step back. A
// difference of 0 passes.
TEST(UdpProtocol, OlderSequenceNumbersAreDroppedAcrossTheWrap) {
    struct Case {
        const char* name;
        int32_t first;
        int32_t second;
        bool second_taken;
    };
    const Case cases[] = {
        {"0x0005 after 0xFFF0", 0xFFF0, 0x0005, true},
        {"0xFFF0 after 0x0005", 0x0005, 0xFFF0, false},
        {"the same twice", 0x0100, 0x0100, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Endpoint e;
        e.Handshake();
        // Up to the first sequence number in steps the filter lets pass.
        uint16_t sequence = uint16_t(e.next_sequence - 1);
        // After the handshake the last number used is 5, and a direct jump to 0xFFF0 would look
        // like a step back. Keep-alives at 0x4005, 0x8005 and 0xC005 lead up to it; from there
        // 0x3FEB remain, which is within one step.
        while (uint16_t(c.first - sequence) > 0x4000) {
            sequence = uint16_t(sequence + 0x4000);
            e.Inject(UdpMsg(UdpMsgType::KeepAlive), sequence);
        }
        e.InjectFrames(0, 1, -1, c.first);
        e.InjectFrames(1, 1, -1, c.second);
        EXPECT_EQ(e.InputFrames(), (c.second_taken ? std::vector<int32_t>{0, 1} : std::vector<int32_t>{0}));
    }
}

TEST(UdpProtocol, ForeignTagsAndUnknownTypesDoNotCountAsHearingThePeer) {
    struct Case {
        const char* name;
        uint8_t type;
        uint16_t magic;
        bool interrupted;
    };
    const Case cases[] = {
        {"keep-alive", uint8_t(UdpMsgType::KeepAlive), kPeerMagic, false},
        {"keep-alive under another tag", uint8_t(UdpMsgType::KeepAlive), 0x1111, true},
        {"type 0", 0, kPeerMagic, true},
        {"type 9", 9, kPeerMagic, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Endpoint e;
        e.endpoint.SetDisconnectTimeout(8000);
        e.endpoint.SetDisconnectNotifyStart(1000);
        e.Handshake();
        e.Wait(900);
        UdpMsg msg;
        msg.hdr.type = c.type;
        msg.hdr.magic = c.magic;
        e.Inject(msg);
        // 900 + 101 = 1001 ms since the handshake, just past the notice limit of 1000. If the
        // injected message counted, the silence is a mere 101 ms and no event comes.
        e.Wait(101);
        const std::vector<Event::Type> events = e.EventTypes();
        EXPECT_EQ(events == std::vector<Event::Type>{Event::NetworkInterrupted}, c.interrupted);
    }
}

TEST(UdpProtocol, SilenceInterruptsAndThenDropsThePeer) {
    Endpoint e;
    e.endpoint.SetDisconnectTimeout(8000);
    e.endpoint.SetDisconnectNotifyStart(1000);
    e.Handshake();
    e.Wait(1000);
    // The limit is exclusive: 1000 ms of silence is still fine and 1001 is not. The event then
    // carries the time left before the drop, 8000 - 1000 = 7000.
    EXPECT_TRUE(e.Events().empty());
    e.Wait(1);
    std::vector<Event> events = e.Events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, Event::NetworkInterrupted);
    EXPECT_EQ(events[0].disconnect_timeout, 7000);

    e.Inject(UdpMsg(UdpMsgType::KeepAlive));
    EXPECT_EQ(e.EventTypes(), std::vector<Event::Type>{Event::NetworkResumed});

    // Silence counts again from the keep-alive. One jump to 8000 ms passes the notice limit but
    // not the drop limit, so the interruption comes alone and the next millisecond brings the
    // drop.
    e.Wait(8000);
    EXPECT_EQ(e.EventTypes(), std::vector<Event::Type>{Event::NetworkInterrupted});
    e.Wait(1);
    EXPECT_EQ(e.EventTypes(), std::vector<Event::Type>{Event::Disconnected});
    e.Wait(10000);
    EXPECT_TRUE(e.Events().empty());
}

TEST(UdpProtocol, ASilentPeerIsDroppedAfterTheSyncTimeoutOnly) {
    // A timeout of 0 turns the limit off: the endpoint goes on waiting and no event comes even
    // after a further minute.
    for (uint32_t timeout : {3000u, 0u}) {
        SCOPED_TRACE(timeout);
        Endpoint e;
        e.endpoint.SetSyncTimeout(timeout);
        e.endpoint.Synchronize();
        e.Pump();  // the first poll starts the wait
        e.Wait(3000);
        EXPECT_TRUE(e.Events().empty());
        e.Wait(1);
        EXPECT_EQ(e.EventTypes().size(), timeout ? 1u : 0u);
        e.Wait(60000);
        EXPECT_TRUE(e.Events().empty());
    }
}

TEST(UdpProtocol, PendingInputsAreRepeatedUntilAcknowledged) {
    Endpoint e;
    e.Handshake();
    e.SendInputs(0, 1);
    std::vector<UdpMsg> inputs = e.SentOfType(UdpMsgType::Input);
    ASSERT_EQ(inputs.size(), 2u);
    // Both frames equal the last acknowledged input (nothing): one bit each.
    EXPECT_EQ(inputs[1].input.start_frame, 0);
    EXPECT_EQ(inputs[1].input.num_bits, 2);
    EXPECT_EQ(inputs[1].input.input_size, 4);

    e.SendInputs(2, 25);
    // The acknowledgement releases frames below 20 and keeps 20 itself. After frame 26 is queued,
    // 20 to 26 are pending: 7 frames of one bit each.
    e.InjectFrames(0, 1, 20);  // the peer holds frames up to 19 and asks from 20
    // Clears away the messages that frames 2 to 25 produced, so that the next look at the pipe
    // finds just the one for frame 26.
    e.Sent();
    e.SendInputs(26, 26);
    inputs = e.SentOfType(UdpMsgType::Input);
    ASSERT_EQ(inputs.size(), 1u);
    EXPECT_EQ(inputs[0].input.start_frame, 20);
    EXPECT_EQ(inputs[0].input.num_bits, 7);
    EXPECT_EQ(inputs[0].input.ack_frame, 0);  // the peer's frame 0 arrived
}

TEST(UdpProtocol, AChangedBitTravelsAsNineteenBits) {
    Endpoint e(16);
    e.Handshake();
    GameInput input;
    input.Init(0, nullptr, 16);
    // Bit 100 needs an input of at least 13 bytes, hence the 16-byte link. An unchanged frame
    // costs 1 bit; naming one changed bit adds 18.
    input.Set(100);
    e.endpoint.SendInput(input);
    const std::vector<UdpMsg> inputs = e.SentOfType(UdpMsgType::Input);
    ASSERT_EQ(inputs.size(), 1u);
    EXPECT_EQ(inputs[0].input.num_bits, 19);
    EXPECT_EQ(inputs[0].input.input_size, 16);
}

TEST(UdpProtocol, RepeatedFramesGiveEventsOnlyForNewOnes) {
    Endpoint e;
    e.Handshake();
    e.InjectFrames(0, 13);
    EXPECT_EQ(e.InputFrames().size(), 13u);
    // Frames 10 to 14 arrive while 0 to 12 are known, so 13 and 14 alone are new. That makes 15
    // the next frame, and a message starting at 16 leaves a gap.
    e.InjectFrames(10, 5);
    EXPECT_EQ(e.InputFrames(), (std::vector<int32_t>{13, 14}));
    e.InjectFrames(16, 2);  // beyond the next frame: nothing can be used
    EXPECT_TRUE(e.InputFrames().empty());
}

// One message can carry more new frames than the event queue holds: those
// that do not fit are taken from the peer's next message, which repeats them.
TEST(UdpProtocol, FramesBeyondAFullEventQueueWaitForTheNextMessage) {
    Endpoint e;
    e.Handshake();
    e.InjectFrames(0, 100);
    const std::vector<int32_t> first = e.InputFrames();
    ASSERT_EQ(first.size(), 64u);
    EXPECT_EQ(first.back(), 63);
    // The peer sends the same 100 frames again. Had the endpoint marked all of them as received
    // the first time, 64 to 99 would now be taken for repeats and lost; instead 100 - 64 = 36
    // events follow.
    e.InjectFrames(0, 100);
    const std::vector<int32_t> second = e.InputFrames();
    ASSERT_EQ(second.size(), 36u);
    EXPECT_EQ(second.front(), 64);
    EXPECT_EQ(second.back(), 99);
}

// The millisecond clock wraps every 49 days; silence is still measured
// right across the wrap.
TEST(UdpProtocol, SilenceIsMeasuredAcrossTheClockWrap) {
    Endpoint e;
    e.endpoint.SetDisconnectTimeout(8000);
    e.endpoint.SetDisconnectNotifyStart(1000);
    // Milliseconds left until the clock reaches 2^32. The handshake then happens 500 ms before the
    // wrap, which puts the end of the permitted silence 500 ms after it; a plain comparison of the
    // two times would report silence at the first Wait.
    const double to_wrap = 4294967296.0 - Os_MonotonicNs() / 1e6;
    e.clock.AdvanceMs(to_wrap - 500);
    e.Handshake();
    // The time the notice is due wraps past 0 while now has not yet.
    e.Wait(100);
    EXPECT_TRUE(e.Events().empty());
    e.Wait(900);
    EXPECT_TRUE(e.Events().empty());
    e.Wait(1);
    EXPECT_EQ(e.EventTypes(), std::vector<Event::Type>{Event::NetworkInterrupted});
}

// Inputs from the wire decide which bits of a record are written: a message
// whose input size is not the link's, whose stream names a bit outside the
// input or is cut, or whose frames make no sense is refused whole.
TEST(UdpProtocol, InputsThatDoNotFitTheLinkAreRefusedWhole) {
    auto change_of_bit = [](int32_t index, int32_t input_size, uint16_t num_bits) {
        UdpMsg msg(UdpMsgType::Input);
        msg.input.input_size = uint8_t(input_size);
        msg.input.num_bits = num_bits;
        // If a refused message had its acknowledgement taken all the same, pending frames 0 to 4
        // would be released, and the next message sent would start at frame 5 and not at 0.
        msg.input.ack_frame = 5;
        int offset = 0;
        // Writes the start of a frame with one change: two set bits, then the index of the changed
        // bit. 19 bits hold the whole frame, while the case with 12 ends inside the index.
        BitVector_SetBit(msg.input.bits, &offset);
        BitVector_SetBit(msg.input.bits, &offset);
        BitVector_WriteNibblet(msg.input.bits, index, &offset);
        return msg;
    };
    UdpMsg negative(UdpMsgType::Input);
    negative.input.start_frame = -3;
    negative.input.num_bits = 1;
    negative.input.input_size = 16;
    struct Case {
        const char* name;
        UdpMsg msg;
    };
    const Case cases[] = {
        {"bit 5000", change_of_bit(5000, 16, 19)},
        {"bit 128 of 16 bytes", change_of_bit(128, 16, 19)},
        {"4-byte inputs on a 16-byte link", change_of_bit(3, 4, 19)},
        {"a change cut short", change_of_bit(3, 16, 12)},
        {"a negative start frame", negative},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Endpoint e(16);
        e.Handshake();
        // Ten pending frames have to exist before the injection; without them a wrongly taken
        // acknowledgement would leave no trace.
        e.SendInputs(0, 9);
        e.Inject(c.msg);
        EXPECT_TRUE(e.InputFrames().empty());
        e.Sent();
        e.SendInputs(10, 10);
        // The acknowledgement inside was not taken either.
        EXPECT_EQ(e.SentOfType(UdpMsgType::Input).at(0).input.start_frame, 0);
        // Bit 127 is the last of a 16-byte input and 128 the first outside it. That this message
        // still yields frame 0 shows that the refused one did not advance the receiving side.
        UdpMsg good = change_of_bit(127, 16, 19);
        e.Inject(good);
        EXPECT_EQ(e.InputFrames(), std::vector<int32_t>{0});
    }
}

TEST(UdpProtocol, QualityReportsAreAnsweredAndGiveThePeersAdvantage) {
    Endpoint e;
    e.Handshake();
    UdpMsg report(UdpMsgType::QualityReport);
    report.quality_report.frame_advantage = int8_t(0xFE);
    report.quality_report.ping = 123456;
    e.Inject(report);
    const std::vector<UdpMsg> replies = e.SentOfType(UdpMsgType::QualityReply);
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].quality_reply.pong, 123456u);
    GGPONetworkStats stats;
    e.endpoint.GetNetworkStats(&stats);
    EXPECT_EQ(stats.timesync.remote_frames_behind, -2);

    e.Wait(1001);
    const std::vector<UdpMsg> reports = e.SentOfType(UdpMsgType::QualityReport);
    ASSERT_EQ(reports.size(), 1u);
    UdpMsg pong(UdpMsgType::QualityReply);
    // The ping value is the sender's own clock, returned unchanged as the pong. Coming back 40 ms
    // after it was sent, it gives a round trip of 40.
    pong.quality_reply.pong = reports[0].quality_report.ping;
    e.Wait(40);
    e.Inject(pong);
    e.endpoint.GetNetworkStats(&stats);
    EXPECT_EQ(stats.network.ping, 40);

    // A pong from the future claims a round trip of 49 days.
    pong.quality_reply.pong += 1000;
    e.Inject(pong);
    e.endpoint.GetNetworkStats(&stats);
    EXPECT_EQ(stats.network.ping, 60000);
    e.endpoint.SetLocalFrameNumber(0);
    e.endpoint.GetNetworkStats(&stats);
    // 60000 ms are 3600 frames at 60 per second. No input has arrived, so the peer's last known
    // frame is -1, and its estimated frame is 3599 against the local frame 0.
    EXPECT_EQ(stats.timesync.local_frames_behind, 3600 - 1);
}

TEST(UdpProtocol, ADisconnectedEndpointAsksToLeaveThenLetsGo) {
    Endpoint e;
    e.Handshake();
    e.endpoint.Disconnect();
    e.SendInputs(0, 0);
    const std::vector<UdpMsg> inputs = e.SentOfType(UdpMsgType::Input);
    ASSERT_EQ(inputs.size(), 1u);
    EXPECT_TRUE(inputs[0].input.disconnect_requested);
    // The endpoint stays for 5000 ms after Disconnect so that the request to leave can go out, and
    // gives up its resources on the first poll past that.
    e.Wait(5000);
    EXPECT_TRUE(e.endpoint.IsInitialized());
    e.Wait(1);
    EXPECT_FALSE(e.endpoint.IsInitialized());
}

TEST(UdpProtocol, APeerAskingToLeaveIsReportedOnce) {
    Endpoint e;
    e.Handshake();
    UdpMsg leave(UdpMsgType::Input);
    leave.input.disconnect_requested = true;
    e.Inject(leave);
    e.Inject(leave);
    EXPECT_EQ(e.EventTypes(), std::vector<Event::Type>{Event::Disconnected});
}

TEST(UdpProtocol, ThePeersViewOfThePlayersOnlyGrows) {
    Endpoint e;
    e.Handshake();
    UdpMsg msg(UdpMsgType::Input);
    msg.input.peer_connect_status[1] = {true, 30};
    e.Inject(msg);
    // A later message that calls player 1 connected at frame 12 changes nothing: a disconnect
    // stays, and the last frame keeps its highest value. GetPeerConnectStatus returns true for a
    // connected player.
    msg.input.peer_connect_status[1] = {false, 12};
    e.Inject(msg);
    int32_t frame = 0;
    EXPECT_FALSE(e.endpoint.GetPeerConnectStatus(1, &frame));
    EXPECT_EQ(frame, 30);
    EXPECT_TRUE(e.endpoint.GetPeerConnectStatus(0, &frame));
    EXPECT_EQ(frame, -1);
}

// The two test settings of the environment, set for one endpoint's life.
class ScopedSetting {
public:
    // Keeps the pointer and not a copy, so name has to outlive the object; the tests pass
    // literals. They also create it before the Endpoint, so the setting is in place while the
    // endpoint is set up. The destructor removes the variable without restoring an earlier value.
    ScopedSetting(const char* name, const char* value) : name_(name) { setenv(name, value, 1); }
    ~ScopedSetting() { unsetenv(name_); }

private:
    const char* name_;
};

// When each message the endpoint queued at a known time reached the peer.
struct Departure {
    uint32_t queued = 0;
    // Milliseconds into the run; 0 means that the message has not arrived.
    uint32_t arrived = 0;
};

// Queues count messages, one every interval ms, and follows them for run_ms.
std::map<uint16_t, Departure> TimeMessages(Endpoint& e, int32_t count, int32_t interval, int32_t run_ms) {
    std::map<uint16_t, Departure> times;
    // Assumes that the endpoint numbers its messages from 0 and that nothing but these
    // acknowledgements takes a number. For that reason the tests pass a fresh endpoint without a
    // handshake.
    uint16_t sequence = 0;
    for (int32_t ms = 0; ms < run_ms; ++ms) {
        if (ms % interval == 0 && sequence < count) {
            e.endpoint.SendInputAck();
            times[sequence++].queued = uint32_t(ms);
        }
        e.Wait(1);
        uint64_t sender = 0;
        size_t size = 0;
        uint8_t bytes[kUdpMsgMaxBytes];
        while (e.pipe.End(kPeerId).Receive(&sender, bytes, sizeof bytes, &size)) {
            UdpMsg msg;
            EXPECT_TRUE(UdpMsg_Read(bytes, size, &msg));
            // The clock has moved on by the Wait above, hence ms + 1, which also keeps a real
            // arrival from being 0.
            if (msg.Type() == UdpMsgType::InputAck) times[msg.hdr.sequence_number].arrived = uint32_t(ms + 1);
        }
    }
    return times;
}

TEST(UdpProtocol, TheDelaySettingHoldsMessagesSixtyToEightyNineMilliseconds) {
    ScopedSetting delay("ggpo.network.delay", "90");
    Endpoint e;
    const std::map<uint16_t, Departure> times = TimeMessages(e, 50, 1, 400);
    ASSERT_EQ(times.size(), 50u);
    uint32_t shortest = ~0u, longest = 0;
    for (const auto& [sequence, departure] : times) {
        // Checked before the subtraction, because an arrival of 0 would wrap the unsigned
        // difference to a huge value.
        ASSERT_GT(departure.arrived, 0u) << sequence;
        shortest = std::min(shortest, departure.arrived - departure.queued);
        longest = std::max(longest, departure.arrived - departure.queued);
    }
    EXPECT_GE(shortest, 60u);
    EXPECT_LE(longest, 89u);
}

TEST(UdpProtocol, TheOutOfOrderSettingHoldsSomeMessagesBackForUpToTwoSeconds) {
    ScopedSetting delay("ggpo.network.delay", "90");
    ScopedSetting out_of_order("ggpo.oop.percent", "10");
    Endpoint e;
    // The last message is queued at 2990 ms and may be held for 1989, so it arrives by 4979, well
    // within the 6000 of the run.
    const std::map<uint16_t, Departure> times = TimeMessages(e, 300, 10, 6000);
    ASSERT_EQ(times.size(), 300u);
    int32_t held = 0;
    bool overtaken = false;
    uint32_t latest_arrival = 0;
    for (const auto& [sequence, departure] : times) {
        ASSERT_GT(departure.arrived, 0u) << sequence;
        EXPECT_LE(departure.arrived - departure.queued, 89u + 1899u + 1u);
        held += departure.arrived - departure.queued > 89u;
        // The map runs in order of sequence number, so an arrival earlier than the latest one so
        // far means that this message overtook one queued before it.
        overtaken = overtaken || departure.arrived < latest_arrival;
        latest_arrival = std::max(latest_arrival, departure.arrived);
    }
    EXPECT_GE(held, 2);
    EXPECT_TRUE(overtaken);
}

// A delay far longer than the queue lasts: the oldest message leaves early
// rather than be written over.
TEST(UdpProtocol, AFullSendQueueLosesNothing) {
    ScopedSetting delay("ggpo.network.delay", "5000");
    Endpoint e;
    // The last message is queued at 199 ms, so even a full 5000 ms delay ends before the run does.
    // Arrival alone is checked, since some messages leave early.
    const std::map<uint16_t, Departure> times = TimeMessages(e, 200, 1, 6000);
    ASSERT_EQ(times.size(), 200u);
    for (const auto& [sequence, departure] : times) EXPECT_GT(departure.arrived, 0u) << sequence;
}

}  // namespace

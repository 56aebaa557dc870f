/*
 * Runs two join channels against each other over a simulated datagram bus, and feeds single
 * channels datagrams built byte by byte. In the paired tests Step puts status queries in flight,
 * delivery hands requests to the receiving half and answers to the sending half, and whatever
 * those handlers send waits for the next delivery. The single-channel tests call OnRequest or
 * OnAnswer directly and read the reaction from the state and, for the receiver, from the datagrams
 * left in flight. Helpers and checks share one 15-byte header layout, so a change to it touches
 * both.
 */
#include "net/join_channel.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "datagram_bus.h"
#include "files/byte_writer.h"

namespace {

constexpr uint64_t kA = 11, kB = 22, kStranger = 33;

std::vector<uint8_t> Block(uint64_t seed) {
    std::vector<uint8_t> block(kJoinBlockBytes);
    std::mt19937 draw{uint32_t(seed)};
    for (uint8_t& byte : block) byte = uint8_t(draw());
    return block;
}

// Two machines each sending its block to the other over the bus.
struct Exchange {
    // Must stay declared before the channels: members are initialised in declaration order, and
    // both channels take what bus.Add returns.
    DatagramBus bus;
    NetJoinChannel a{bus.Add(kA)};
    NetJoinChannel b{bus.Add(kB)};
    int frames = 0;

    explicit Exchange(uint32_t seed = 1) : bus(seed) {
        Prepare(a, kB);
        Prepare(b, kA);
    }
    static void Prepare(NetJoinChannel& channel, uint64_t peer) {
        channel.Reset();
        channel.SetInterval();
        channel.SetPeer(NetPeerAddress{peer});
        channel.PrepareSend();
        channel.PrepareReceive();
        // A channel whose peer is kB belongs to kA, so it sends the block seeded with its own id;
        // a must therefore end up with Block(kB) and b with Block(kA).
        const std::vector<uint8_t> block = Block(peer == kB ? kA : kB);
        std::copy(block.begin(), block.end(), channel.SendArea());
    }
    NetJoinChannel& At(uint64_t id) { return id == kA ? a : b; }
    void Hand(uint64_t to, NetRecvDatagram& datagram) {
        if (datagram.data[0] == kNetJoinChannelAnswer) At(to).OnAnswer(datagram);
        if (datagram.data[0] == kNetJoinChannelRequest) At(to).OnRequest(datagram);
    }
    // One frame: both steps, then everything in flight delivered.
    void Frame(uint32_t loss = 0, uint32_t reorder = 0) {
        ++frames;
        a.Step();
        b.Step();
        // Both channels have stepped before this, so their datagrams cross. One call moves a
        // datagram one hop: a query delivered in frame 1 has its answer delivered in frame 2, and
        // the chunk that answer triggers arrives in frame 3.
        bus.Deliver([this](uint64_t to, NetRecvDatagram& datagram) { Hand(to, datagram); }, loss, reorder);
    }
    bool Done() const {
        return a.SendState() == kJoinFinished && b.SendState() == kJoinFinished && a.ReceiveState() == kJoinFinished &&
               b.ReceiveState() == kJoinFinished;
    }
};

// Header in wire order, big endian: type at byte 0, sender at 1, transfer at 9, serial at 11, kind
// at 13, 15 bytes in all. A query is nothing more than this header.
std::vector<uint8_t> Request(uint64_t sender, uint16_t serial, uint16_t kind, uint16_t transfer = 0) {
    std::vector<uint8_t> bytes;
    ByteWriter writer(bytes);
    writer.U8(kNetJoinChannelRequest);
    writer.BeU64(sender);
    writer.BeU16(transfer);
    writer.BeU16(serial);
    writer.BeU16(kind);
    return bytes;
}

// Length and present are separate so that a case can announce 50 bytes and carry 49. The total is
// written only for offset 0, which puts the length field at byte 23 there and at byte 19 in later
// chunks.
std::vector<uint8_t> DataRequest(uint64_t sender, uint32_t offset, uint32_t total, uint16_t length, size_t present) {
    std::vector<uint8_t> bytes = Request(sender, 0, kJoinData);
    ByteWriter writer(bytes);
    writer.BeU32(offset);
    if (offset == 0) writer.BeU32(total);
    writer.BeU16(length);
    writer.Zeros(present);
    return bytes;
}

std::vector<uint8_t> Cut(std::vector<uint8_t> bytes, size_t size) {
    bytes.resize(size);
    return bytes;
}

// Uses the same 15-byte header, with the zero parameter at byte 13, then the code at 15 and the
// value at 17. Without the value the datagram ends after 17 bytes.
std::vector<uint8_t> AnswerBytes(uint64_t sender, uint16_t zero, uint16_t code, uint32_t value, bool with_value = true) {
    std::vector<uint8_t> bytes;
    ByteWriter writer(bytes);
    writer.U8(kNetJoinChannelAnswer);
    writer.BeU64(sender);
    writer.BeU16(0);
    writer.BeU16(0);
    writer.BeU16(zero);
    writer.BeU16(code);
    if (with_value) writer.BeU32(value);
    return bytes;
}

NetRecvDatagram Received(uint64_t from, const std::vector<uint8_t>& bytes) {
    NetRecvDatagram datagram;
    NetDatagram_Load(&datagram, PeerMessage{from, uint8_t(kNetPeerChannel), bytes});
    return datagram;
}

// What the bus holds as (code, value) answers, emptied.
std::vector<std::pair<uint16_t, int64_t>> Answers(DatagramBus& bus) {
    std::vector<std::pair<uint16_t, int64_t>> answers;
    for (const DatagramBus::Sent& sent : bus.in_flight) {
        if (sent.bytes[0] != kNetJoinChannelAnswer) continue;
        ByteReader reader(sent.bytes.data() + 15, sent.bytes.size() - 15);
        const uint16_t code = reader.BeU16();
        // Progress is read as signed, so 0xFFFFFFFF on the wire shows up as -1, the mark for a
        // transfer that is complete. For other codes no value is read and -9 fills the pair.
        answers.emplace_back(code, code == kJoinProgress ? int64_t(int32_t(reader.BeU32())) : -9);
    }
    bus.in_flight.clear();
    return answers;
}

TEST(JoinChannel, BlockGoesInThirtyChunksAndOnlyTheFirstCarriesTheTotal) {
    Exchange x;
    x.b.StartReceive();
    x.a.StartSend();
    // A status query crossing a chunk makes the sender repeat that chunk,
    // so chunks are counted by offset.
    std::map<uint32_t, std::set<size_t>> chunks;  // offset: datagram sizes
    while (x.a.SendState() == kJoinRunning) {
        ASSERT_LT(x.frames, 200);
        // In-flight datagrams are inspected before Frame delivers them. A size above 15 separates
        // chunks from bare queries, and since b sends no block of its own, nothing from a is an
        // answer.
        for (const DatagramBus::Sent& sent : x.bus.in_flight)
            if (sent.from == kA && sent.bytes.size() > 15)
                chunks[ByteReader(sent.bytes.data() + 15, 4).BeU32()].insert(sent.bytes.size());
        x.Frame();
    }
    ASSERT_EQ(chunks.size(), 30u);
    uint32_t offset = 0;
    for (const auto& [at, sizes] : chunks) {
        EXPECT_EQ(at, offset);
        // The sizes follow from the layout: 15 header + 4 offset + 2 length + 1024 data = 1045
        // bytes, and 4 more for the total in the first chunk, 1049. A repeated chunk must have the
        // same size, or the set would hold two.
        EXPECT_EQ(sizes, std::set<size_t>{15 + 4 + 2 + kJoinChunkBytes + (at == 0 ? 4u : 0u)});
        offset += kJoinChunkBytes;
    }
    EXPECT_EQ(x.b.ReceiveState(), kJoinFinished);
    EXPECT_EQ(x.b.Received(), Block(kA));
}

TEST(JoinChannel, QueriesGoOnTheFirstStepThenEveryEleventhAndRepairALostAnswer) {
    Exchange x;
    x.a.StartSend();
    std::vector<int> queries_on;
    for (int step = 1; step <= 23; ++step) {
        x.a.Step();
        if (!x.bus.in_flight.empty()) queries_on.push_back(step);
        // Dropping what was sent keeps the queries unanswered, so the gaps show the timer alone:
        // 12 - 1 = 11 and 23 - 12 = 11 steps.
        x.bus.in_flight.clear();
    }
    EXPECT_EQ(queries_on, (std::vector<int>{1, 12, 23}));

    // The receiver has not started: busy, and the next query waits a full interval.
    x.a.OnRequest(Received(kB, Request(kB, 0, kJoinQuery)));
    EXPECT_EQ(Answers(x.bus), (std::vector<std::pair<uint16_t, int64_t>>{{kJoinBusy, -9}}));

    Exchange y;
    y.a.StartSend();
    y.b.StartReceive();
    y.Frame();  // the query, answered with progress 0
    y.Frame();  // which sends the first chunk
    y.Frame();  // which is answered with 1024
    y.bus.in_flight.clear();  // and that answer is lost
    for (int step = 0; step < kJoinQueryInterval && y.bus.in_flight.empty(); ++step) y.a.Step();
    ASSERT_EQ(y.bus.in_flight.size(), 1u) << "the next status query";
    // The first delivery takes the query to b, whose answer reports 1024 again; the second takes
    // that answer to a, which sends the chunk at offset 1024.
    y.bus.Deliver([&y](uint64_t to, NetRecvDatagram& d) { y.Hand(to, d); });
    y.bus.Deliver([&y](uint64_t to, NetRecvDatagram& d) { y.Hand(to, d); });
    ASSERT_EQ(y.bus.in_flight.size(), 1u);
    EXPECT_EQ(ByteReader(y.bus.in_flight.front().bytes.data() + 15, 4).BeU32(), kJoinChunkBytes) << "on with the second chunk";
}

TEST(JoinChannel, ReceiverAnswersBySerialAndState) {
    DatagramBus bus;
    NetJoinChannel b(bus.Add(kB));
    b.SetPeer(NetPeerAddress{kA});
    b.NextReceive();  // serial 1
    b.PrepareReceive();
    b.StartReceive();
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
        uint64_t from;
        std::vector<std::pair<uint16_t, int64_t>> answers;
    } kCases[] = {
        {"one serial behind: finished", Request(kA, 0, kJoinQuery), kA, {{kJoinProgress, -1}}},
        {"one ahead: busy", Request(kA, 2, kJoinQuery), kA, {{kJoinBusy, -9}}},
        {"further off: nothing", Request(kA, 5, kJoinQuery), kA, {}},
        {"another sender", Request(kStranger, 1, kJoinQuery), kStranger, {}},
        {"another transfer", Request(kA, 1, kJoinQuery, 3), kA, {}},
        {"the current one: progress", Request(kA, 1, kJoinQuery), kA, {{kJoinProgress, 0}}},
    };
    // One channel serves the whole table, so no row may change its state; the unknown kind, which
    // fails the channel, therefore comes after the loop. Answers empties the bus between rows.
    for (const auto& c : kCases) {
        b.OnRequest(Received(c.from, c.bytes));
        EXPECT_EQ(Answers(bus), c.answers) << c.what;
    }
    std::vector<uint8_t> unknown_kind = Request(kA, 1, 7);
    b.OnRequest(Received(kA, unknown_kind));
    EXPECT_EQ(Answers(bus), (std::vector<std::pair<uint16_t, int64_t>>{{kJoinFailedCode, -9}}));
    EXPECT_EQ(b.ReceiveState(), kJoinFailed);
}

// Overwrites the serial at bytes 11 and 12, high byte first. The 65535 used below is one behind 0
// in 16-bit arithmetic.
std::vector<uint8_t> WithSerial(std::vector<uint8_t> bytes, uint16_t serial) {
    bytes[11] = uint8_t(serial >> 8);
    bytes[12] = uint8_t(serial);
    return bytes;
}

// Datagrams that are cut short or ahead of the data leave the channel running and get no answer,
// while totals or lengths beyond the limits fail it and are answered. For example, 60 + 41 = 101
// passes the total of 100, so the count stays at 60, whereas 60 + 40 finishes.
TEST(JoinChannel, RefusesDataItCannotHold) {
    const struct {
        const char* what;
        std::vector<std::vector<uint8_t>> requests;
        int32_t state;
        uint32_t received;
        size_t answers;
    } kCases[] = {
        {"a total past the receive area", {DataRequest(kA, 0, kJoinBlockBytes + 1, 10, 10)}, kJoinFailed, 0, 1},
        {"fewer bytes than announced", {DataRequest(kA, 0, 100, 50, 49)}, kJoinRunning, 0, 0},
        {"an offset ahead of what arrived", {DataRequest(kA, 0, 100, 10, 10), DataRequest(kA, 20, 0, 10, 10)}, kJoinRunning, 10, 1},
        {"past the announced total", {DataRequest(kA, 0, 100, 60, 60), DataRequest(kA, 60, 0, 41, 41)}, kJoinFailed, 60, 2},
        {"exactly the total", {DataRequest(kA, 0, 100, 60, 60), DataRequest(kA, 60, 0, 40, 40)}, kJoinFinished, 100, 2},
        {"a data request cut before its total", {Cut(DataRequest(kA, 0, 100, 1, 1), 21)}, kJoinRunning, 0, 0},
    };
    for (const auto& c : kCases) {
        DatagramBus bus;
        NetJoinChannel b(bus.Add(kB));
        b.SetPeer(NetPeerAddress{kA});
        b.PrepareReceive();
        b.StartReceive();
        for (const std::vector<uint8_t>& request : c.requests) b.OnRequest(Received(kA, request));
        EXPECT_EQ(b.ReceiveState(), c.state) << c.what;
        EXPECT_EQ(b.ReceivedCount(), c.received) << c.what;
        EXPECT_EQ(bus.in_flight.size(), c.answers) << c.what;
    }
}

TEST(JoinChannel, SenderFailsOnABadAnswerAndIgnoresStrangers) {
    const struct {
        const char* what;
        std::vector<uint8_t> answer;
        uint64_t from;
        int32_t state;
    } kCases[] = {
        {"a non-zero zero field", AnswerBytes(kB, 1, kJoinProgress, 0), kB, kJoinFailed},
        {"code failed", AnswerBytes(kB, 0, kJoinFailedCode, 0, false), kB, kJoinFailed},
        {"an unknown code", AnswerBytes(kB, 0, 9, 0, false), kB, kJoinFailed},
        {"all arrived", AnswerBytes(kB, 0, kJoinProgress, 0xFFFFFFFF), kB, kJoinFinished},
        {"progress without its value", AnswerBytes(kB, 0, kJoinProgress, 0, false), kB, kJoinRunning},
        {"from another sender", AnswerBytes(kStranger, 0, kJoinFailedCode, 0, false), kStranger, kJoinRunning},
        {"a stale serial", WithSerial(AnswerBytes(kB, 0, kJoinFailedCode, 0, false), 65535), kB, kJoinRunning},
    };
    for (const auto& c : kCases) {
        DatagramBus bus;
        NetJoinChannel a(bus.Add(kA));
        a.SetPeer(NetPeerAddress{kB});
        a.PrepareSend();
        a.StartSend();
        a.OnAnswer(Received(c.from, c.answer));
        EXPECT_EQ(a.SendState(), c.state) << c.what;
        // The state must survive a Step too: a finished or failed sender stays so, and an ignored
        // answer leaves it running.
        a.Step();
        EXPECT_EQ(a.SendState(), c.state) << c.what;
    }
}

// Both blocks cross at once while a tenth of the datagrams are lost and a
// tenth overtaken; the bus is seeded, so every run plays the same faults.
TEST(JoinChannel, BothBlocksArriveIntactThroughLossAndReordering) {
    for (uint32_t seed : {1u, 2u, 3u}) {
        Exchange x(seed);
        x.a.StartSend();
        x.b.StartSend();
        x.a.StartReceive();
        x.b.StartReceive();
        while (!x.Done()) {
            ASSERT_LT(x.frames, 5000) << "seed " << seed;
            x.Frame(10, 10);
        }
        EXPECT_GT(x.bus.lost, 10) << "seed " << seed;
        EXPECT_GT(x.bus.reordered, 10) << "seed " << seed;
        EXPECT_EQ(x.a.Received(), Block(kB)) << "seed " << seed;
        EXPECT_EQ(x.b.Received(), Block(kA)) << "seed " << seed;
        // a advances its sending half alone, so serial 0 still names its current, finished
        // receive. b advances its receiving half, so serial 0 is now one behind. Both must answer
        // -1, or a peer that lost the last answer could not finish.
        x.a.NextSend();
        x.b.NextReceive();
        x.a.OnRequest(Received(kB, Request(kB, 0, kJoinQuery)));
        x.b.OnRequest(Received(kA, Request(kA, 0, kJoinQuery)));
        EXPECT_EQ(Answers(x.bus), (std::vector<std::pair<uint16_t, int64_t>>{{kJoinProgress, -1}, {kJoinProgress, -1}}))
            << "the transfer just finished is still answered finished";
    }
}

}  // namespace

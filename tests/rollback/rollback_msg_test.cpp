/*
 * Pins down the wire form of UdpMsg by writing messages into byte vectors, checking lengths and
 * bytes, and reading the bytes back. A message goes through Write, and the resulting vector is
 * either compared with expected bytes or handed to UdpMsg_Read, sometimes after single bytes were
 * patched. The patched offsets rest on a fixed layout: 5 header bytes, four 8-byte status entries,
 * then start frame, disconnect word, ack frame, bit count and input size, which puts the
 * compressed bits at offset 52. A change to that layout has to be carried into these offsets too.
 */
#include "rollback/network/rollback_msg.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<uint8_t> Write(const UdpMsg& msg) {
    std::vector<uint8_t> bytes(kUdpMsgMaxBytes);
    // UdpMsg_Write returns the number of bytes it wrote; the vector starts at the largest message
    // size and is cut down to that.
    bytes.resize(UdpMsg_Write(msg, bytes.data(), bytes.size()));
    return bytes;
}

UdpMsg InputMsg(uint16_t num_bits) {
    UdpMsg msg(UdpMsgType::Input);
    msg.input.num_bits = num_bits;
    msg.input.input_size = 16;
    return msg;
}

TEST(RollbackMsg, EachTypeHasItsLengthOnTheWireAndInTheStatistics) {
    struct Case {
        UdpMsg msg;
        size_t wire;
        // For an input message this figure is 20 below the wire length: 32 plus the bytes of the
        // bits, where the wire has 52 plus the same. With 19 bits that is 3 bytes, so 35 against
        // 55.
        int32_t statistics;
    };
    const Case cases[] = {
        {UdpMsg(UdpMsgType::SyncRequest), 12, 12}, {UdpMsg(UdpMsgType::SyncReply), 9, 9},
        {UdpMsg(UdpMsgType::QualityReport), 10, 10}, {UdpMsg(UdpMsgType::QualityReply), 9, 9},
        {UdpMsg(UdpMsgType::InputAck), 9, 9},       {UdpMsg(UdpMsgType::KeepAlive), 5, 5},
        {InputMsg(19), 55, 35},                      {InputMsg(0), 52, 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.msg.hdr.type));
        EXPECT_EQ(Write(c.msg).size(), c.wire);
        EXPECT_EQ(UdpMsg_WireSize(c.msg), c.wire);
        EXPECT_EQ(UdpMsg_PacketSize(c.msg), c.statistics);
    }
}

TEST(RollbackMsg, AnInputMessageIsBigEndianFieldByField) {
    UdpMsg msg = InputMsg(9);
    msg.hdr = {0x1234, 0xABCD, uint8_t(UdpMsgType::Input)};
    msg.input.peer_connect_status[0] = {true, 41};
    msg.input.peer_connect_status[1] = {false, -1};
    msg.input.start_frame = 0x01020304;
    msg.input.disconnect_requested = true;
    msg.input.ack_frame = 7;
    msg.input.bits[0] = 0xA5;
    msg.input.bits[1] = 0x01;
    const std::vector<uint8_t> expected = {
        0x12, 0x34, 0xAB, 0xCD, 3,                               // header
        0, 0, 0, 1, 0, 0, 0, 0x29,                               // dropped, last frame 41
        0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF,                      // connected, no frame
        0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF,                      // the two unused words
        0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF,                      //
        1, 2, 3, 4,                                              // start frame
        0xFF, 0xFF, 0xFF, 0xFF,                                  // disconnect requested
        0, 0, 0, 7,                                              // ack frame
        0, 9, 16,                                                // 9 bits of 16-byte inputs
        0xA5, 0x01,                                              // ceil(9 / 8) bytes
    };
    EXPECT_EQ(Write(msg), expected);
}

TEST(RollbackMsg, EveryTypeReadsBackAsWritten) {
    UdpMsg request(UdpMsgType::SyncRequest);
    request.sync_request.random_request = 0xBEEF;
    UdpMsg reply(UdpMsgType::SyncReply);
    reply.sync_reply.random_reply = 0xCAFE;
    UdpMsg report(UdpMsgType::QualityReport);
    report.quality_report.frame_advantage = -2;
    report.quality_report.ping = 0x89ABCDEF;
    UdpMsg pong(UdpMsgType::QualityReply);
    pong.quality_reply.pong = 77;
    UdpMsg ack(UdpMsgType::InputAck);
    ack.input_ack.ack_frame = -1;
    UdpMsg input = InputMsg(30);
    input.input.peer_connect_status[2] = {true, 1 << 29};
    input.input.start_frame = 1234;
    input.input.ack_frame = 1200;
    // 30 bits take 4 bytes, and the last one holds the 6 bits that remain after 24; 0x3F sets
    // exactly those.
    input.input.bits[3] = 0x3F;
    for (UdpMsg msg : {request, reply, report, pong, ack, input, UdpMsg(UdpMsgType::KeepAlive)}) {
        msg.hdr.magic = 0x8001;
        msg.hdr.sequence_number = 0xFFFF;
        const std::vector<uint8_t> bytes = Write(msg);
        UdpMsg back;
        ASSERT_TRUE(UdpMsg_Read(bytes.data(), bytes.size(), &back)) << int(msg.hdr.type);
        // Writing the message again and comparing bytes reveals a field lost in reading, whatever
        // the type, without a comparison of its own for each union of fields.
        EXPECT_EQ(Write(back), bytes);
    }
}

// Only bit 0 of a flag word's last byte counts.
TEST(RollbackMsg, FlagWordsCountByTheirLowestBit) {
    std::vector<uint8_t> bytes = Write(InputMsg(0));
    bytes[5] = 0xFF;  // first status word: 0xFFFFFF02
    bytes[6] = 0xFF;
    bytes[7] = 0xFF;
    bytes[8] = 0x02;
    bytes[44] = 0x01;  // disconnect requested: 0x00000001
    UdpMsg back;
    ASSERT_TRUE(UdpMsg_Read(bytes.data(), bytes.size(), &back));
    // 0xFFFFFF02 is not zero, yet its lowest bit is clear, so the player still counts as
    // connected.
    EXPECT_FALSE(back.input.peer_connect_status[0].disconnected);
    EXPECT_TRUE(back.input.disconnect_requested);
}

TEST(RollbackMsg, ShortLongAndMalformedMessagesAreRefused) {
    std::vector<uint8_t> input = Write(InputMsg(19));
    // 32769 bits, with the bytes they need: more than the compressed area.
    std::vector<uint8_t> too_many_bits(input.begin(), input.begin() + 52);
    // The length agrees with the bit count, 52 + ceil(32769 / 8) = 52 + 4097, so the refusal has
    // to come from the limit on bits and not from a length mismatch. The next two lines store
    // 32769 = 0x8001 big-endian at the bit count's offset.
    too_many_bits.resize(52 + 4097);
    too_many_bits[49] = 0x80;
    too_many_bits[50] = 0x01;
    std::vector<uint8_t> oversized_input = input;
    oversized_input[51] = 35;  // more bytes than an input record holds
    std::vector<uint8_t> keep_alive = Write(UdpMsg(UdpMsgType::KeepAlive));
    std::vector<uint8_t> unknown = keep_alive;
    // Offset 4 is the type byte. UdpMsg_Read accepts a type it does not know as long as nothing
    // follows the header; one more byte and the message is refused.
    unknown[4] = 9;
    std::vector<uint8_t> unknown_with_payload = unknown;
    unknown_with_payload.push_back(0);
    std::vector<uint8_t> long_reply = Write(UdpMsg(UdpMsgType::SyncReply));
    long_reply.push_back(0);

    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        bool accepted;
    };
    std::vector<Case> cases = {
        {"input", input, true},
        {"input one byte short", std::vector<uint8_t>(input.begin(), input.end() - 1), false},
        {"input one byte long", input, false},
        {"too many bits", too_many_bits, false},
        {"input size beyond a record", oversized_input, false},
        {"header cut", std::vector<uint8_t>(keep_alive.begin(), keep_alive.begin() + 4), false},
        {"empty", {}, false},
        {"unknown type, bare header", unknown, true},
        {"unknown type with a payload", unknown_with_payload, false},
        {"reply one byte long", long_reply, false},
    };
    // Lengthens the entry "input one byte long", which the table filled with the plain input. The
    // index depends on the order of the table.
    cases[2].bytes.push_back(0);
    // KeepAlive is not in this list because a keep-alive one byte short is the "header cut" entry
    // above.
    for (UdpMsgType type : {UdpMsgType::SyncRequest, UdpMsgType::SyncReply, UdpMsgType::QualityReport,
                            UdpMsgType::QualityReply, UdpMsgType::InputAck}) {
        const std::vector<uint8_t> whole = Write(UdpMsg(type));
        cases.push_back({"a fixed type one byte short", std::vector<uint8_t>(whole.begin(), whole.end() - 1), false});
    }
    for (const Case& c : cases) {
        UdpMsg back;
        EXPECT_EQ(UdpMsg_Read(c.bytes.data(), c.bytes.size(), &back), c.accepted) << c.name;
    }
}

}  // namespace

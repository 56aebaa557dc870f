/*
 * Pins the datagram header's byte layout and the reader's verdict on input that breaks it. The
 * first test compares a built datagram with literal bytes and reads it back; the second damages a
 * good datagram in one place at a time and expects a particular check result.
 */
#include "platform/store/peer_datagram.h"

#include <gtest/gtest.h>

#include <vector>

#include "loopback_peers.h"

namespace {

TEST(PeerDatagram, HeaderRoundTripsFieldForFieldBigEndian) {
    const PeerDatagramHeader header{23, PeerDatagramKind::Reliable, 0x0110000100000002ull, 0x01020304, 0xA0B0C0D0};
    const std::vector<uint8_t> bytes = PeerDatagram_Build(header, {9, 8, 7});
    // Two magic bytes, version, channel and kind take five bytes, the sender eight, and sequence
    // and progress four each: 21 in all. Writing the bytes out catches a layout change that a
    // round trip alone would miss.
    const std::vector<uint8_t> expected_header = {0x54, 0x56, 1,    23,   1,    0x01, 0x10, 0x00, 0x01, 0x00, 0x00,
                                                  0x00, 0x02, 0x01, 0x02, 0x03, 0x04, 0xA0, 0xB0, 0xC0, 0xD0};
    ASSERT_EQ(bytes.size(), kPeerDatagramHeaderBytes + 3);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + kPeerDatagramHeaderBytes), expected_header);

    PeerDatagramHeader read;
    ASSERT_EQ(PeerDatagram_Read(bytes.data(), bytes.size(), &read), PeerDatagramCheck::Ok);
    EXPECT_EQ(read.channel, 23);
    EXPECT_EQ(read.kind, PeerDatagramKind::Reliable);
    EXPECT_EQ(read.sender, header.sender);
    EXPECT_EQ(read.sequence, header.sequence);
    EXPECT_EQ(read.progress, header.progress);
    // Without room for a whole header the writer reports 0 bytes.
    EXPECT_EQ(PeerDatagram_WriteHeader(header, nullptr, 0), 0u);
}

TEST(PeerDatagram, RefusesWhatTheWriterNeverMakes) {
    const std::vector<uint8_t> good = PeerDatagram_Build({4, PeerDatagramKind::Unreliable, 2, 0, 0}, {1, 2});
    auto changed = [&good](size_t at, uint8_t value) {
        std::vector<uint8_t> bytes = good;
        bytes[at] = value;
        return bytes;
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        PeerDatagramCheck check;
    };
    // Cutting at 20 leaves the header one byte short. The ack case changes only the kind, so the
    // two payload bytes are what makes it malformed. The oversized datagram is all zeros and has
    // no valid magic either, so its result shows that the length is judged first.
    const Case cases[] = {
        {"empty", {}, PeerDatagramCheck::Truncated},
        {"header cut short", std::vector<uint8_t>(good.begin(), good.begin() + 20), PeerDatagramCheck::Truncated},
        {"wrong magic", changed(0, 0x55), PeerDatagramCheck::Malformed},
        {"wrong version", changed(2, 2), PeerDatagramCheck::Malformed},
        {"unknown kind", changed(4, 3), PeerDatagramCheck::Malformed},
        {"ack carrying bytes", changed(4, uint8_t(PeerDatagramKind::Ack)), PeerDatagramCheck::Malformed},
        {"one byte too long", std::vector<uint8_t>(kPeerDatagramMaxBytes + 1, 0), PeerDatagramCheck::Oversized},
        {"largest message", PeerDatagram_Build({4, PeerDatagramKind::Unreliable, 2, 0, 0},
                                               std::vector<uint8_t>(kPeerMessageMaxBytes, 7)),
         PeerDatagramCheck::Ok},
        {"bare ack", PeerDatagram_Build({4, PeerDatagramKind::Ack, 2, 5, 6}), PeerDatagramCheck::Ok},
    };
    for (const Case& c : cases) {
        PeerDatagramHeader header;
        EXPECT_EQ(PeerDatagram_Read(c.bytes.data(), c.bytes.size(), &header), c.check) << c.what;
    }
}

}  // namespace

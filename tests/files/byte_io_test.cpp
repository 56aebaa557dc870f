// ByteReader and ByteWriter: byte orders, fields, and that neither ever
// touches a byte outside its block.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "files/byte_order.h"
#include "files/byte_reader.h"
#include "files/byte_writer.h"

namespace {

// The byte list in the middle pins the layout, because a writer and a reader that shared the same
// wrong byte order would still round-trip.
TEST(ByteIo, FieldsRoundTripInTheirByteOrder) {
    std::vector<uint8_t> bytes;
    ByteWriter out(bytes);
    out.U8(0xAB);
    out.LeU16(0x1234);
    out.LeI32(-2);
    out.LeF32(0.5f);
    out.BeI32(0x01020304);
    out.BeU64(0x0102030405060708ull);
    out.BeI16(-2);
    out.Text("abc", 6);
    out.Zeros(2);
    EXPECT_FALSE(out.Failed());
    // The value -2 is FE FF FF FF in little-endian 32 bits and FF FE in big-endian 16 bits, and
    // 0.5f has the bits 0x3F000000, so its 0x3F comes last. Of the five closing zeros, three pad
    // "abc" to its six-byte field and two come from Zeros.
    const std::vector<uint8_t> expected = {0xAB, 0x34, 0x12, 0xFE, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0x3F, 1, 2, 3, 4,
                                           1,    2,    3,    4,    5,    6,    7,    8, 0xFF, 0xFE, 'a', 'b', 'c', 0, 0, 0, 0, 0};
    EXPECT_EQ(bytes, expected);

    ByteReader in(bytes.data(), bytes.size());
    EXPECT_EQ(in.U8(), 0xAB);
    EXPECT_EQ(in.LeU16(), 0x1234);
    EXPECT_EQ(in.LeI32(), -2);
    EXPECT_EQ(in.LeF32(), 0.5f);
    EXPECT_EQ(in.BeI32(), 0x01020304);
    EXPECT_EQ(in.BeU64(), 0x0102030405060708ull);
    EXPECT_EQ(in.BeI16(), -2);
    EXPECT_EQ(in.Text(6), "abc");
    EXPECT_TRUE(in.Skip(2));
    EXPECT_EQ(in.Remaining(), 0u);
    EXPECT_FALSE(in.Failed());
}

// Runs of 16-bit words go four to an access with the rest one by one: every
// length up to two runs of four and a rest, signed words among them, gives
// the bytes of each word stored alone, reads back, and touches nothing past
// the run.
TEST(ByteIo, RunsOfBigEndianWordsAreTheBytesOfEachWordStoredAlone) {
    constexpr uint8_t kUntouched = 0xCD;
    for (size_t count = 0; count <= 11; ++count) {
        // The one byte beyond the run keeps its 0xCD in both vectors, so a write past the end
        // makes them differ.
        std::vector<int16_t> words(count);
        // The signs alternate and the two bytes of a word always differ, so a swapped order shows:
        // the first word is 0x0102, the second -0x0204, stored as FD FC.
        for (size_t i = 0; i < count; ++i) words[i] = int16_t((i % 2 ? -1 : 1) * int32_t(0x0102 * (i + 1)));
        std::vector<uint8_t> expected(2 * count + 1, kUntouched);
        for (size_t i = 0; i < count; ++i) Be_WriteU16(expected.data() + 2 * i, uint16_t(words[i]));
        std::vector<uint8_t> bytes(2 * count + 1, kUntouched);
        Be_WriteU16s(bytes.data(), words.data(), count);
        EXPECT_EQ(bytes, expected) << count << " words";
        // One spare word after the run catches a read that stores too much.
        std::vector<int16_t> read(count + 1, int16_t(0x7777));
        Be_ReadU16s(bytes.data(), read.data(), count);
        EXPECT_EQ(std::vector<int16_t>(read.begin(), read.begin() + ptrdiff_t(count)), words) << count << " words";
        EXPECT_EQ(read[count], int16_t(0x7777)) << count << " words";
    }
}

// The block holds no zero byte, so the 0 from U8 after each fault can only come from the failed
// state, not from data. Even a copy of zero bytes is refused then.
TEST(ByteIo, AReadPastTheEndFailsForGood) {
    const uint8_t bytes[] = {1, 2, 3, 4, 5, 6};
    struct Case {
        const char* what;
        void (*read)(ByteReader&);
    };
    // In the first case one word takes four of the six bytes, and the second finds only two left.
    const Case cases[] = {
        {"a word over the end", [](ByteReader& in) { in.LeU32(), in.LeU32(); }},
        {"a block longer than the rest", [](ByteReader& in) { EXPECT_EQ(in.Bytes(7), nullptr); }},
        {"a seek past the end", [](ByteReader& in) { EXPECT_FALSE(in.Seek(7)); }},
        {"a slice longer than the rest", [](ByteReader& in) { EXPECT_TRUE(in.Slice(9).Failed()); }},
        {"a skip past the end", [](ByteReader& in) { EXPECT_FALSE(in.Skip(size_t(-1))); }},
        {"a fault the caller found", [](ByteReader& in) { in.Fail(); }},
    };
    for (const Case& c : cases) {
        ByteReader in(bytes, sizeof bytes);
        c.read(in);
        EXPECT_TRUE(in.Failed()) << c.what;
        EXPECT_EQ(in.U8(), 0) << c.what << ": later reads fail too";
        EXPECT_FALSE(in.Copy(nullptr, 0)) << c.what;
    }
}

TEST(ByteIo, SlicesAndSeeksStayInsideTheirBlock) {
    const uint8_t bytes[] = {2, 0xAA, 0xBB, 'x', 'y', 0, 'z'};
    ByteReader in(bytes, sizeof bytes);
    // The first byte, 2, is the chunk's length and has to be read before the slice is cut. Slicing
    // also moves the outer reader past the chunk, so its next byte is 'x'.
    ByteReader chunk = in.Slice(in.U8());
    EXPECT_EQ(chunk.LeU16(), 0xBBAA);
    EXPECT_EQ(chunk.U8(), 0);
    EXPECT_TRUE(chunk.Failed()) << "a chunk ends at its own size";
    EXPECT_FALSE(in.Failed());
    EXPECT_EQ(in.Text(4), "xy") << "a text field ends at its first zero";
    // The text field uses up all four of its bytes although only "xy" is returned: 1 + 2 + 4 = 7.
    EXPECT_EQ(in.Position(), 7u);
    EXPECT_TRUE(in.Seek(1));
    EXPECT_EQ(in.U8(), 0xAA);
}

TEST(ByteIo, AFixedBufferIsNeverWrittenPastItsEnd) {
    std::array<uint8_t, 8> buffer;
    buffer.fill(0xEE);
    // The writer is told of six of the eight bytes, which leaves two to reveal an overrun.
    ByteWriter out(buffer.data(), 6);
    out.BeU32(0x01020304);
    out.LeU32(0x05060708);
    EXPECT_TRUE(out.Failed());
    // A single byte would still fit in the two that remain, but the earlier failure blocks it.
    out.U8(9);
    EXPECT_EQ(out.Size(), 4u) << "a write that does not fit writes nothing, and nothing after it";
    EXPECT_EQ(buffer, (std::array<uint8_t, 8>{1, 2, 3, 4, 0xEE, 0xEE, 0xEE, 0xEE}));
    EXPECT_FALSE(ByteWriter(buffer.data(), 6).Seek(7));
}

TEST(ByteIo, AVectorGrowsAndFieldsAreFilledInLater) {
    std::vector<uint8_t> bytes = {0x55};
    ByteWriter out(bytes);
    // The length is not known yet, so its place is remembered and a zero holds it until the data
    // is written.
    const size_t sizeAt = out.Position();
    out.LeU32(0);
    out.Bytes("data", 4);
    EXPECT_TRUE(out.Seek(sizeAt));
    out.LeU32(4);
    // Without going back to the end, the next text would overwrite "data", since writes after a
    // seek replace bytes in place.
    EXPECT_TRUE(out.Seek(out.Size()));
    // The text is cut to "lon" and a zero. The false result reports the cut, but the writer stays
    // usable, unlike after the seek past the end below.
    EXPECT_FALSE(out.Text("long", 4)) << "no room for the ending zero";
    EXPECT_FALSE(out.Failed());
    EXPECT_EQ(bytes, (std::vector<uint8_t>{0x55, 4, 0, 0, 0, 'd', 'a', 't', 'a', 'l', 'o', 'n', 0}));
    EXPECT_FALSE(out.Seek(bytes.size() + 1));
    EXPECT_TRUE(out.Failed());
}

}  // namespace

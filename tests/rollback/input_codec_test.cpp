/*
 * Turns runs of game inputs into a bit stream and back, and checks what becomes of streams that
 * are cut short or name impossible bits. The encoder writes each frame as its difference from the
 * one before: a record per changed bit, then a closing 0. The decoder applies those differences to
 * an input it is handed, so both sides must start from the same base. InputCodec_CountFrames walks
 * a stream without decoding it and answers -1 for a malformed one.
 */
#include "rollback/network/input_codec.h"

#include <gtest/gtest.h>

#include <vector>

#include "rollback/bit_vector.h"

namespace {

constexpr int32_t kCapacity = 4096 * 8;

GameInput Input(int32_t size, std::initializer_list<int> set_bits) {
    GameInput input;
    input.Init(0, nullptr, size);
    for (int bit : set_bits) input.Set(bit);
    return input;
}

// The read moves the offset on by one bit, which is what ends the loop.
std::vector<int> Bits(const uint8_t* stream, int32_t count) {
    std::vector<int> bits;
    int offset = 0;
    while (offset < count) bits.push_back(BitVector_ReadBit(stream, &offset));
    return bits;
}

TEST(InputCodec, AnUnchangedFrameIsOneBit) {
    uint8_t stream[16] = {};
    InputEncoder encoder(stream, 128);
    const GameInput base = Input(16, {3});
    ASSERT_TRUE(encoder.AddFrame(base, base));
    ASSERT_TRUE(encoder.AddFrame(base, base));
    EXPECT_EQ(encoder.BitCount(), 2);
    EXPECT_EQ(InputCodec_CountFrames(stream, 2, 16), 2);
}

TEST(InputCodec, AChangedBitIsMarkerValueAndSixteenBitIndex) {
    uint8_t stream[16] = {};
    InputEncoder encoder(stream, 128);
    ASSERT_TRUE(encoder.AddFrame(Input(16, {}), Input(16, {100})));
    // 1 marker + 1 value + 16 index bits + 1 closing bit = 19.
    ASSERT_EQ(encoder.BitCount(), 19);
    std::vector<int> expected = {1, 1};
    // The index goes out lowest bit first: 100 gives 0, 0, 1, 0, 0, 1, 1 and then nine zeros.
    for (int i = 0; i < 16; ++i) expected.push_back((100 >> i) & 1);
    expected.push_back(0);
    EXPECT_EQ(Bits(stream, 19), expected);
}

TEST(InputCodec, FramesDecodeToWhatWasEncoded) {
    const std::vector<GameInput> frames = {Input(16, {0, 127}), Input(16, {0}), Input(16, {0}),
                                           Input(16, {5, 6, 7, 8, 100, 101})};
    uint8_t stream[256] = {};
    InputEncoder encoder(stream, 2048);
    // Bit 127 is set in the base and in the first frame, so it isn't sent; a decoder starting from
    // an empty input would miss it.
    GameInput previous = Input(16, {127});
    for (const GameInput& frame : frames) {
        ASSERT_TRUE(encoder.AddFrame(previous, frame));
        previous = frame;
    }
    ASSERT_EQ(InputCodec_CountFrames(stream, encoder.BitCount(), 16), int32_t(frames.size()));
    InputDecoder decoder(stream, encoder.BitCount());
    GameInput decoded = Input(16, {127});
    for (const GameInput& frame : frames) {
        ASSERT_FALSE(decoder.Done());
        decoder.NextFrame(&decoded);
        EXPECT_TRUE(decoded.Equal(frame));
    }
    EXPECT_TRUE(decoder.Done());
}

TEST(InputCodec, AFrameThatDoesNotFitIsNotWritten) {
    uint8_t stream[16] = {};
    InputEncoder encoder(stream, 20);
    ASSERT_TRUE(encoder.AddFrame(Input(4, {}), Input(4, {1})));  // 19 bits
    // Bit 1 goes and bit 2 comes: 2 * 18 + 1 = 37 bits, with one left.
    EXPECT_FALSE(encoder.AddFrame(Input(4, {1}), Input(4, {2})));
    EXPECT_TRUE(encoder.AddFrame(Input(4, {1}), Input(4, {1})));  // the one bit left
    EXPECT_EQ(encoder.BitCount(), 20);
}

// Streams from a peer are checked whole before any bit is used.
TEST(InputCodec, MalformedStreamsAreRefused) {
    auto stream = [](std::initializer_list<int> bits, int index = -1) {
        std::vector<uint8_t> bytes(8);
        int offset = 0;
        for (int bit : bits) {
            if (bit) {
                BitVector_SetBit(bytes.data(), &offset);
            } else {
                BitVector_ClearBit(bytes.data(), &offset);
            }
            // The index follows marker and value, so it is written once two bits are out and
            // before the third.
            if (index >= 0 && offset == 2) BitVector_WriteNibblet(bytes.data(), index, &offset);
        }
        return std::make_pair(bytes, offset);
    };
    struct Case {
        const char* name;
        std::pair<std::vector<uint8_t>, int> stream;
        int32_t input_size;
        int32_t frames;
    };
    // Four bytes hold bits 0 to 31, so 31 is the last index accepted. The lengths 10 and 18 end a
    // record inside its index and just before the closing bit.
    const Case cases[] = {
        {"no bits", stream({}), 4, 0},
        {"two empty frames", stream({0, 0}), 4, 2},
        {"a change of bit 31", stream({1, 1, 0}, 31), 4, 1},
        {"a change beyond the input", stream({1, 1, 0}, 32), 4, -1},
        {"index 5000", stream({1, 1, 0}, 5000), 16, -1},
        {"a record cut short", std::make_pair(stream({1, 1, 0}, 3).first, 10), 4, -1},
        {"a frame without its end", stream({0, 1}), 4, -1},
        {"a change without its end", std::make_pair(stream({1, 1, 0}, 3).first, 18), 4, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(InputCodec_CountFrames(c.stream.first.data(), c.stream.second, c.input_size), c.frames) << c.name;
    }
}

}  // namespace

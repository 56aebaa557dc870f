/*
 * Builds small image files in memory with RawImage_Write and reads them back through
 * lib::CCGImageRead, checking channel decoding, row order, refused headers and the state after a
 * failed load. The fixture holds the file bytes, the stream over them and the reader; a test calls
 * Load first and then looks at pixels through At. One reader serves all loads of a test, so a load
 * also has to replace what the previous one left.
 */
#include "sprite/raw_image.h"

#include <gtest/gtest.h>

#include <vector>

#include "files/memory_access.h"

namespace {

struct Rgba {
    int32_t r, g, b, a;
    bool operator==(const Rgba&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Rgba.
void PrintTo(const Rgba& c, std::ostream* os) { *os << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")"; }

// Reads a file image through a memory stream; the image is loaded or not.
class RawImageTest : public ::testing::Test {
protected:
    // The file moves into a member before Attach, so the memory behind the stream outlives this
    // call.
    bool Load(std::vector<uint8_t> file) {
        bytes = std::move(file);
        stream.Attach(bytes.data(), uint32_t(bytes.size()));
        return image.Load(&stream) == 1;
    }
    Rgba At(int32_t x, int32_t y) const {
        // No decoded channel is -1, so an output that GetPixel left unwritten shows up in the
        // comparison.
        Rgba c{-1, -1, -1, -1};
        image.GetPixel(x, y, &c.r, &c.g, &c.b, &c.a);
        return c;
    }

    std::vector<uint8_t> bytes;
    lib::CMemoryAccess stream;
    lib::CCGImageRead image;
};

TEST_F(RawImageTest, EachKindDecodesToEightBitChannels) {
    struct Case {
        int32_t kind;
        std::vector<uint8_t> pixel;
        Rgba expected;
    };
    // The 16-bit kinds are stored low byte first. {0x00, 0x7C} is 0x7C00: red 31 becomes 255 and
    // the alpha bit is clear. {0xA5, 0xF0} is 0xF0A5: alpha 15, red 0, green 10 and blue 5, each
    // times 17.
    const Case cases[] = {
        {kRawImage1555, {0xFF, 0xFF}, {255, 255, 255, 255}},
        {kRawImage1555, {0x00, 0x7C}, {255, 0, 0, 0}},
        {kRawImage1555, {0x10, 0x02}, {0, 131, 131, 0}},  // 16 x 255 / 31, integer division
        {kRawImage4444, {0xA5, 0xF0}, {0, 170, 85, 255}},
        {kRawImageRgba, {1, 2, 3, 4}, {1, 2, 3, 4}},
        {kRawImageRgb, {9, 8, 7}, {9, 8, 7, 255}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Load(RawImage_Write({0, 7, c.kind, 1, 1}, c.pixel))) << "kind " << c.kind;
        EXPECT_EQ(At(0, 0), c.expected) << "kind " << c.kind;
    }
}

TEST_F(RawImageTest, RowsRunTopToBottomAndOutsideIsTransparentBlack) {
    // A row is 9 bytes with no padding, so At(2, 0) starts at byte 6 and At(0, 1) at byte 9; rows
    // padded to 4 bytes would shift the second one.
    const std::vector<uint8_t> pixels = {10, 11, 12, 20, 21, 22, 30, 31, 32, 40, 41, 42, 50, 51, 52, 60, 61, 62};
    ASSERT_TRUE(Load(RawImage_Write({0, 6, kRawImageRgb, 3, 2}, pixels)));
    EXPECT_EQ(image.Width(), 3);
    EXPECT_EQ(image.Height(), 2);
    EXPECT_EQ(At(2, 0), (Rgba{30, 31, 32, 255}));
    EXPECT_EQ(At(0, 1), (Rgba{40, 41, 42, 255}));
    for (auto [x, y] : {std::pair{-1, 0}, {3, 0}, {0, 2}, {0, -1}}) EXPECT_EQ(At(x, y), (Rgba{0, 0, 0, 0}));
}

TEST_F(RawImageTest, HeadersTheReaderRefusesOrAccepts) {
    const std::vector<uint8_t> onePixel = {1, 2, 3, 4};
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
        bool loads;
    };
    // Four RGBA pixels need 16 bytes, and this file has 15.
    std::vector<uint8_t> truncated = RawImage_Write({0, 8, kRawImageRgba, 2, 2}, std::vector<uint8_t>(15, 1));
    std::vector<uint8_t> headerOnly = RawImage_Write({0, 8, kRawImageRgba, 1, 1}, {});
    headerOnly.resize(10);
    const Case cases[] = {
        {"version 5", RawImage_Write({0, 5, kRawImageRgba, 1, 1}, onePixel), false},
        {"version 9", RawImage_Write({0, 9, kRawImageRgba, 1, 1}, onePixel), false},
        {"version 6", RawImage_Write({0, 6, kRawImageRgba, 1, 1}, onePixel), true},
        {"kind 4", RawImage_Write({0, 8, 4, 1, 1}, onePixel), false},
        {"negative kind", RawImage_Write({0, 8, -1, 1, 1}, onePixel), false},
        {"negative width", RawImage_Write({0, 8, kRawImageRgba, -1, 1}, onePixel), false},
        {"pixels cut short", truncated, false},
        {"header cut short", headerOnly, false},
        {"a size far beyond the file", RawImage_Write({0, 8, kRawImageRgba, 0x7FFFFFFF, 0x7FFFFFFF}, onePixel), false},
        {"no pixels at all", RawImage_Write({0, 8, kRawImageRgba, 0, 5}, {}), true},
        // A non-zero marker has no version: the kind follows it directly.
        {"marker without version", RawImage_Write({3, 0, kRawImageRgba, 1, 1}, onePixel), true},
    };
    // The same reader runs through the whole table, so "kind 4", coming after a file that loaded,
    // also checks that a refusal sets the width back to 0.
    for (const Case& c : cases) {
        EXPECT_EQ(Load(c.file), c.loads) << c.what;
        EXPECT_EQ(image.IsLoaded(), c.loads) << c.what;
        if (!c.loads) {
            EXPECT_EQ(image.Width(), 0) << c.what;
        }
    }
}

TEST_F(RawImageTest, AFailedLoadDropsThePictureBefore) {
    ASSERT_TRUE(Load(RawImage_Write({0, 8, kRawImageRgb, 1, 1}, std::vector<uint8_t>{5, 6, 7})));
    EXPECT_FALSE(Load(RawImage_Write({0, 9, kRawImageRgb, 1, 1}, std::vector<uint8_t>{5, 6, 7})));
    EXPECT_EQ(At(0, 0), (Rgba{0, 0, 0, 0}));
}

}  // namespace

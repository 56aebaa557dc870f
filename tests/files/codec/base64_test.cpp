/*
 * Checks Base64_Encode and Base64_Decode against fixed texts, short buffers and each other.
 * Encoding is all or nothing: if the text and its ending zero do not fit, it returns false and a
 * length of 0. Decoding writes as much as fits and returns that count, which includes zero bytes
 * for padding, so the original size has to be known separately.
 */
#include "files/base64.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

std::string Encode(const std::string& bytes) {
    std::vector<char> out(Base64_EncodedLength(bytes.size()) + 1, 'X');
    // The starting 99 is longer than any text encoded here, so a length that was never set cannot
    // pass.
    size_t length = 99;
    EXPECT_TRUE(Base64_Encode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), out.data(), out.size(),
                              &length));
    EXPECT_EQ(length, std::strlen(out.data()));
    return out.data();
}

TEST(Base64, EncodesWithPadding) {
    const struct {
        std::string bytes, text;
    } cases[] = {
        {"", ""}, {"a", "YQ=="}, {"ab", "YWI="}, {"abc", "YWJj"}, {std::string("\xff\xfe\x00\x01", 4), "//4AAQ=="},
    };
    for (const auto& c : cases) EXPECT_EQ(Encode(c.bytes), c.text) << c.text;
}

TEST(Base64, EncodeRefusesAShortBuffer) {
    // One byte encodes to the four characters "YQ==", and the ending zero needs a fifth.
    char out[4] = {'X', 'X', 'X', 'X'};
    size_t length = 7;
    EXPECT_FALSE(Base64_Encode(reinterpret_cast<const uint8_t*>("a"), 1, out, sizeof out, &length));
    EXPECT_EQ(length, 0u);
    EXPECT_EQ(out[0], 'X');
}

// In "Y*==" the Y stands for 24, which fills the top six bits of the first byte: 24 * 4 = 0x60.
TEST(Base64, DecodesThreeBytesPerGroupPaddingIncluded) {
    const struct {
        const char* text;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"", {}},
        {"YQ==", {'a', 0, 0}},
        {"YWJj", {'a', 'b', 'c'}},
        {"YWJjYWI=", {'a', 'b', 'c', 'a', 'b', 0}},
        // Characters outside the alphabet count as 0 bits, like the padding.
        {"Y*==", {0x60, 0, 0}},
        // A short last group stops at the text's end.
        {"YQ", {'a', 0, 0}},
    };
    for (const auto& c : cases) {
        uint8_t out[16];
        std::memset(out, 0xEE, sizeof out);
        const int count = Base64_Decode(c.text, out, sizeof out);
        ASSERT_EQ(count, int(c.bytes.size())) << c.text;
        EXPECT_EQ(std::vector<uint8_t>(out, out + count), c.bytes) << c.text;
        EXPECT_EQ(out[count], 0) << "terminating zero after " << c.text;
    }
}

TEST(Base64, DecodeWritesNothingPastTheCapacity) {
    uint8_t out[8];
    std::memset(out, 0xEE, sizeof out);
    // The text holds six bytes, but the result counts the two written, and a full buffer gets no
    // ending zero.
    EXPECT_EQ(Base64_Decode("YWJjYWJj", out, 2), 2);
    EXPECT_EQ(out[0], 'a');
    EXPECT_EQ(out[1], 'b');
    for (int i = 2; i < 8; ++i) EXPECT_EQ(out[i], 0xEE) << i;
    // Exactly the decoded size: all bytes, no room for the zero.
    EXPECT_EQ(Base64_Decode("YWJj", out, 3), 3);
    EXPECT_EQ(out[3], 0xEE);
}

TEST(Base64, RoundTripsEveryLength) {
    std::string bytes;
    for (int n = 0; n < 40; ++n) {
        const std::string text = Encode(bytes);
        std::vector<uint8_t> out(text.size() + 1);
        const int count = Base64_Decode(text.c_str(), out.data(), out.size());
        // The count is the size rounded up to whole groups of three, so 4 bytes come back as 6.
        ASSERT_EQ(count, int((bytes.size() + 2) / 3 * 3));
        EXPECT_EQ(std::string(out.begin(), out.begin() + long(bytes.size())), bytes);
        bytes.push_back(char(n * 37 + 11));
    }
}

}  // namespace

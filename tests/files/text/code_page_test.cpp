#include "files/code_page.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Range {
    int low;
    int high;
};

struct KindTable {
    int32_t kind;
    std::vector<Range> lead;
    std::vector<Range> trail;
    std::vector<Range> textLead;
};

bool In(const std::vector<Range>& ranges, int byte) {
    for (const Range& range : ranges) {
        if (byte >= range.low && byte <= range.high) return true;
    }
    return false;
}

// Every byte of every kind, so that an off-by-one at any range edge shows.
TEST(CodePageTest, LeadAndTrailBytesOfEveryKind) {
    const std::vector<Range> sjisLead = {{0x81, 0x9F}, {0xE0, 0xFC}};
    const std::vector<KindTable> kinds = {
        {0, sjisLead, {{0x40, 0x7E}, {0x80, 0xFC}}, {{0x81, 0x9F}, {0xE0, 0xFE}}},
        {1, sjisLead, {{0x40, 0x7E}, {0x80, 0xFC}}, {{0x81, 0x9F}, {0xE0, 0xFE}}},
        {2, {{0xA1, 0xC6}, {0xC9, 0xF9}}, {{0x40, 0x7E}, {0xA1, 0xFE}}, {{0xA1, 0xC6}, {0xC9, 0xF9}}},
        {3, {{0x81, 0xFE}}, {{0x40, 0x7E}, {0x80, 0xFE}}, {{0x81, 0xFE}}},
        {4, {{0x81, 0xFE}}, {{0x41, 0x5A}, {0x61, 0x7A}, {0x81, 0xFE}}, {{0x81, 0xFE}}},
        {5, sjisLead, {}, {}},
        {6, sjisLead, {}, {}},
        {7, sjisLead, {}, {}},
        {8, sjisLead, {}, {}},
        {9, {}, {}, {}},
        {-1, {}, {}, {}},
    };
    for (const KindTable& table : kinds) {
        for (int byte = 0; byte < 256; ++byte) {
            SCOPED_TRACE(testing::Message() << "kind " << table.kind << " byte " << byte);
            EXPECT_EQ(StrUtil_IsLeadByte(table.kind, uint8_t(byte)), In(table.lead, byte));
            EXPECT_EQ(StrUtil_IsTrailByte(table.kind, uint8_t(byte)), In(table.trail, byte));
            EXPECT_EQ(Text_IsLeadByte(table.kind, uint8_t(byte)), In(table.textLead, byte));
        }
    }
}

TEST(CodePageTest, PairsDoubleByteSpacesAndLoneLeadBytes) {
    struct Case {
        int32_t kind;
        std::string text;
        std::vector<int> classes;  // StrUtil_ByteClass of each byte
    };
    const std::vector<Case> cases = {
        {0, "\x83\x5C", {1, 2}},          // the 0x5C is no backslash in Shift-JIS
        {5, "\x83\x5C", {0, 0}},          // but two characters in ISO 8859-15
        {0, "a\x83", {0, 0}},             // a lead byte as the last byte stands alone
        {0, "\x83\x83\x5C", {1, 2, 0}},   // pairs are walked from the start
        {2, "\xA4\x40\xA4", {1, 2, 0}},   // Big5
        {3, "\xD6\xD0\x41", {1, 2, 0}},   // GBK
        {4, "\xC7\x5B\xC7\x41", {0, 0, 1, 2}},  // UHC has no trail byte 0x5B
        {9, "\x83\x5C", {0, 0}},
    };
    for (const Case& c : cases) {
        for (size_t i = 0; i < c.classes.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "kind " << c.kind << " position " << i);
            EXPECT_EQ(StrUtil_ByteClass(c.kind, c.text.data(), uint32_t(i), uint32_t(c.text.size())), c.classes[i]);
        }
    }
    // A lead byte before the terminator never pairs with it, whatever size says.
    EXPECT_FALSE(StrUtil_IsPairAt(0, "\x83", 0, 2));
    EXPECT_EQ(Text_CharLength(0, "\x83"), 1u);
    EXPECT_EQ(Text_CharLength(0, "\x83\x22"), 2u);
    EXPECT_EQ(Text_CharLength(0, ""), 0u);

    struct Space {
        int32_t kind;
        const char* bytes;
    };
    for (const Space& space : {Space{0, "\x81\x40"}, Space{1, "\x81\x40"}, Space{2, "\xA1\x40"},
                               Space{3, "\xA1\xA1"}, Space{4, "\xA1\xA1"}, Space{7, "\x81\x40"}}) {
        EXPECT_TRUE(StrUtil_IsDoubleByteSpace(space.kind, space.bytes, 0, 2)) << space.kind;
        EXPECT_FALSE(StrUtil_IsDoubleByteSpace(space.kind, space.bytes, 0, 1)) << space.kind;
    }
    EXPECT_FALSE(StrUtil_IsDoubleByteSpace(2, "\x81\x40", 0, 2));
    EXPECT_FALSE(StrUtil_IsDoubleByteSpace(9, "\x81\x40", 0, 2));
}

// The system's code pages: a known character each, a round trip, and the
// bytes iconv writes must scan as the same number of characters with our
// own lead-byte tests.
TEST(CodePageTest, ConversionsAgreeWithTheScanningTests) {
    struct Case {
        int32_t kind;
        const char* utf8;
        std::string known;  // the bytes of the first character
        size_t characters;
    };
    const std::vector<Case> cases = {
        {0, "あア漢\\x", "\x82\xA0", 5},
        {1, "ＡＢC", "\x82\x60", 3},
        {2, "中文字a", "\xA4\xA4", 4},
        {3, "中文字a", "\xD6\xD0", 4},
        {4, "한국어a", "\xC7\xD1", 4},
        {5, "€té", "\xA4", 3},
        {6, "è", "\xE8", 1},
        {7, "äß", "\xE4", 2},
        {8, "ñ", "\xF1", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        std::string bytes;
        ASSERT_TRUE(CodePage_FromUtf8(c.kind, c.utf8, bytes));
        EXPECT_EQ(bytes.substr(0, c.known.size()), c.known);
        size_t characters = 0;
        for (uint32_t at = 0; at < bytes.size(); ++characters)
            at += StrUtil_IsPairAt(c.kind, bytes.data(), at, uint32_t(bytes.size())) ? 2 : 1;
        EXPECT_EQ(characters, c.characters);
        std::string back;
        ASSERT_TRUE(CodePage_ToUtf8(c.kind, bytes, back));
        EXPECT_EQ(back, c.utf8);
    }
    std::string out = "stale";
    EXPECT_FALSE(CodePage_FromUtf8(6, "€", out));
    EXPECT_TRUE(out.empty());
    EXPECT_FALSE(CodePage_ToUtf8(0, "\x83", out));
    EXPECT_FALSE(CodePage_ToUtf8(9, "a", out));
    EXPECT_EQ(CodePage_IconvName(9), nullptr);
}

}  // namespace

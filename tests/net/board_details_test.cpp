// The leaderboard details layouts: every field written lands at its offset
// and reads back, short blocks are refused, a name without its NUL stops at
// 48 bytes, and the origin codes map to the detail view's kinds.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "files/byte_order.h"
#include "net/postmatch/board_details.h"

namespace {

// Blocks are written by the details writers, checked byte by byte at literal big-endian offsets,
// and then read back, so a writer and a reader sharing the same wrong offset would still fail.
// SampleRanking supplies the ranking block for two of the tests, with values that differ from
// field to field so that a swapped field shows. The replay block is built in its own test, and the
// origin codes are checked without any block.
RankingDetails SampleRanking() {
    RankingDetails d;
    d.origin = 2;
    d.flag = 0x0101;
    d.valueA = 0xA1A2A3A4;
    d.small1 = -3;
    d.small2 = 0x1234;
    d.rowValue = 0xB1B2B3B4;
    d.valueB = 0xC1C2C3C4;
    d.name = "Alder";
    const int32_t colours[kNetCustomColourWords] = {11, 12, 13, 14, 15, 16};
    d.colours.Set(5, colours);
    return d;
}

TEST(BoardDetails, EachRankingLayoutPutsItsFieldsAtTheirOffsetsAndReadsThemBack) {
    // Offsets of flag, value A, small 1, small 2, row value, name, value B
    // and colours; -1 where the layout has no such field.
    struct Case {
        int32_t kind;
        size_t size;
        // The fields are packed without padding. In kind 0 the name takes 48 bytes from 18 to 66,
        // and the colours take 14, a two-byte index and six two-byte words, ending at 80. Kinds 4
        // to 6 put the colours at 60 and the two small values and the flag after them.
        int flag, a, s1, s2, row, name, b, colours;
    } cases[] = {
        {0, 80, 4, 6, 10, 12, 14, 18, -1, 66}, {1, 84, 4, 6, 10, 12, 14, 18, 66, 70},
        {2, 84, 4, 6, 10, 12, 14, 18, 66, 70}, {3, 80, 4, -1, 6, 8, 10, 14, 62, 66},
        {4, 80, 78, 4, 74, 76, 8, 12, -1, 60}, {5, 80, 78, 4, 74, 76, 8, 12, -1, 60},
        {6, 80, 78, 4, 74, 76, 8, 12, -1, 60},
    };
    const RankingDetails d = SampleRanking();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const std::vector<uint8_t> bytes = RankingDetails_Write(c.kind, d);
        // Fatal on a mismatch, because the reads below use fixed offsets and would run past a
        // shorter block.
        ASSERT_EQ(bytes.size(), c.size);
        EXPECT_EQ(RankingDetails_Size(c.kind), c.size);
        const uint8_t* p = bytes.data();
        EXPECT_EQ(Be_ReadU32(p), 2u);
        EXPECT_EQ(Be_ReadU16(p + c.flag), 0x0101);
        if (c.a >= 0) {
            EXPECT_EQ(Be_ReadU32(p + c.a), 0xA1A2A3A4u);
        }
        // The field is two bytes wide and read as unsigned; without the cast, -3 would come back
        // as 65533.
        EXPECT_EQ(int16_t(Be_ReadU16(p + c.s1)), -3);
        EXPECT_EQ(Be_ReadU16(p + c.s2), 0x1234);
        EXPECT_EQ(Be_ReadU32(p + c.row), 0xB1B2B3B4u);
        // Six bytes are compared so that the NUL after the five letters is checked too.
        EXPECT_EQ(std::memcmp(p + c.name, "Alder\0", 6), 0);
        if (c.b >= 0) {
            EXPECT_EQ(Be_ReadU32(p + c.b), 0xC1C2C3C4u);
        }
        EXPECT_EQ(Be_ReadU16(p + c.colours), 5);
        EXPECT_EQ(Be_ReadU16(p + c.colours + 12), 16);

        RankingDetails back;
        ASSERT_TRUE(RankingDetails_Read(c.kind, bytes.data(), bytes.size(), &back));
        EXPECT_EQ(back.origin, d.origin);
        EXPECT_EQ(back.flag, d.flag);
        // A value the layout has no room for is lost in writing and reads back as 0: value A in
        // kind 3, value B in kinds 0 and 4 to 6.
        EXPECT_EQ(back.valueA, c.a >= 0 ? d.valueA : 0u);
        EXPECT_EQ(back.small1, d.small1);
        EXPECT_EQ(back.small2, d.small2);
        EXPECT_EQ(back.rowValue, d.rowValue);
        EXPECT_EQ(back.valueB, c.b >= 0 ? d.valueB : 0u);
        EXPECT_EQ(back.name, "Alder");
        EXPECT_EQ(back.colours.set, 1);
        EXPECT_TRUE(back.colours.Equals(d.colours));

        // One byte short of the layout, or no block at all: nothing read.
        RankingDetails untouched;
        // A marker in the output: a refused read must leave it standing rather than clear or half
        // fill the result.
        untouched.name = "kept";
        EXPECT_FALSE(RankingDetails_Read(c.kind, bytes.data(), bytes.size() - 1, &untouched));
        EXPECT_FALSE(RankingDetails_Read(c.kind, nullptr, 0, &untouched));
        EXPECT_EQ(untouched.name, "kept");
    }
    // The nearest kinds outside 0 to 6. Size 0 marks an unknown kind, and the writer answers it
    // with an empty block.
    for (int32_t kind : {-1, 7}) {
        EXPECT_EQ(RankingDetails_Size(kind), 0u);
        EXPECT_TRUE(RankingDetails_Write(kind, d).empty());
    }
}

TEST(BoardDetails, TheReplayLayoutHoldsBothPlayersAndTheTrailingWord) {
    ReplayDetails d;
    d.origin = 7;
    for (int i = 0; i < 2; ++i) {
        ReplayPlayerDetails& p = d.players[i];
        // Adding i gives the two players different values, so parts written or read in the wrong
        // order are noticed.
        p.valueP = 100u + i;
        p.valueQ = 200u + i;
        p.valueR = 300u + i;
        p.name = i ? "Birch" : "Cedar";
        p.valueS = uint16_t(3 + i);
        p.valueT = uint16_t(9 + i);
        const int32_t colours[kNetCustomColourWords] = {1, 2, 3, 4, 5, 6 + i};
        p.colours.Set(i, colours);
        p.account = 0x1122334455667788ull + i;
        p.valueU = uint8_t(0xE0 + i);
    }
    d.trailing = 0xDEADBEEF;
    const std::vector<uint8_t> bytes = ReplayDetails_Write(d);
    ASSERT_EQ(bytes.size(), kReplayDetailsBytes);
    // The origin takes 4 bytes and each player 87, hence 4 + 87 = 91 here and 91 + 87 = 178 for
    // the trailing word, which ends the block at 182.
    EXPECT_EQ(Be_ReadU32(bytes.data() + 91), 101u) << "the second player's part starts at 91";
    EXPECT_EQ(std::memcmp(bytes.data() + 91 + 12, "Birch", 5), 0);
    EXPECT_EQ(Be_ReadU64(bytes.data() + 4 + 78), 0x1122334455667788ull);
    EXPECT_EQ(bytes[4 + 86], 0xE0);
    EXPECT_EQ(Be_ReadU32(bytes.data() + 178), 0xDEADBEEFu);

    ReplayDetails back;
    ASSERT_TRUE(ReplayDetails_Read(bytes.data(), bytes.size(), &back));
    EXPECT_EQ(back.origin, 7u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(back.players[i].valueR, 300u + i);
        EXPECT_EQ(back.players[i].name, d.players[i].name);
        EXPECT_EQ(back.players[i].valueT, 9 + i);
        EXPECT_TRUE(back.players[i].colours.Equals(d.players[i].colours));
        EXPECT_EQ(back.players[i].account, d.players[i].account);
        EXPECT_EQ(back.players[i].valueU, 0xE0 + i);
    }
    EXPECT_EQ(back.trailing, 0xDEADBEEFu);
    // One byte short of 182, which would cut the trailing word.
    EXPECT_FALSE(ReplayDetails_Read(bytes.data(), 181, &back));
}

TEST(BoardDetails, ANameWithoutItsNulStopsAtTheFieldsEnd) {
    RankingDetails d = SampleRanking();
    // Longer than the 48-byte field, so the writer has to cut it and the field is left full, with
    // no NUL inside.
    d.name = std::string(60, 'n');
    std::vector<uint8_t> bytes = RankingDetails_Write(0, d);
    RankingDetails back;
    ASSERT_TRUE(RankingDetails_Read(0, bytes.data(), bytes.size(), &back));
    EXPECT_EQ(back.name, std::string(48, 'n'));
    // The field ends at 18 + 48 = 66. Copying all 60 letters would reach 78 and overwrite the
    // colour index and five colour words.
    EXPECT_EQ(Be_ReadU16(bytes.data() + 66), 5) << "the colours after it are untouched";
}

TEST(BoardDetails, OriginCodesMapToTheDetailViewsKinds) {
    // Codes 0 and 2 trade places, so the code cannot be used as the kind directly. 0xFFFFFFFF is
    // tried because it would turn into -1 as a signed number and slip under a check of the upper
    // bound alone.
    const std::pair<uint32_t, int32_t> cases[] = {{0, 2}, {1, 1}, {2, 0}, {3, 3}, {4, 4}, {5, -1}, {0xFFFFFFFF, -1}};
    for (const auto& [code, kind] : cases) EXPECT_EQ(BoardDetails_OriginKind(code), kind) << code;
}

}  // namespace

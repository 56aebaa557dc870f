// The snapshot converters of battle records: their sizes both ways, the
// big-endian order, and a short buffer refused without a change.
#include <gtest/gtest.h>

#include <vector>

#include "chara/objects/battle_object.h"
#include "chara/objects/record_converters.h"

namespace {

using Bytes = std::vector<uint8_t>;

TEST(RecordConverters, TenWordsAreWrittenHighByteFirst) {
    BtlTenWords words = {16909060, -1, 0, 0, 0, 0, 0, 0, 0, 10};
    Bytes out(kTenWordBytes);
    ASSERT_EQ(BtlTenWords_Write(words, out.data(), out.size()), 40u);
    EXPECT_EQ(Bytes(out.begin(), out.begin() + 8), Bytes({1, 2, 3, 4, 0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(out[39], 10);
    BtlTenWords back = {};
    ASSERT_EQ(BtlTenWords_Read(back, out.data(), out.size()), 40u);
    EXPECT_EQ(std::vector<int32_t>(std::begin(back), std::end(back)), std::vector<int32_t>(std::begin(words), std::end(words)));
}

TEST(RecordConverters, EachPairMovesTheSameBytesBothWaysAndRefusesAShortBuffer) {
    PairValue pair{7, -8};
    Bytes pairBytes(kWordPairBytes);
    ASSERT_EQ(BtlWordPair_Write(pair, pairBytes.data(), pairBytes.size()), 8u);
    EXPECT_EQ(BtlWordPair_Write(pair, pairBytes.data(), 7), 0u);
    PairValue pairBack;
    EXPECT_EQ(BtlWordPair_Read(pairBack, pairBytes.data(), 7), 0u);
    EXPECT_EQ(pairBack.a, 0) << "a short read changes nothing";
    ASSERT_EQ(BtlWordPair_Read(pairBack, pairBytes.data(), pairBytes.size()), 8u);
    EXPECT_EQ(pairBack.b, -8);

    CBtlCmdInfo group;
    group.frame = 300;
    group.commands[0][0] = 12;
    group.commands[1][9] = 0x0A0B0C0D;
    Bytes groupBytes(kTenWordPairGroupBytes);
    ASSERT_EQ(BtlTenWordPairGroup_Write(group, groupBytes.data(), groupBytes.size()), 84u);
    EXPECT_EQ(Bytes(groupBytes.begin(), groupBytes.begin() + 4), Bytes({0, 0, 1, 0x2C})) << "the word comes first";
    EXPECT_EQ(Bytes(groupBytes.end() - 4, groupBytes.end()), Bytes({0x0A, 0x0B, 0x0C, 0x0D}));
    EXPECT_EQ(BtlTenWordPairGroup_Write(group, groupBytes.data(), 83), 0u);
    CBtlCmdInfo groupBack;
    EXPECT_EQ(BtlTenWordPairGroup_Read(groupBack, groupBytes.data(), 83), 0u);
    EXPECT_EQ(groupBack.frame, 0);
    ASSERT_EQ(BtlTenWordPairGroup_Read(groupBack, groupBytes.data(), groupBytes.size()), 84u);
    EXPECT_EQ(groupBack.frame, 300);
    EXPECT_EQ(groupBack.commands[0][0], 12);
    EXPECT_EQ(groupBack.commands[1][9], 0x0A0B0C0D);
}

}  // namespace

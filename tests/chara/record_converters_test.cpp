// The snapshot converters of battle records: their sizes both ways, the
// big-endian order, and a short buffer refused without a change.
#include <gtest/gtest.h>

#include <vector>

#include "chara/objects/battle_object.h"
#include "chara/objects/record_converters.h"

namespace {

using Bytes = std::vector<uint8_t>;

// 16909060 is 0x01020304, so the first four bytes are 1, 2, 3, 4. Ten 4-byte words take 40 bytes,
// and the last word's low byte lands at index 39.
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

// Write and Read return the number of bytes used, or 0 when the buffer is one byte short. After
// each refused read the target is checked to still hold 0, and then the same object takes the full
// read.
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
    // The 84 bytes are the 4-byte frame and two rows of ten 4-byte commands.
    Bytes groupBytes(kTenWordPairGroupBytes);
    ASSERT_EQ(BtlTenWordPairGroup_Write(group, groupBytes.data(), groupBytes.size()), 84u);
    // 300 is 256 + 44, hence 1 and 0x2C in the two low bytes.
    EXPECT_EQ(Bytes(groupBytes.begin(), groupBytes.begin() + 4), Bytes({0, 0, 1, 0x2C})) << "the word comes first";
    // The last command of the second row closes the buffer, which shows that the rows are written
    // in order.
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

// The element and list forms: their lengths and byte order, an empty list of
// 12 bytes that reads back empty, a list resized to the stored count, and a
// count the bytes cannot hold refused without a change.
TEST(RecordConverters, ElementListsRoundTripAndRefuseCountsTheirBytesCannotHold) {
    // Only the first word and the last value are set, so the two ends of the buffer show the
    // layout: 4-byte words first, 2-byte values last, with -2 as 0xFFFE.
    BtlRecord32 wide;
    wide.words[0] = 0x01020304;
    wide.values[7] = -2;
    Bytes wideBytes(kRecord32Bytes);
    ASSERT_EQ(BtlRecord32_Write(wide, wideBytes.data(), wideBytes.size()), 32u);
    EXPECT_EQ(Bytes(wideBytes.begin(), wideBytes.begin() + 4), Bytes({1, 2, 3, 4}));
    EXPECT_EQ(Bytes(wideBytes.end() - 2, wideBytes.end()), Bytes({0xFF, 0xFE}));

    BtlRecord12List empty{5, 6, {}};
    Bytes emptyBytes(kRecordListHeadBytes);
    ASSERT_EQ(BtlRecord12List_Write(empty, emptyBytes.data(), emptyBytes.size()), 12u);
    EXPECT_EQ(emptyBytes, Bytes({0, 0, 0, 5, 0, 0, 0, 0, 0, 0, 0, 6})) << "word, count, word";
    // Starts with one element, so an empty list afterwards proves that the read removed it.
    BtlRecord12List emptyBack{0, 0, {BtlRecord12{}}};
    ASSERT_EQ(BtlRecord12List_Read(emptyBack, emptyBytes.data(), emptyBytes.size()), 12u);
    EXPECT_TRUE(emptyBack.elements.empty());
    EXPECT_EQ(emptyBack.second, 6);

    struct Case {
        const char* what;
        size_t elements;
    } const cases[] = {{"one", 1}, {"three", 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BtlRecord32List list{7, 8, std::vector<BtlRecord32>(c.elements, wide)};
        // Only the last element gets 99, so finding it at the back after the read shows that the
        // elements keep their order.
        list.elements.back().values[0] = 99;
        Bytes bytes(kRecordListHeadBytes + c.elements * kRecord32Bytes);
        ASSERT_EQ(BtlRecord32List_Write(list, bytes.data(), bytes.size()), bytes.size());
        // The count is the third word here, so its low byte is byte 11; in the BtlRecord12List
        // below it is the second word, ending at byte 7.
        EXPECT_EQ(bytes[11], uint8_t(c.elements)) << "word, word, count";
        BtlRecord32List back;
        ASSERT_EQ(BtlRecord32List_Read(back, bytes.data(), bytes.size()), bytes.size());
        ASSERT_EQ(back.elements.size(), c.elements);
        EXPECT_EQ(back.elements.back().values[0], 99);
        EXPECT_EQ(back.elements.front().words[0], 0x01020304);
        EXPECT_EQ(BtlRecord32List_Read(back, bytes.data(), bytes.size() - 1), 0u);

        BtlRecord12List shortList{1, 2, std::vector<BtlRecord12>(c.elements, BtlRecord12{{3, 4}, {5, -6}})};
        Bytes shortBytes(kRecordListHeadBytes + c.elements * kRecord12Bytes);
        ASSERT_EQ(BtlRecord12List_Write(shortList, shortBytes.data(), shortBytes.size()), shortBytes.size());
        BtlRecord12List shortBack{9, 9, {}};
        ASSERT_EQ(BtlRecord12List_Read(shortBack, shortBytes.data(), shortBytes.size()), shortBytes.size());
        EXPECT_EQ(shortBack.elements.size(), c.elements);
        EXPECT_EQ(shortBack.elements.back().values[1], -6);
        // A count past what the bytes hold.
        shortBytes[7] = 200;
        // The count now claims 200 elements, 200 * 12 = 2400 bytes after the head, where only 12
        // or 36 are present. The 9 and the empty list must survive the refusal.
        BtlRecord12List kept{9, 9, {}};
        EXPECT_EQ(BtlRecord12List_Read(kept, shortBytes.data(), shortBytes.size()), 0u);
        EXPECT_EQ(kept.first, 9);
        EXPECT_TRUE(kept.elements.empty());
    }
}

// The entries do not follow numeric order: 6 takes entry 5 and 8 takes entry 4. The other kinds
// tried, among them the centre 5, the diagonals 3 and 9 and a negative number, fall back to entry
// 0.
TEST(RecordConverters, TheDirectionLookupTakesTheEntryOfItsNumpadDirection) {
    // Each value is 100 plus its index, so a result names the entry it came from.
    const int32_t table[6] = {100, 101, 102, 103, 104, 105};
    const struct {
        int32_t kind, entry;
    } cases[] = {{1, 101}, {2, 102}, {4, 103}, {6, 105}, {8, 104}, {0, 100}, {3, 100}, {5, 100}, {9, 100}, {-1, 100}};
    for (const auto& c : cases) EXPECT_EQ(BtlDirLookup(table, c.kind), c.entry) << c.kind;
}

}  // namespace

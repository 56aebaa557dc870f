// The online record accessors over a record whose cells hold their own
// place, so a read of the wrong field shows: member slots inside and outside
// 0-28, the statistics row's 175 words and the copy buffer's bounds.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "online/ui/record_accessors.h"

namespace {

// Addresses are compared, not contents, so the accessors must return the element inside the record
// itself and not a copy.
TEST(RecordAccessors, MemberSlotsGiveTheirRecordsAndNoneOutsideTheSlots) {
    NetOnlineData record;
    for (const int32_t slot : {0, 13, 28}) {
        EXPECT_EQ(NetOnlineData_MemberRecord32(record, slot), &record.colours[slot]) << slot;
        EXPECT_EQ(NetOnlineData_MemberRecord24(record, slot), &record.histories[slot]) << slot;
    }
    // 29 is the first index past the last slot; the negative values catch a check that tests only
    // the upper end.
    for (const int32_t slot : {29, 30, -1, INT_MIN, INT_MAX}) {
        EXPECT_EQ(NetOnlineData_MemberRecord32(record, slot), nullptr) << slot;
        EXPECT_EQ(NetOnlineData_MemberRecord24(record, slot), nullptr) << slot;
    }
}

// A row reads as one word of points, then six columns of 29 slots, 1 + 6 * 29 = 175 words. Word 1
// + k * 29 + s is column k against slot s.
TEST(RecordAccessors, AStatisticsRowReadsAsItsNamedFieldsInOrder) {
    NetOnlineData record;
    for (int32_t c = 0; c < kNetSlots; ++c) {
        NetCharStats& row = record.stats.chara[c];
        row.points = -(c + 1);
        for (int32_t s = 0; s < kNetSlots; ++s) {
            // The order of this list is the order the words must follow.
            uint32_t* columns[] = {row.matches,    row.wins,         row.streak,
                                   row.bestStreak, row.monthMatches, row.monthWins};
            // Character, column and slot each keep their own digits, as s stays below 100 and k
            // below 10: 28528 is character 28, column 5, slot 28, found at word 1 + 5 * 29 + 28 =
            // 174.
            for (uint32_t k = 0; k < 6; ++k) columns[k][s] = uint32_t(c * 1000 + int32_t(k) * 100 + s);
        }
    }
    const struct {
        int32_t character, word;
        uint32_t value;
    } cases[] = {
        {0, 0, uint32_t(-1)},      // the points, signed
        {5, 1, 5000},             // matches against slot 0
        {5, 29, 5028},            // matches against slot 28
        {5, 30, 5100},            // wins against slot 0
        {28, 59, 28200},          // streak against slot 0
        {28, 88, 28300},          // best streak against slot 0
        {28, 174, 28528},         // month wins against slot 28
        {5, 175, 0},
        {5, -1, 0},
        {29, 0, 0},
        {-1, 1, 0},
        {INT_MAX, INT_MAX, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NetStats_Cell(record, c.character, c.word), c.value) << c.character << " " << c.word;
}

// Each Put starts again at the front of the storage, and length is the size of the last block
// taken, not a running total.
TEST(RecordAccessors, TheCopyBufferTakesWhatFitsAndRefusesTheRestUnchanged) {
    // One byte more than the capacity, so the last 0xEE shows a write past the end.
    std::vector<uint8_t> storage(kNetCopyBufferBytes + 1, 0xEE);
    const std::vector<uint8_t> block(kNetCopyBufferBytes + 1, 0x5A);
    NetCopyBuffer buffer;
    EXPECT_FALSE(NetCopyBuffer_Put(buffer, block.data(), 4)) << "nothing attached";
    EXPECT_FALSE(NetCopyBuffer_Attach(buffer, nullptr));
    EXPECT_EQ(buffer.data, nullptr);

    ASSERT_TRUE(NetCopyBuffer_Attach(buffer, storage.data()));
    EXPECT_EQ(buffer.capacity, kNetCopyBufferBytes);
    EXPECT_EQ(buffer.length, 0u);
    ASSERT_TRUE(NetCopyBuffer_Put(buffer, block.data(), 16));
    EXPECT_EQ(buffer.length, 16u);
    EXPECT_FALSE(NetCopyBuffer_Put(buffer, block.data(), kNetCopyBufferBytes + 1));
    EXPECT_EQ(buffer.length, 16u);
    EXPECT_EQ(storage[16], 0xEE) << "a refused block writes nothing";
    // A full-size block fits although 16 bytes were put before, since it replaces them.
    ASSERT_TRUE(NetCopyBuffer_Put(buffer, block.data(), kNetCopyBufferBytes));
    EXPECT_EQ(buffer.length, kNetCopyBufferBytes);
    EXPECT_EQ(storage[kNetCopyBufferBytes - 1], 0x5A);
    EXPECT_EQ(storage[kNetCopyBufferBytes], 0xEE);
    // A null source is refused when bytes are asked for, but a block of 0 bytes is taken and sets
    // the length to 0.
    EXPECT_FALSE(NetCopyBuffer_Put(buffer, nullptr, 1));
    EXPECT_TRUE(NetCopyBuffer_Put(buffer, nullptr, 0));
    EXPECT_EQ(buffer.length, 0u);
}

}  // namespace

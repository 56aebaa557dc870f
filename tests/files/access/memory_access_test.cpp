/*
 * Exercises CMemoryAccess, a stream with a position over one block of memory, which either borrows
 * the caller's block through Attach or takes over a malloc'd one through Own. The cases give the
 * stream a block, or none, and check the counts and positions that its calls return. The end of
 * the block shows as a short or zero count, and the position stays between 0 and the block's size.
 */
#include "files/memory_access.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using lib::CMemoryAccess;

// Every byte holds its own index, so the values show where the read began: from 95 a request for
// 10 yields bytes 95 to 99.
TEST(MemoryAccess, ReadsStopAtTheEndOfTheBlock) {
    std::vector<uint8_t> block(100);
    for (size_t i = 0; i < block.size(); ++i) block[i] = uint8_t(i);
    CMemoryAccess access;
    access.Attach(block.data(), uint32_t(block.size()));
    EXPECT_EQ(access.Seek(95, lib::kAccessBegin), 95u);
    uint8_t out[10] = {};
    EXPECT_EQ(access.Read(out, 10), 5u);
    EXPECT_EQ(out[0], 95);
    EXPECT_EQ(out[4], 99);
    EXPECT_EQ(access.Tell(), 100u);
    EXPECT_EQ(access.Read(out, 10), 0u);
}

TEST(MemoryAccess, SeeksStayInsideTheBlock) {
    struct Case {
        int32_t start;
        int32_t offset;
        int32_t origin;
        uint32_t expected;
    };
    // Targets outside the block are clamped: 10 past the end would be 110 and gives 100, and 80
    // back from 50 would be -30 and gives 0.
    const Case cases[] = {
        {50, -5, lib::kAccessBegin, 0},     {50, 10, lib::kAccessEnd, 100},  {50, -10, lib::kAccessEnd, 90},
        {50, 20, lib::kAccessCurrent, 70},  {50, -80, lib::kAccessCurrent, 0}, {50, 200, lib::kAccessBegin, 100},
        {50, 7, 3, 50},  // an unknown origin leaves the position
    };
    std::vector<uint8_t> block(100);
    CMemoryAccess access;
    access.Attach(block.data(), uint32_t(block.size()));
    for (const Case& c : cases) {
        access.Seek(c.start, lib::kAccessBegin);
        EXPECT_EQ(access.Seek(c.offset, c.origin), c.expected) << c.offset << " from origin " << c.origin;
        EXPECT_EQ(access.Tell(), c.expected);
    }
}

TEST(MemoryAccess, WritesNeverGrowTheBlock) {
    uint8_t block[8] = {};
    CMemoryAccess access;
    access.Attach(block, sizeof block);
    access.Seek(6, lib::kAccessBegin);
    const uint8_t data[4] = {1, 2, 3, 4};
    // From position 6 only two of the four bytes fit, so the count tells the caller how much was
    // taken.
    EXPECT_EQ(access.Write(data, 4), 2u);
    EXPECT_EQ(block[6], 1);
    EXPECT_EQ(block[7], 2);
    EXPECT_EQ(access.Write(data, 4), 0u);
    EXPECT_EQ(access.GetSize(), 8u);
}

TEST(MemoryAccess, WithoutABlockNothingMoves) {
    CMemoryAccess access;
    uint8_t out[4];
    EXPECT_EQ(access.Read(out, 4), 0u);
    EXPECT_EQ(access.Write(out, 4), 0u);
    EXPECT_EQ(access.Seek(3, lib::kAccessBegin), 0u);
    EXPECT_EQ(access.GetMode(), CMemoryAccess::kNoBlock);
}

TEST(MemoryAccess, AnAttachedBlockOutlivesCloseAndAnOwnedOneIsFreed) {
    std::vector<uint8_t> block(16, 0xAB);
    {
        CMemoryAccess access;
        access.Attach(block.data(), uint32_t(block.size()));
        EXPECT_EQ(access.GetMode(), CMemoryAccess::kAttachedBlock);
        // Close must only let go of an attached block, since the vector still owns the memory and
        // frees it itself.
        access.Close();
        EXPECT_EQ(access.GetMode(), CMemoryAccess::kNoBlock);
        uint8_t out;
        EXPECT_EQ(access.Read(&out, 1), 0u);
    }
    EXPECT_EQ(block[15], 0xAB);  // still the caller's, untouched

    // An owned block goes with the stream (the leak check would name it).
    void* owned = std::malloc(32);
    std::memset(owned, 0, 32);
    CMemoryAccess access;
    access.Own(owned, 32);
    EXPECT_EQ(access.GetMode(), CMemoryAccess::kOwnedBlock);
    access.Attach(block.data(), uint32_t(block.size()));  // closes and frees the owned block first
    EXPECT_EQ(access.GetMode(), CMemoryAccess::kAttachedBlock);
}

}  // namespace

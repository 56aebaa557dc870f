// The member lines fuzz target's entry in the ordinary run: a room of three
// and crafted rooms (order entries far past the table, a table of none, a
// negative member limit, every entry 0xFFFF) go through it.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

TEST(RoomMemberLinesFuzz, SeedRoomsBuildTheirLines) {
    const std::vector<std::vector<uint8_t>> seeds = {
        // length 3, limit 9, 9 members, ready 1 0, order 0 1 2 then none
        {3, 9, 9, 1, 0, 0, 0, 0, 1, 0, 2, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 0, 1, 1, 5, 5, 5},
        // order entries 40000 and 9 over a table of two
        {2, 9, 2, 1, 1, 0x9C, 0x40, 0, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1},
        // no members, a negative limit, a length past nine
        {200, 0xF0, 0, 0, 0},
        std::vector<uint8_t>(64, 0xFF),
    };
    for (const std::vector<uint8_t>& seed : seeds) EXPECT_EQ(LLVMFuzzerTestOneInput(seed.data(), seed.size()), 0);
}

}  // namespace

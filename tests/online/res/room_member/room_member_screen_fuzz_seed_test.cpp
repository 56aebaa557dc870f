// The room member screen's fuzz target on messages that are trouble for it:
// rows, slots, orders and positions at both ends of the int range and just
// outside the room, states outside 1-4, and walks cut short by new walks.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {
std::string Record(uint8_t op, int32_t chara, int32_t row, int32_t slot, int32_t order, int32_t position,
                   int32_t value) {
    std::string bytes(1, char(op));
    for (int32_t v : {chara, row, slot, order, position, value})
        for (int shift = 0; shift < 32; shift += 8) bytes += char(uint32_t(v) >> shift & 0xFF);
    return bytes;
}

TEST(RoomMemberScreenFuzzSeeds, HostileMessagesStayInsideTheRoom) {
    const int32_t edges[] = {INT32_MIN, -1, 0, 1, 2, 8, 9, 10, 11, INT32_MAX};
    std::string everything;
    for (uint8_t op = 0; op < 6; ++op)
        for (int32_t e : edges) {
            everything += Record(op, e, e, e, e, e, e);
            everything += Record(uint8_t(op | 0x80), 3, 4, e, e, 5, e);
            everything += Record(op, 7, 1, 0, e, 10, e);
        }
    // Walks interrupted by walks, every frame.
    std::string walks;
    for (int32_t place = 0; place < 11; ++place) {
        walks += Record(0x80, 2, 6, -1, place, place, 0);
        walks += Record(1, 0, 6, -1, 0, 10 - place, 0);
        walks += Record(5, 0, 0, 0, 0, 0, 0);
    }
    for (const std::string& input : {everything, walks, std::string(3, '\xff')})
        EXPECT_EQ(LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.data()), input.size()), 0);
}
}  // namespace

// The chat line fuzz target's entry over received messages that are
// trouble for the chat: a category past the table (40), past the
// categories in use, an empty category, a message past its category's
// count, numbers at the ends of the 32-bit range, rows above 8, a message
// of another kind, and messages cut short or too long.
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

std::vector<uint8_t> Chat(uint8_t row, uint32_t category, uint32_t message) {
    std::vector<uint8_t> bytes{row, 0x00, 0x65};
    for (uint32_t value : {category, message})
        for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(uint8_t(value >> shift));
    return bytes;
}

TEST(ChatLineFuzzSeeds, HostileChatMessagesAppendAndDrawInsideTheTable) {
    const std::pair<uint32_t, uint32_t> pairs[] = {
        {0, 0}, {0, 1}, {0, 2}, {1, 0}, {2, 0}, {3, 0}, {31, 0}, {32, 0}, {40, 0}, {0, 63}, {0, 64},
        {0xFFFFFFFFu, 0}, {0, 0xFFFFFFFFu}, {0x80000000u, 0x7FFFFFFFu},
    };
    std::vector<std::vector<uint8_t>> inputs;
    for (uint8_t row : {0, 4, 8, 9, 69, 200, 255})
        for (const auto& [category, message] : pairs) inputs.push_back(Chat(row, category, message));
    std::vector<uint8_t> shortened = Chat(1, 0, 0);
    shortened.pop_back();
    std::vector<uint8_t> longer = Chat(1, 0, 0);
    longer.push_back(0);
    std::vector<uint8_t> otherKind = Chat(1, 0, 0);
    otherKind[2] = 0x66;
    inputs.insert(inputs.end(), {shortened, longer, otherKind, {7}, {}});
    for (const std::vector<uint8_t>& input : inputs) EXPECT_EQ(LLVMFuzzerTestOneInput(input.data(), input.size()), 0);
}

}  // namespace

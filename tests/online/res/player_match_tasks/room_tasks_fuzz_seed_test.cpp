// The room tasks' text fuzz target's entry on texts that are trouble for
// the caret split and the search-name copy: lead bytes at the end and before
// a terminator, two-byte characters across the 32nd character, carets far
// past both ends, in every code page.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {
TEST(RoomTasksFuzzSeeds, HostileTextsAndCaretsStayInsideTheirLimits) {
    std::string everyByte;
    for (int b = 1; b < 256; ++b) everyByte += char(b);
    const std::string texts[] = {
        "", "\x82", "ab\x82", std::string(31, 'a') + "\x82\xa0" + "zz", std::string(80, '\x82'),
        std::string("a\x82\0b", 4), std::string(300, '\xa1'), everyByte,
    };
    const int32_t carets[] = {0, 1, 2, 31, 32, 33, -1, 1 << 30, INT32_MIN, INT32_MAX};
    for (const std::string& text : texts)
        for (const int32_t caret : carets)
            for (int kind = 0; kind < 10; ++kind) {
                std::string input(1, char(kind));
                input.append(reinterpret_cast<const char*>(&caret), sizeof(caret));
                input += text;
                EXPECT_EQ(LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.data()), input.size()), 0);
            }
}
}  // namespace

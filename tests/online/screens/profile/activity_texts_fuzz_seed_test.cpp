// The activity texts' fuzz target on logs that are trouble for it: dates
// with months and days of 0 and past the calendar, every field at its
// largest, counts at the 32-bit limit, results of unknown kinds, templates
// with unclosed and empty tags, and bytes of every value.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

TEST(ActivityTextsFuzzSeeds, HostileLogsGiveTextsInsideTheirBuffers) {
    std::string everyByte;
    for (int b = 0; b < 256; ++b) everyByte += char(b);
    const std::string seeds[] = {
        std::string(1, '\0'),
        std::string(1, '\xFF'),                         // every value 65535, every total 4294967295
        std::string("\x07\xE8\x00\x0D\x00\x00", 6),     // year 2024, month 13, day 0
        std::string("\x00\x00\x00\x00\x00\x01", 6),     // year 0
        "%NUM%%NUM%%NUM%%NUM%%NUM%%NUM%%NUM%%NUM%%NUM%%NUM%%NUM%%NUM%",
        "%", "%%%", "%NUM", std::string(300, '%'),
        everyByte,
    };
    for (const std::string& seed : seeds)
        EXPECT_EQ(LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(seed.data()), seed.size()), 0);
}

}  // namespace

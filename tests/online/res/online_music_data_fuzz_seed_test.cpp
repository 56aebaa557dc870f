// The music data fuzz target's entry on files that are trouble for the
// readers: sections without keys, numbers out of range or not numbers at
// all, over-long names and cells, quotes left open, lone CR and LF, lead
// bytes at the end and bytes of every value, each as the music list and as
// the battle-activity table in both code pages.
#include <gtest/gtest.h>

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {
TEST(OnlineMusicDataFuzzSeeds, HostileFilesAreReadInsideTheirLimits) {
    std::string everyByte;
    for (int b = 0; b < 256; ++b) everyByte += char(b);
    std::string manySections;
    for (int n = 0; n < 120; ++n) manySections += "[" + std::to_string(n) + "]\r\nnum = -2\r\nname = x\r\n";
    const std::string files[] = {
        "", "[00]", "[00]\r\nnum = 99999999999999999999\r\n", "[00]\r\nnum = -7\r\nname\r\n",
        "[00]\r\nname = " + std::string(400, '\x82') + "\r\n", "\"", "\"open,\r\nstill open", std::string(70, ','),
        std::string(200, 'a') + "," + std::string(200, '\x82') + "\r\n", "\r\n\r\n\r", manySections, everyByte,
    };
    for (const std::string& file : files)
        for (int which : {0, 1, 0x81}) {
            std::string input(1, char(which));
            input += file;
            EXPECT_EQ(LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.data()), input.size()), 0);
        }
}
}  // namespace

// The rooms' data fuzz target's entry on files that are trouble for the
// readers: quotes left open, lone CR and LF, rows of commas only, tags left
// open, a lead byte before a '%' or at the end, over-long cells and bytes of
// every value, each as the message table, a chat-sound set and the room-list
// texts.
#include <gtest/gtest.h>

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {
TEST(OnlineRoomDataFuzzSeeds, HostileFilesAreReadInsideTheirLimits) {
    std::string everyByte;
    for (int b = 0; b < 256; ++b) everyByte += char(b);
    std::string manyCategories;
    for (int n = 0; n < 40; ++n) manyCategories += "%CATEGORY%" + std::string(80, char('a' + n % 26)) + "\r\nm\r\n";
    const std::string files[] = {
        "", "\"", "\"open,\r\nstill open", "%CATEGORY", "%CATEGORY%\x82", "\x82%CATEGORY%x\r\n", std::string(70, ','),
        "m\r\n%CATEGORY%c\r\n" + std::string(300, '\x82'), "1," + std::string(200, 'p') + "\r\n", "\r\n\r\n",
        manyCategories, everyByte,
    };
    for (const std::string& file : files)
        for (int which = 0; which < 6; ++which) {
            std::string input(1, char(which | (which & 1 ? 0x80 : 0)));
            input += file;
            EXPECT_EQ(LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.data()), input.size()), 0);
        }
}
}  // namespace

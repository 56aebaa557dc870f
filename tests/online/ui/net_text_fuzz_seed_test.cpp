// The online text fuzz target's entry on texts that once were trouble for
// tag parsers: unclosed and empty tags, runs of '%', digits to group past the
// buffer, line breaks only, and bytes of every value.
#include <gtest/gtest.h>

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {
TEST(OnlineTextFuzzSeeds, HostileTextsNeitherCrashNorDisagree) {
    std::string everyByte;
    for (int b = 1; b < 256; ++b) everyByte += char(b);
    const std::string texts[] = {
        "", "%", "%%%", "AB%COLOR_S+%CD", "%COLOR_EX", "X%", std::string(300, '%'), std::string(400, '9'),
        "-" + std::string(255, '1'), "\r\n\r\n", "<kg_return>%RED%Bob", everyByte,
    };
    for (const std::string& text : texts) {
        for (int flags = 0; flags < 256; flags += 5) {
            std::string input(1, char(flags));
            input += text;
            EXPECT_EQ(LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.data()), input.size()), 0);
        }
    }
}
}  // namespace

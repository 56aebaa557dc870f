// The card tables' fuzz target on files that once were trouble for table
// readers: formats that would hand printf the wrong arguments, ids past the
// 32-bit range, more rows than a table holds, quotes left open and bytes of
// every value, for every table the target picks.
#include <gtest/gtest.h>

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {
TEST(CardTablesFuzzSeeds, BrokenTablesNeitherCrashNorBreakTheirOrder) {
    std::string everyByte;
    for (int b = 1; b < 256; ++b) everyByte += char(b);
    std::string manyRows;
    for (int row = 0; row < 300; ++row) manyRows += std::to_string((row * 7919) % 1000 - 500) + ",x\r\n";
    const std::string files[] = {
        "",
        "h\r\n%n,0,%n,%n\r\n%s,0,%s,%s\r\n%d,0,%d,%d%d%d\r\nx,0,x,%99999999d\r\nx,0,x,%ls\r\nx,0,x,%s%s\r\n",
        "h\r\n99999999999999\r\n-99999999999\r\n2147483647\r\n-1\r\n",
        manyRows,
        "\"open quote\r\n1,2\r\n",
        everyByte,
    };
    for (const std::string& file : files)
        for (char pick = 0; pick < 8; ++pick) {
            std::string input(1, pick);
            input += file;
            EXPECT_EQ(LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.data()), input.size()), 0);
        }
}
}  // namespace

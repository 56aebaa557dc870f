// The menu-info text fuzz target's entry on tables and numbers that are
// trouble for it: comments cut short ("/", "//" at the end), empty and
// commented first cells, quotes left open, rows of commas only, a Shift-JIS
// lead byte at the end, bytes of every value, and kinds, rows and entries at
// the ends of the int range, each against every one of the seven tables.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {
std::string Int(int32_t value) {
    std::string bytes;
    for (int shift = 0; shift < 32; shift += 8) bytes += char(uint32_t(value) >> shift & 0xFF);
    return bytes;
}

TEST(MenuInfoTextFuzzSeeds, HostileTablesAndNumbersReadInsideTheirText) {
    std::string everyByte;
    for (int b = 0; b < 256; ++b) everyByte += char(b);
    const std::string tables[] = {
        "", "/", "//", "//\r\n,//,/,,\r\n", ",first,second\r\n", "\"open,\r\nstill", std::string(70, ','),
        "//x,a\x82", std::string(40, '\r'), everyByte,
    };
    const int32_t numbers[][3] = {{0, 5, 0}, {5, 13, 31}, {1, 7, 32}, {INT32_MIN, INT32_MAX, INT32_MAX},
                                  {4, -1, INT32_MIN}, {2, 31, -1}};
    for (const std::string& table : tables)
        for (const auto& n : numbers)
            for (int which = 0; which < 7; ++which) {
                std::string input(1, char(which));
                input.append(Int(n[0])).append(Int(n[1])).append(Int(n[2])).append(table);
                EXPECT_EQ(LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.data()), input.size()), 0);
            }
}
}  // namespace

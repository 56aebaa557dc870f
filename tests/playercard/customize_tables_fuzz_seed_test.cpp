// The customize readers' fuzz target on files that once were trouble for
// table readers: ids and prices past the 32-bit range, more rows than a
// table holds, quotes left open, sub-item codes of every size and bytes of
// every value, an icon layout whose icon names are conversions and whose
// frame counts are huge or negative, an announcer table whose voice folders
// step out of their folder and whose flag indexes lie outside the flags,
// for every file the target picks.
#include <gtest/gtest.h>

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {
TEST(CustomizeTablesFuzzSeeds, BrokenFilesNeitherCrashNorLeaveTheirTables) {
    std::string everyByte;
    for (int b = 1; b < 256; ++b) everyByte += char(b);
    std::string manyRows = "h\r\n";
    for (int row = 0; row < 300; ++row) manyRows += std::to_string(row) + ",n,fr_rip,5,,-1,0\r\n";
    std::string codes;
    for (int code : {0, 1, 99, 100, 101, 199, 200, 499, 500, 700, -1, 2147483647}) codes += "d," + std::to_string(code) + ",x\r\n";
    const std::string files[] = {
        "",
        "h\r\n99999999999999,a,ch_rip,99999999999,,99999,-99999\r\n-5,b,??,-7,,-1,0\r\n1,c\r\n",
        manyRows,
        codes,
        "\"open quote\r\n1,2\r\n",
        everyByte,
        "h\r\n8192,big id,,normal,aa,,,,,,,,,,,,,-1\r\n-3,neg,,normal,ka,,,,,,,,,,,,,-1\r\n4,w,,special,\x82\xa0\r\n"
        "5,plate,,normal,zz,,,,,,,,,,,,,7\r\n5,again,,normal,\n\r\n",
        "[000]\r\nicon=%s%s%n\r\nicon_animation_allpattern=100000\r\n[001]\r\nicon_animation_allpattern=-4\r\n"
        "delay=-99\r\n[099]\r\nicon=a\r\nicon_animation_allpattern=2000000000\r\n",
        "name,picture,kind,voice,flag,content\r\nUp,1,3,..,0,-1\r\nSlash,2,3,a/b,1,-1\r\nBack,3,3,a\\b,2,-1\r\n"
        "Far,4,3,v,64,5\r\nNeg,5,2,v,-1,0\r\nLong,6,3,abcdefghijklmnopqrstuvwxyz,3,-1\r\n",
    };
    for (const std::string& file : files)
        for (char pick = 0; pick < 12; ++pick) {
            std::string input(1, pick);
            input += file;
            EXPECT_EQ(LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.data()), input.size()), 0);
        }
}
}  // namespace

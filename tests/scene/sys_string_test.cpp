#include "scene/sys_string.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

std::string WriteTemp(const char* name, const std::string& text) {
    const auto path = std::filesystem::temp_directory_path() / name;
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
}

TEST(SysString, MissingTableAndEntriesReadEmpty) {
    EXPECT_EQ(SysString_Load("/nonexistent/sysstring.ini"), 0);
    EXPECT_STREQ(SysString_Get(kSysStrAccept), "");
    EXPECT_EQ(SysString_Count(), 0);

    const std::string path = WriteTemp("talvorin_sysstring_test.ini",
                                       "[SysString]\r\nNum = 5\r\n0 = Zero\r\n2 = Accept // guide\r\n"
                                       "4 = Four\r\n7 = Beyond the count\r\n");
    ASSERT_EQ(SysString_Load(path.c_str()), 1);
    EXPECT_STREQ(SysString_Get(0), "Zero");
    EXPECT_STREQ(SysString_Get(2), "Accept");
    EXPECT_STREQ(SysString_Get(1), "");  // no line
    EXPECT_STREQ(SysString_Get(4), "Four");
    for (int32_t n : {-1, 5, 7, 100000}) EXPECT_STREQ(SysString_Get(n), "") << n;

    // A broken count reads as an empty table, not as a huge allocation.
    const std::string broken = WriteTemp("talvorin_sysstring_broken.ini", "[SysString]\r\nNum = -9\r\n0 = Zero\r\n");
    ASSERT_EQ(SysString_Load(broken.c_str()), 1);
    EXPECT_STREQ(SysString_Get(0), "");
    std::remove(path.c_str());
    std::remove(broken.c_str());
}

TEST(SysString, SampleTableNamesTheDialogButtons) {
    ASSERT_EQ(SysString_Load(TALVORIN_SAMPLE_SYSSTRING), 1);
    EXPECT_EQ(SysString_Count(), kSysStrEnTotal + 1);
    EXPECT_STREQ(SysString_Get(kSysStrAccept), "Accept");
    EXPECT_STREQ(SysString_Get(kSysStrOk), "OK");
    EXPECT_STREQ(SysString_Get(kSysStrEnTotal), "Total");
}

}  // namespace

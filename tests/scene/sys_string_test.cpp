/*
 * Loads system string tables from ini files and reads them back by number, including missing
 * files, gaps and a broken count. The table is shared by the whole process and each successful
 * load replaces it, so a test loads what it needs before it reads.
 */
#include "scene/sys_string.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/code_page.h"
#include "support/temp_folder.h"

namespace {

TEST(SysString, MissingTableAndEntriesReadEmpty) {
    EXPECT_EQ(SysString_Load("/nonexistent/sysstring.ini"), 0);
    // An absent word is an empty string and not null, so callers can use the pointer unchecked.
    EXPECT_STREQ(SysString_Get(kSysStrAccept), "");
    EXPECT_EQ(SysString_Count(), 0);

    const TempFolder temp("talvorin-sysstring");
    const std::string path = temp.Write("sysstring.ini",
                                        "[SysString]\r\nNum = 5\r\n0 = Zero\r\n2 = Accept // guide\r\n"
                                        "4 = Four\r\n7 = Beyond the count\r\n")
                                 .string();
    ASSERT_EQ(SysString_Load(path.c_str()), 1);
    EXPECT_STREQ(SysString_Get(0), "Zero");
    EXPECT_STREQ(SysString_Get(2), "Accept");
    EXPECT_STREQ(SysString_Get(1), "");  // no line
    EXPECT_STREQ(SysString_Get(4), "Four");
    for (int32_t n : {-1, 5, 7, 100000}) EXPECT_STREQ(SysString_Get(n), "") << n;

    // A broken count reads as an empty table, not as a huge allocation.
    const std::string broken = temp.Write("broken.ini", "[SysString]\r\nNum = -9\r\n0 = Zero\r\n").string();
    // Still 1, because the file itself could be read. Only its count is unusable.
    ASSERT_EQ(SysString_Load(broken.c_str()), 1);
    EXPECT_STREQ(SysString_Get(0), "");
}

TEST(SysString, SampleTableNamesTheDialogButtons) {
    ASSERT_EQ(SysString_Load(TALVORIN_SAMPLE_SYSSTRING), 1);
    EXPECT_EQ(SysString_Count(), 223);  // up to the game clear's word, 222
    EXPECT_STREQ(SysString_Get(kSysStrAccept), "Accept");
    EXPECT_STREQ(SysString_Get(kSysStrOk), "OK");
    EXPECT_STREQ(SysString_Get(kSysStrEnTotal), "Total");
    EXPECT_EQ(SysWord_FormatNumber(SysString_Get(kSysStrPlayerNumber), 2), "PLAYER 2");
    EXPECT_EQ(SysWord_FormatNumber(SysString_Get(kSysStrPlayerPause), 1), "PLAYER 1 PAUSE");
}

// A Japanese game reads its own table: every word the English one has, so
// that no button, guide or plate of a Japanese game stands without words.
TEST(SysString, TheJapaneseSampleTableHasEveryWordOfTheEnglishOne) {
    ASSERT_EQ(SysString_Load(TALVORIN_SAMPLE_SYSSTRING), 1);
    // There is one table at a time, so which English words exist is noted before the Japanese load
    // replaces them.
    std::vector<bool> english;
    for (int32_t n = 0; n < SysString_Count(); ++n) english.push_back(*SysString_Get(n) != 0);
    ASSERT_EQ(SysString_Load(TALVORIN_SAMPLE_SYSSTRING_JAPANESE), 1);
    // Must be fatal, as the loop below indexes `english` by the Japanese count.
    ASSERT_EQ(size_t(SysString_Count()), english.size());
    // Compares both ways: a word that only the Japanese table has fails as well.
    for (int32_t n = 0; n < SysString_Count(); ++n) EXPECT_EQ(*SysString_Get(n) != 0, bool(english[size_t(n)])) << n;
    std::string player, pause;
    // The table keeps its words in the Japanese code page, so the UTF-8 literals are converted
    // before they are compared.
    ASSERT_TRUE(CodePage_FromUtf8(CodePage_Japanese, "プレイヤー2", player));
    ASSERT_TRUE(CodePage_FromUtf8(CodePage_Japanese, "プレイヤー1 ポーズ", pause));
    EXPECT_EQ(SysWord_FormatNumber(SysString_Get(kSysStrPlayerNumber), 2), player);
    EXPECT_EQ(SysWord_FormatNumber(SysString_Get(kSysStrPlayerPause), 1), pause);
    SysString_Load("/nonexistent/sysstring.ini");
}

}  // namespace

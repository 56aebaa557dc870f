// Talk script paths by game-mode category, character and numbers, with the
// battle's own table of which categories have talk scripts; and the
// speaker-name table's reading rules.
#include <gtest/gtest.h>

#include <string>

#include "battle/records/mode_info.h"
#include "talk/talk_name_table.h"
#include "talk/talk_script_file.h"

namespace {
// The prefix lookup outlives a single call, so the fixture installs the battle's own
// GameMode_GetTalkPrefix before a test body runs and clears it afterwards. Path tests need TEST_F
// with this fixture, or they would run without that lookup.
class TalkScriptPathTest : public ::testing::Test {
protected:
    void SetUp() override { TalkScript_SetPrefixLookup(GameMode_GetTalkPrefix); }
    void TearDown() override { TalkScript_SetPrefixLookup(nullptr); }
};

TEST_F(TalkScriptPathTest, PathsFollowTheCategoryTheGroupAndTheNumbers) {
    // A group of -1 means no group. In category 0, group 2 appends _02 to the character in both
    // the folder and the file name, while category 6 gives the same path for group 3 as for -1. A
    // null character must give the same path as an empty one.
    const struct {
        int32_t category;
        const char* character;
        int32_t number, sub, group;
        const char* path;
    } cases[] = {
        {0, "abc", 5, -1, -1, "BattleRes/talk/script/abc/talk_abc_05.txt"},
        {6, "abc", 5, -1, -1, "BattleRes/talk/script/98br/abc/br_talk_abc_05.txt"},
        {6, "abc", 5, -1, 3, "BattleRes/talk/script/98br/abc/br_talk_abc_05.txt"},
        {0, "abc", 5, -1, 2, "BattleRes/talk/script/abc_02/talk_abc_02_05.txt"},
        {0, "", 5, -1, -1, "BattleRes/talk/script//talk__05.txt"},
        {0, nullptr, 5, -1, -1, "BattleRes/talk/script//talk__05.txt"},
        {0, "abc", 40, 1, -1, "BattleRes/talk/script/abc/talk_abc_40_01.txt"},
        {6, "abc", 40, 1, -1, "BattleRes/talk/script/98br/abc/br_talk_abc_40_01.txt"},
        {0, "abc", 40, 1, 2, "BattleRes/talk/script/abc_02/talk_abc_02_40_01.txt"},
    };
    for (const auto& c : cases) {
        // The buffer starts as "x" so that a builder which returns true without writing anything
        // fails the comparison.
        char path[kTalkPathCapacity] = "x";
        // Here -1 in sub is the table's own mark for a script without a second number, and it
        // picks the builder that takes none.
        const bool built = c.sub == -1 ? BuildTalkScriptPath(c.category, c.character, c.number, c.group, path,
                                                             sizeof path)
                                       : BuildTalkScriptPathSub(c.category, c.character, c.number, c.sub, c.group,
                                                                path, sizeof path);
        EXPECT_TRUE(built) << c.path;
        EXPECT_STREQ(path, c.path);
    }
    // A category without talk scripts must return false and also empty the buffer, so a caller
    // never sees the old "x" as a path. Both ends of the range are tried with -1 and 8.
    for (const int32_t category : {1, 2, 3, 4, 5, 7, -1, 8}) {
        char path[kTalkPathCapacity] = "x";
        EXPECT_FALSE(BuildTalkScriptPath(category, "abc", 5, -1, path, sizeof path)) << category;
        EXPECT_STREQ(path, "") << category;
        EXPECT_FALSE(BuildTalkScriptPathSub(category, "abc", 5, 1, -1, path, sizeof path)) << category;
    }
    // The whole path would be 49 characters, but 16 bytes hold 15 and the terminator. The result
    // is still true, so success alone doesn't tell a caller that the path is complete.
    char path[16];
    EXPECT_TRUE(BuildTalkScriptPath(0, "abcdefg", 5, -1, path, sizeof path));
    EXPECT_EQ(std::string(path).size(), sizeof path - 1) << "a short buffer gets a cut path";
}

TEST(TalkNameTableTest, RowsAreReadUpToAnEmptyKeyOrALastRowWithoutItsLineEnd) {
    const struct {
        const char* what;
        std::string text;
        bool loaded;
        std::vector<std::string> keys;
    } cases[] = {
        {"rows with their numbers", "key,name,a,b\r\nK1,N1,1,2\r\nK2,N2,,\r\n", true, {"K1", "K2"}},
        {"an empty first header field", ",name\r\nK1,N1,1,2\r\n", false, {}},
        {"no data", "", false, {}},
        {"an empty key ends the rows", "key\r\nK1,N1\r\n,N2\r\nK3,N3\r\n", true, {"K1"}},
        {"a last row without a line end", "key\r\nK1,N1,1,2\r\nK2,N2,3,4", true, {"K1"}},
        {"rows of bare line feeds", "key\nK1,N1\nK2,N2\n", true, {"K1", "K2"}},
    };
    // One table serves all the cases, so each Parse must replace the previous rows. The second
    // case shows it: the load fails and Count must be 0, although the first case left K1 and K2
    // behind.
    TalkNameTable table;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(table.Parse(0, c.text.data(), uint32_t(c.text.size())), c.loaded);
        std::vector<std::string> keys;
        for (int32_t i = 0; i < table.Count(); ++i) keys.emplace_back(table.Entry(i).key);
        EXPECT_EQ(keys, c.keys);
    }
    // K2 has no number fields, so its a must read as 0 and not keep a leftover value. Find matches
    // whole keys: "K" begins both keys and still gives -1.
    const std::string numbers = "key\r\nK1,N1,7,-3\r\nK2,N2\r\n";
    ASSERT_TRUE(table.Parse(0, numbers.data(), uint32_t(numbers.size())));
    EXPECT_EQ(table.Entry(0).a, 7);
    EXPECT_EQ(table.Entry(0).b, -3);
    EXPECT_EQ(table.Entry(1).a, 0);
    EXPECT_EQ(table.Find("K2"), 1);
    EXPECT_EQ(table.Find("K"), -1);
}

TEST(TalkNameTableTest, TheTableHoldsAtMost128RowsAndCutsLongFields) {
    // Too many rows is not an error: Parse returns true and keeps the first kTalkNameEntries. The
    // overlong row comes after 130 others, so it lies past the limit and must not disturb the
    // count.
    std::string text = "key\r\n";
    for (int i = 0; i < 130; ++i) text += "K" + std::to_string(i) + ",N\r\n";
    text += std::string(200, 'k') + "," + std::string(150, '\x82') + "\r\n";
    TalkNameTable table;
    ASSERT_TRUE(table.Parse(0, text.data(), uint32_t(text.size())));
    EXPECT_EQ(table.Count(), kTalkNameEntries);

    // Alone in the table, the long row is stored, which lets the cut be checked. The key shrinks
    // from 200 bytes and the name from 142, each to kTalkNameFieldMax.
    const std::string longRow = "key\r\n" + std::string(200, 'k') + ",\x82\xA0" + std::string(140, 'n') + "\r\n";
    ASSERT_TRUE(table.Parse(0, longRow.data(), uint32_t(longRow.size())));
    ASSERT_EQ(table.Count(), 1);
    EXPECT_EQ(std::string(table.Entry(0).key), std::string(kTalkNameFieldMax, 'k'));
    EXPECT_EQ(std::string(table.Entry(0).shown).size(), kTalkNameFieldMax);
}
}  // namespace

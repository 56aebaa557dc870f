// The character table: entries and their defaults, entries that stay not
// live, the select grid, the order list, the names file, the unlock gates
// and accessors over any index.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/records/chara_table.h"
#include "battle/records/progress_records.h"
#include "script/script_test_support.h"
#include "script/squirrel_host.h"

namespace {

// Entry 1 lacks its display name; entry 2 is secret, entry 3 hidden; the
// short name of entry 4 is in capitals with a two-byte character whose
// second byte is a capital letter's code.
constexpr const char* kTable = R"(
Chara_Table <- {
    Status = [
        { name_short = "alpha", name_long = "Alpha", name_str = "A", order = 5, stage = 3 },
        { name_short = "beta", name_long = "Beta" },
        { name_short = "gamma", name_long = "Gamma", name_str = "G", SecretFlag = 4, norandom = 1 },
        { name_short = "delta", name_long = "Delta", name_str = "D", hide = 3, order = 5 },
        { name_short = "EPS\x83Z", name_long = "Eps", name_str = "E", tag = 1, tag_chara_no0 = 2, tag_chara_no1 = 3 },
        "not a table",
    ],
    SelectTable = [ [0, 2, 3, 4, 4], [1, 2, 3, 4], [4, 3, 2, 1, 0, 9] ],
    SelectDefault = [ 3, "x", 4 ],
    _FileType = 2,
    AcVsMes1 = "Round",
};
)";

class CharaTableTest : public ScriptHostTest {
protected:
    void SetUp() override {
        ScriptHostTest::SetUp();
        g_SaveDataUnlocks = SaveDataUnlocks{};
    }
    void TearDown() override {
        BtlCharaTbl_Reset();
        g_SaveDataUnlocks = SaveDataUnlocks{};
        ScriptHostTest::TearDown();
    }
    bool Load(const std::string& script) {
        WriteGameFile("System/BtlCharaTbl.txt", script);
        CSquirrel vm;
        return BtlCharaTbl_Load(vm);
    }
};

TEST_F(CharaTableTest, EntriesGridAndOrder) {
    ASSERT_TRUE(Load(kTable));
    const BtlCharaTable& t = g_BtlCharaTable;
    ASSERT_EQ(t.entries.size(), 6u);
    EXPECT_EQ((std::vector<int32_t>{t.entries[0].live, t.entries[1].live, t.entries[2].live, t.entries[4].live,
                                    t.entries[5].live}),
              (std::vector<int32_t>{1, 0, 1, 1, 0}));
    EXPECT_EQ(t.entries[2].index, 2);
    EXPECT_EQ((std::vector<int32_t>{t.entries[0].stage, t.entries[0].hide, t.entries[0].alive, t.entries[0].order,
                                    t.entries[2].order}),
              (std::vector<int32_t>{3, -1, 1, 5, 9999}));
    EXPECT_EQ(t.liveCount, 4);
    // Rows of 5, 4 and 6 cells: three rows of four.
    EXPECT_EQ(t.selectColumns, 4);
    EXPECT_EQ(t.selectGrid, (std::vector<std::vector<int32_t>>{{0, 2, 3, 4}, {1, 2, 3, 4}, {4, 3, 2, 1}}));
    EXPECT_EQ(t.selectDefaults, (std::vector<int32_t>{3, 0, 4}));
    EXPECT_EQ(t.fileType, 2);
    EXPECT_EQ(t.versusMessages[1], "Round");
    EXPECT_EQ(t.versusMessages[2], "");
    // Orders 5 and 5 come before the two without an order.
    ASSERT_EQ(t.order.size(), 4u);
    EXPECT_LT(BtlCharaTbl_OrderPosition(0), 2);
    EXPECT_LT(BtlCharaTbl_OrderPosition(3), 2);
    EXPECT_EQ(BtlCharaTbl_OrderPosition(1), -1);
}

TEST_F(CharaTableTest, ShortNamesAreLowerCaseButTwoByteCharactersStayWhole) {
    ASSERT_TRUE(Load(kTable));
    EXPECT_EQ(g_BtlCharaTable.entries[4].nameShort, "eps\x83Z");
    EXPECT_EQ(BtlCharaTbl_FindByName("eps\x83Z"), 4);
    EXPECT_EQ(BtlCharaTbl_FindByName("EPS\x83Z"), -1);
    EXPECT_EQ(BtlCharaTbl_FindByName(""), -1);
    EXPECT_EQ(BtlCharaTbl_GetNameShortText(1), "[CharaNo.1]");
    EXPECT_EQ(BtlCharaTbl_GetNameShortText(-1), "[CharaNo.4294967295]");
    EXPECT_EQ(BtlCharaTbl_GetNameShort(99), nullptr);
    EXPECT_EQ((std::vector<int32_t>{BtlCharaTbl_GetTagCharaNo(4, 0), BtlCharaTbl_GetTagCharaNo(4, 1),
                                    BtlCharaTbl_GetTagCharaNo(0, 0), BtlCharaTbl_GetTagCharaNo(4, 2)}),
              (std::vector<int32_t>{2, 3, -1, -1}));
}

TEST_F(CharaTableTest, UnlocksGateSecretAndHiddenEntries) {
    ASSERT_TRUE(Load(kTable));
    EXPECT_FALSE(BtlCharaTbl_IsSelectable(2));
    g_SaveDataUnlocks.unlockMask = 4;
    EXPECT_TRUE(BtlCharaTbl_IsSelectable(2));
    EXPECT_FALSE(BtlCharaTbl_IsRandomSelectable(2));

    // Hidden: listable, shown once its unlock byte is set.
    EXPECT_TRUE(BtlCharaTbl_IsListable(3));
    EXPECT_FALSE(BtlCharaTbl_IsShown(3));
    g_SaveDataUnlocks.unlockBytes[3] = 1;
    EXPECT_TRUE(BtlCharaTbl_IsShown(3));
    // Hidden and unselectable: neither listed nor shown.
    g_BtlCharaTable.entries[3].unselectable = 1;
    EXPECT_FALSE(BtlCharaTbl_IsListable(3));
    EXPECT_FALSE(BtlCharaTbl_IsShown(3));
    // A hide index beyond the unlock bytes counts as locked.
    g_BtlCharaTable.entries[3].unselectable = 0;
    g_BtlCharaTable.entries[3].hide = 100000;
    EXPECT_FALSE(BtlCharaTbl_IsShown(3));
    for (int32_t n : {-5, 1, 6, 1000}) EXPECT_FALSE(BtlCharaTbl_IsPlayable(n)) << n;
}

TEST_F(CharaTableTest, MissingFileTableOrNamesLeaveWhatTheyMust) {
    EXPECT_FALSE(Load("Chara_Table <- {"));
    EXPECT_EQ(g_BtlCharaTable.loaded, 0);
    EXPECT_TRUE(g_BtlCharaTable.entries.empty());
    EXPECT_TRUE(Load("Other <- {};"));
    EXPECT_EQ(g_BtlCharaTable.loaded, 1);
    EXPECT_TRUE(g_BtlCharaTable.entries.empty());

    ASSERT_TRUE(Load(kTable));
    WriteGameFile("System/BtlCharaTbl_str.ini", "[data]\r\n000=First\r\n002=Third\r\n");
    BtlCharaTbl_LoadNames();
    EXPECT_STREQ(BtlCharaTbl_GetDisplayName(0), "First");
    EXPECT_STREQ(BtlCharaTbl_GetDisplayName(2), "Third");
    EXPECT_STREQ(BtlCharaTbl_GetDisplayName(3), "");  // beyond the last line
    EXPECT_EQ(BtlCharaTbl_GetDisplayName(1), nullptr);
}

}  // namespace

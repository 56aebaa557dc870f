// The colour-bar table: entries from a character's file, the names that do
// not fit, swatches beyond three, missing and broken files, and the limits on
// character numbers and slots.
#include "battle/hud/color_bar.h"

#include <gtest/gtest.h>

#include <memory>

#include "battle/records/chara_table.h"
#include "script/script_test_support.h"
#include "script/squirrel_host.h"

namespace {

constexpr const char* kColourCharaTable = R"(
Chara_Table <- {
    Status = [
        { name_short = "alpha", name_long = "Alpha", name_str = "A" },
        { name_short = "beta", name_long = "Beta", name_str = "B" },
        { name_short = "gamma", name_long = "Gamma", name_str = "G" },
    ],
    SelectTable = [ [0, 1, 2] ],
};
)";

// Each test gets a new bar table, while the character table is global and is loaded and reset
// around it.
class ColorBarTest : public ScriptHostTest {
protected:
    void SetUp() override {
        ScriptHostTest::SetUp();
        // The script has to be on disk before the load below reads it.
        WriteGameFile("System/BtlCharaTbl.txt", kColourCharaTable);
        CSquirrel vm;
        ASSERT_TRUE(BtlCharaTbl_Load(vm));
        table = std::make_unique<BtlColorBarTable>();
    }
    void TearDown() override {
        BtlCharaTbl_Reset();
        ScriptHostTest::TearDown();
    }
    // A new VM for each load keeps a Color table left by one file from being taken for the next
    // file's.
    bool Load(int32_t chara) {
        CSquirrel vm(1024);
        return BtlColorBar_LoadChara(*table, chara, vm);
    }
    std::unique_ptr<BtlColorBarTable> table;
};

TEST_F(ColorBarTest, EntriesTakeNamesThatFitAndThreeSwatches) {
    WriteGameFile("grpdat/CharaColorBar/cb_alpha.txt", R"(
Color <- [
    { name = "Ember", rgb = [[200, 42, 38], [240, 190, 50], [62, 56, 72], [1, 2, 3]] },
    { name = "A name of exactly thirty-two ch.", rgb = [[300, -1, 7]] },
    "not a table",
];
)");
    ASSERT_TRUE(Load(0));
    const BtlColorBarEntry* ember = BtlColorBar_Get(*table, 0, 0);
    ASSERT_NE(ember, nullptr);
    EXPECT_STREQ(ember->name, "Ember");
    // The swatch 200, 42, 38 is C8, 2A, 26 in hex, packed as red, green, blue below a full FF
    // alpha byte.
    EXPECT_EQ(BtlColorBar_Colour(*ember, 0), 0xFFC82A26u);
    EXPECT_EQ(BtlColorBar_Colour(*ember, 2), 0xFF3E3848u);
    const BtlColorBarEntry* long_name = BtlColorBar_Get(*table, 0, 1);
    ASSERT_NE(long_name, nullptr);
    // The name is 32 characters long and comes out empty rather than cut short, but its entry
    // stays and keeps its colour. There 300 wraps to 2C and -1 to FF.
    EXPECT_STREQ(long_name->name, "");
    // Each value is kept as a byte.
    EXPECT_EQ(BtlColorBar_Colour(*long_name, 0), 0xFF2CFF07u);
    // The string in the list yields no entry, and index 3 is past the end of the list.
    EXPECT_EQ(BtlColorBar_Get(*table, 0, 2), nullptr);
    EXPECT_EQ(BtlColorBar_Get(*table, 0, 3), nullptr);
}

TEST_F(ColorBarTest, MissingOrBrokenFilesLeaveTheSlotCleared) {
    WriteGameFile("grpdat/CharaColorBar/cb_alpha.txt", R"(Color <- [ { name = "Ember", rgb = [] } ];)");
    // An empty rgb list still makes an entry, so the load succeeds.
    ASSERT_TRUE(Load(0));
    ASSERT_NE(BtlColorBar_Get(*table, 0, 0), nullptr);
    // The same character again, now without a file: its old entries go.
    WriteGameFile("grpdat/CharaColorBar/cb_alpha.txt", "Color <- [ { name = ");
    // The script breaks off in mid-table and fails to compile, yet the entries of the earlier load
    // must not survive.
    EXPECT_FALSE(Load(0));
    EXPECT_EQ(BtlColorBar_Get(*table, 0, 0), nullptr);
    EXPECT_FALSE(Load(1));
    EXPECT_EQ(BtlColorBar_Get(*table, 1, 0), nullptr);
    // Both loads of character 0 share one slot, and character 1 takes the second even though it
    // has no file.
    EXPECT_EQ(table->count, 2);
}

TEST_F(ColorBarTest, CharactersPastTheLimitsGetNoBar) {
    WriteGameFile("grpdat/CharaColorBar/cb_gamma.txt", R"(Color <- [ { name = "G" } ];)");
    EXPECT_FALSE(Load(100));
    EXPECT_FALSE(Load(-1));
    // Marking every slot as used makes the load fail for a character whose file is good and who
    // holds no slot yet.
    table->count = kColorBarSlots;
    EXPECT_FALSE(Load(2));
    EXPECT_EQ(BtlColorBar_Get(*table, 2, 0), nullptr);
    // After the reset the same load succeeds, which shows that the full table alone was the cause.
    BtlColorBar_Reset(*table);
    EXPECT_TRUE(Load(2));
    EXPECT_NE(BtlColorBar_Get(*table, 2, 0), nullptr);
}

}  // namespace

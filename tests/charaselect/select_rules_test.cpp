// The colour-clash rule, the side colour operations and the defaults, and
// the random picks of characters and stages, over a small character table.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "battle/chara_table.h"
#include "charaselect/colour_rules.h"
#include "charaselect/random_picks.h"
#include "charaselect/select_records.h"
#include "charaselect/select_services.h"
#include "script/script_test_support.h"

namespace {

// 0 and 1 share one fighter's data; 2 cannot be chosen; 3 is a plain
// second fighter. The grid holds an empty cell, the random cell and an
// unknown number.
constexpr const char* kTable = R"(
Chara_Table <- {
    Status = [
        { name_short = "ash", name_long = "Ash", name_str = "Ash" },
        { name_short = "ash", name_long = "Ash Shadow", name_str = "Shadow", norandom = 1 },
        { name_short = "birch", name_long = "Birch", name_str = "Birch", unselect = 1 },
        { name_short = "cedar", name_long = "Cedar", name_str = "Cedar" },
    ],
    SelectTable = [ [0, -1, 2, 99], [3, 1, 40, 3] ],
    SelectDefault = [3, 0],
};
)";

class SelectRulesTest : public ScriptHostTest {
protected:
    void SetUp() override {
        ScriptHostTest::SetUp();
        WriteGameFile("System/BtlCharaTbl.txt", kTable);
        CSquirrel vm;
        ASSERT_TRUE(BtlCharaTbl_Load(vm));
        CharaSel_ResetRecords();
        CharaSel_ResetColourCounts();
        CharaSel_SetServices({});
    }
    void TearDown() override {
        BtlCharaTbl_Reset();
        CharaSel_ResetColourCounts();
        CharaSel_SetServices({});
        ScriptHostTest::TearDown();
    }
};

TEST_F(SelectRulesTest, AClashingColourMovesToTheNextFreeOneOfTheSameFighter) {
    CharaSel_SetColourCount(3, 3);
    struct Case {
        std::vector<CharaSelChoice> taken;
        int32_t chara, colour, expected;
        const char* why;
    };
    const Case cases[] = {
        {{}, 0, 4, 4, "nothing taken"},
        {{{3, 1}}, 0, 1, 1, "another fighter's equal colour"},
        {{{0, 1}}, 0, 1, 2, "the same character"},
        {{{1, 1}}, 0, 1, 2, "another entry of the same fighter"},
        {{{0, 1}, {0, 2}}, 0, 1, 3, "past every taken colour"},
        {{{3, 2}}, 3, 2, 0, "round past the character's last colour"},
        {{{3, 0}, {3, 1}, {3, 2}}, 3, 1, 1, "every colour taken keeps the one asked"},
        {{{0, 44}}, 0, 44, 0, "a custom colour moves to the first preset"},
        {{{-1, 0}}, 0, 0, 0, "an empty side takes nothing"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CharaSel_ResolveColorClash(c.taken, c.chara, c.colour), c.expected) << c.why;
}

TEST_F(SelectRulesTest, SideColoursAreResolvedAgainstTheOtherSide) {
    CharaSel_ApplyColor(0, 0, 5);
    CharaSel_ApplyColor(1, 1, 5);
    EXPECT_EQ(g_BtlSelectSlots[1].chara, 1);
    EXPECT_EQ(g_BtlSelectSlots[1].color, 6);
    EXPECT_EQ(CharaSel_GetSideColor(1), 6);
    EXPECT_EQ(CharaSel_SetSideColor(0, 6), 7) << "side 0 now meets side 1's colour";
    EXPECT_EQ(CharaSel_SetSideColor(0, -1), 7) << "a negative colour keeps the side's own";
    EXPECT_EQ(CharaSel_SetSideColor(2, 0), -1);

    CharaSel_ResetSide(1);
    EXPECT_EQ(g_BtlSelectSlots[1].chara, kCharaNone);
    EXPECT_EQ(g_CharaSelSides[1].chara, kCharaNone);
    EXPECT_EQ(CharaSel_SetSideColor(0, 5), 5) << "nobody left to clash with";
}

TEST_F(SelectRulesTest, DefaultsFillOnlySidesWithoutACharacter) {
    CharaSel_SetDefaultCharas();
    EXPECT_EQ(g_BtlSelectSlots[0].chara, 3);
    EXPECT_EQ(g_BtlSelectSlots[1].chara, 0);

    CharaSel_ResetRecords();
    CharaSel_ApplyColor(1, 3, 0);
    CharaSel_SetDefaultCharas();
    EXPECT_EQ(g_BtlSelectSlots[0].chara, 3);
    EXPECT_EQ(g_BtlSelectSlots[0].color, 1) << "the default meets side 1's fighter in colour 0";
    EXPECT_EQ(g_BtlSelectSlots[1].color, 0);
}

// Draws many picks; every one must be a candidate and every candidate must
// come up.
std::set<int32_t> Picks(int32_t excluded) {
    std::set<int32_t> seen;
    for (int i = 0; i < 200; ++i) seen.insert(CharaSel_ListRandomCandidates(excluded));
    return seen;
}

TEST_F(SelectRulesTest, RandomPicksSkipEmptyRandomUnknownAndUnselectableCellsAndTheExcludedOne) {
    CharaSel_SeedRandom(7);
    EXPECT_EQ(Picks(-1), (std::set<int32_t>{0, 1, 3}));
    EXPECT_EQ(Picks(3), (std::set<int32_t>{0, 1}));

    CharaSel_SeedRandom(7);
    std::vector<int32_t> first, second;
    for (int i = 0; i < 20; ++i) first.push_back(CharaSel_ListRandomCandidates(-1));
    CharaSel_SeedRandom(7);
    for (int i = 0; i < 20; ++i) second.push_back(CharaSel_ListRandomCandidates(-1));
    EXPECT_EQ(first, second) << "the screen's generator repeats from its seed";

    WriteGameFile("System/BtlCharaTbl.txt",
                  R"(Chara_Table <- { Status = [ { name_short = "x", name_long = "X", name_str = "X" } ],
                                      SelectTable = [ [0, 99, -1] ] };)");
    CSquirrel vm;
    ASSERT_TRUE(BtlCharaTbl_Load(vm));
    EXPECT_EQ(CharaSel_ListRandomCandidates(0), 0) << "none qualifies";
}

TEST_F(SelectRulesTest, StagePicksComeFromTheStagesThatExist) {
    CharaSel_SeedRandom(3);
    StageList_BuildForMode(0);
    EXPECT_EQ(g_CharaSelPickedStage, 1) << "no stage table";

    CharaSelServices services;
    services.stageExists = [](int32_t stage) { return stage == 4 || stage == 99; };
    CharaSel_SetServices(services);
    std::set<int32_t> seen;
    for (int i = 0; i < 100; ++i) {
        StageList_BuildForMode(i % 5);
        seen.insert(g_CharaSelPickedStage);
    }
    EXPECT_EQ(seen, (std::set<int32_t>{4, 99}));
}

}  // namespace

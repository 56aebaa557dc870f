/*
 * Feeds short Squirrel texts to the status loader and compares the record it fills. The loader
 * runs the text in the given VM, reads the global Battle_Status into a new record, then takes the
 * table and its script record out of the VM again, so one VM serves several loads in a row. Three
 * sources of values have to be kept apart: the reset values left when the script does not run, the
 * defaults for keys a table lacks, and the values the script gives. StartPosition, for example, is
 * 0 in the first case and 320 in the second.
 */
#include <gtest/gtest.h>

#include <vector>

#include "script/chara_status_data.h"
#include "script_test_support.h"

namespace {

using Pairs = std::vector<CharaStatusPair>;

// GoogleTest builds a new fixture object for each test, so host starts without globals from
// another test; loads within one test share it.
class StatusDataTest : public ScriptHostTest {
protected:
    // A result of 1 does not mean that the script ran: a broken text also yields 1 and a record,
    // which then holds the reset values. The checks are EXPECT because ASSERT macros do not
    // compile in a function that returns a value.
    std::unique_ptr<CharaStatusData> Load(const std::string& text) {
        std::unique_ptr<CharaStatusData> record;
        EXPECT_EQ(CharaStatusData_LoadFromBuffer_Sq(&host, text.c_str(), int32_t(text.size()), &record, "test"), 1);
        EXPECT_NE(record, nullptr);
        return record;
    }

    CSquirrel host;
};

TEST_F(StatusDataTest, ATableWithOnlyAStartPositionTakesEveryOtherDefault) {
    const auto r = Load("Battle_Status <- { StartPosition = 400 };");
    EXPECT_EQ(r->StartPosition, 400);
    EXPECT_EQ(r->StartPosition_Partner, 240);
    EXPECT_EQ(r->ComboRate, 96);
    EXPECT_EQ(r->GuardRange, 65536);
    EXPECT_EQ(r->reserved20000, 20000);
    for (const CharaStatusMvAction& action : r->MvActionParam) {
        EXPECT_EQ(std::vector<int32_t>(action.gaugePlusVal, action.gaugePlusVal + 4),
                  (std::vector<int32_t>{100, 100, 100, 100}));
        // 0 marks an entry that no list element touched; an element without finishtype sets 1
        // instead.
        EXPECT_EQ(action.finishType, 0);
    }
    EXPECT_EQ(std::vector<int32_t>(r->HpDivRatio, r->HpDivRatio + 4), (std::vector<int32_t>{100, 0, 0, 0}));
    EXPECT_EQ(r->VS_AtkVal_HP[3], 15);
    EXPECT_EQ(r->VS_HealVal[1], 2);
    // Without "TUG" the block keeps the values of a script that has none.
    EXPECT_EQ(r->TUG.MaxKeepTime, 300);
    EXPECT_EQ(r->TUG.AutoFramePlus[0], 0);
    EXPECT_EQ(r->TUG.ShieldFramePlus, 0);
    EXPECT_EQ(r->TUG.PressureVal_Min, 100);
    // Pair lists that were not given hold one empty pair.
    EXPECT_EQ(r->CP_Time_Val, (Pairs{{0, 0}}));
    EXPECT_EQ(r->CP_VecMinus_Air, (Pairs{{0, 0}}));
    EXPECT_EQ(r->GuardEffName, "");
    // The table and its script record are gone from the VM again.
    EXPECT_FALSE(HasRootSlot(host, kStatusTableName));
    EXPECT_EQ(host.FindScript(kStatusTableName), -1);
}

TEST_F(StatusDataTest, LifeBarWeightsAreMadeToSumToAHundred) {
    struct Case {
        std::vector<int32_t> given;
        std::vector<int32_t> expected;
    };
    // Each weight becomes weight * 100 / sum, truncated, and the last non-zero one takes what is
    // left. For 30, 30, 30 the sum is 90, so 3000 / 90 gives 33 twice and the third gets 100 - 66
    // = 34. A non-zero weight does not drop to 0: 1 * 100 / 501 truncates to 0 but is raised to 1,
    // leaving 99. If the sum is 0, the first part gets the full 100.
    const Case cases[] = {
        {{30, 30, 30, 0}, {33, 33, 34, 0}},
        {{0, 0, 0, 0}, {100, 0, 0, 0}},
        {{1, 0, 0, 500}, {1, 0, 0, 99}},
        {{25, 25, 25, 25}, {25, 25, 25, 25}},
        {{50, 0, 50, 50}, {33, 0, 33, 34}},
    };
    for (const Case& c : cases) {
        int32_t ratio[kStatusHpParts];
        std::copy(c.given.begin(), c.given.end(), ratio);
        CharaStatusData_NormaliseHpDivRatio(ratio);
        EXPECT_EQ(std::vector<int32_t>(ratio, ratio + 4), c.expected) << c.given[0] << "," << c.given[3];
    }
    // A script's weights go through the same rule; only four are taken.
    const auto r = Load("Battle_Status <- { HpDivRatio = [30, 30, 30], HpDivValue = [1, 2, 3, 4, 5] };");
    // The fourth weight was not given; it counts as 0 and takes no share of the remainder.
    EXPECT_EQ(std::vector<int32_t>(r->HpDivRatio, r->HpDivRatio + 4), (std::vector<int32_t>{33, 33, 34, 0}));
    EXPECT_EQ(std::vector<int32_t>(r->HpDivValue, r->HpDivValue + 4), (std::vector<int32_t>{1, 2, 3, 4}));
}

TEST_F(StatusDataTest, MoveActionEntriesAreChosenByPosAndFilledFromTheirGaugeList) {
    const auto r = Load(R"(Battle_Status <- { MvActionParam = [
        { pos = 3, gaugeplusval = [50] },
        { pos = 5, finishtype = 4 },
        { pos = 32, gaugeplusval = [1, 1, 1, 1] },
        { pos = -1, finishtype = 9 },
        7,
        { pos = 6, gaugeplusval = [1, 2, 3, 4, 5], finishtype = 0 },
    ] };)");
    // A given gauge list replaces the four default 100s as a whole, so [50] leaves 0 in the other
    // three. Entry 5 has no list and keeps its 100s.
    const std::vector<int32_t> fifty = {50, 0, 0, 0};
    EXPECT_EQ(std::vector<int32_t>(r->MvActionParam[3].gaugePlusVal, r->MvActionParam[3].gaugePlusVal + 4), fifty);
    EXPECT_EQ(r->MvActionParam[3].finishType, 1);
    EXPECT_EQ(r->MvActionParam[5].gaugePlusVal[2], 100);
    EXPECT_EQ(r->MvActionParam[5].finishType, 4);
    // Only four gauge values fit; the fifth in the script is dropped.
    EXPECT_EQ(r->MvActionParam[6].gaugePlusVal[3], 4);
    // The element that is no table reads as an empty one: entry 0, type 1.
    EXPECT_EQ(r->MvActionParam[0].finishType, 1);
    EXPECT_EQ(r->MvActionParam[0].gaugePlusVal[0], 100);
    // pos = 32 is past this last entry and is ignored. Had it been clamped to 31, the type here
    // would be 1.
    EXPECT_EQ(r->MvActionParam[31].finishType, 0);
}

TEST_F(StatusDataTest, PairListsTakeEveryElementAndReadOthersAsEmptyPairs) {
    const auto r = Load(R"(Battle_Status <- {
        CP_VecMinus_Ground = [ { num = 3, minus = 10 }, 5, { minus = 7 } ],
        CP_VecMinus_Air = 12,
        CP_Time_Val = [ { num = 4, val = 90 } ],
        CP_VecMinus_AirBound = [],
    };)");
    // An unusable element keeps its place as {0, 0}, so the pairs after it do not move up. A
    // missing key reads as 0, which makes { minus = 7 } into {0, 7}.
    EXPECT_EQ(r->CP_VecMinus_Ground, (Pairs{{3, 10}, {0, 0}, {0, 7}}));
    EXPECT_EQ(r->CP_VecMinus_Air, (Pairs{{0, 0}}));
    EXPECT_EQ(r->CP_Time_Val, (Pairs{{4, 90}}));
    // An array given as empty stays empty, unlike a missing or non-array value, which yields one
    // {0, 0}. Code that reads a pair list must not count on a first element.
    EXPECT_TRUE(r->CP_VecMinus_AirBound.empty());
}

TEST_F(StatusDataTest, AnEmptyTugTableTakesItsOwnDefaultsAndArraysFillEntryByEntry) {
    const auto empty = Load("Battle_Status <- { TUG = {} };");
    // An empty TUG table is not the same as none: MaxKeepTime is 600 here but 300 when the key is
    // absent.
    EXPECT_EQ(empty->TUG.MaxKeepTime, 600);
    EXPECT_EQ(empty->TUG.ShieldFramePlus, 1);
    EXPECT_EQ(empty->TUG.EnemyTUGBreak_AttackPlusVal, 100);
    for (int32_t value : empty->TUG.AutoFramePlus) EXPECT_EQ(value, 100);

    const auto filled = Load(R"(Battle_Status <- { TUG = {
        AutoFramePlus = [7, 8],
        BoundTimePlus = { time = 3, val = 4 },
        FaildGuardMinus = 5,
    } };)");
    EXPECT_EQ(filled->TUG.AutoFramePlus[0], 7);
    EXPECT_EQ(filled->TUG.AutoFramePlus[1], 8);
    // Entries past the end of a given array become 0, not the 100 used when the key is missing.
    EXPECT_EQ(filled->TUG.AutoFramePlus[2], 0);
    // A single table in place of an array is copied along the array, as the single number 40 is
    // below.
    EXPECT_EQ(filled->TUG.BoundTimePlus[11].time, 3);
    EXPECT_EQ(filled->TUG.BoundTimePlus[11].val, 4);
    EXPECT_EQ(filled->TUG.FaildGuardMinus, 5);

    const auto single = Load("Battle_Status <- { TUG = { AutoFramePlus = 40, BoundTimePlus = [ { time = 9 } ] } };");
    for (int32_t value : single->TUG.AutoFramePlus) EXPECT_EQ(value, 40);
    EXPECT_EQ(single->TUG.BoundTimePlus[0].time, 9);
    EXPECT_EQ(single->TUG.BoundTimePlus[1].time, 0);
}

TEST_F(StatusDataTest, BlastListTakesTenEntriesAndArraysOverwriteTheirDefaultsInOrder) {
    std::string blast = "Battle_Status <- { VS_HealVal = [7], VS_DefVal_HP = [9, 9], Blast_DamagePlus = [";
    // Element i carries val = i + 1, except the third, which is a bare number and reads as 0 while
    // still taking up a place. Fifteen elements are written so that the limit of ten is passed,
    // and index 9 holds 10.
    for (int32_t i = 0; i < 15; ++i) blast += i == 2 ? "3, " : "{ val = " + std::to_string(i + 1) + " }, ";
    blast += "], GuardEffName = \"spark\" };";
    const auto r = Load(blast);
    EXPECT_EQ(r->blastDamagePlusCount, 10);
    EXPECT_EQ(r->Blast_DamagePlus[0], 1);
    EXPECT_EQ(r->Blast_DamagePlus[2], 0);
    EXPECT_EQ(r->Blast_DamagePlus[9], 10);
    EXPECT_EQ(r->VS_HealVal[0], 7);
    EXPECT_EQ(r->VS_HealVal[1], 2);
    // Unlike the TUG arrays, a short list here overwrites only the front: 9, 9 replace the first
    // two values and the defaults 10 and 15 remain.
    EXPECT_EQ(std::vector<int32_t>(r->VS_DefVal_HP, r->VS_DefVal_HP + 4), (std::vector<int32_t>{9, 9, 10, 15}));
    EXPECT_EQ(r->GuardEffName, "spark");
}

TEST_F(StatusDataTest, ABrokenScriptKeepsTheResetValuesAndSaysSoWhileANonTableGivesTheDefaults) {
    // Capturing has to begin before the load, since the message is written while the script is
    // being run.
    testing::internal::CaptureStderr();
    const auto broken = Load("Battle_Status <- { StartPosition = ");
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(broken->StartPosition, 0);
    EXPECT_EQ(broken->ComboRate, 96);
    EXPECT_EQ(broken->reserved100, 100);
    EXPECT_EQ(broken->TUG.MaxKeepTime, 300);
    EXPECT_TRUE(broken->CP_Time_Val.empty());
    EXPECT_NE(log.find("status script test did not run"), std::string::npos) << log;
    EXPECT_EQ(host.FindScript(kStatusTableName), -1);

    const auto notATable = Load("Battle_Status <- 5;");
    // This script runs, so its keys count as missing and take their defaults: 320 and one empty
    // pair, where the broken script left 0 and an empty list.
    EXPECT_EQ(notATable->StartPosition, 320);
    EXPECT_EQ(notATable->CP_Time_Val, (Pairs{{0, 0}}));
    EXPECT_FALSE(HasRootSlot(host, kStatusTableName));
}

TEST_F(StatusDataTest, AFileIsReadThroughTheFileLayerAndAMissingOneGivesNoRecord) {
    WriteGameFile("data/x/x_sc_0.txt", "Battle_Status <- { StartPosition = 123 };");
    std::unique_ptr<CharaStatusData> record;
    EXPECT_EQ(CharaStatusData_LoadFromFile_Sq(&host, "./data/x/x_sc_0.txt", &record), 1);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->StartPosition, 123);

    std::unique_ptr<CharaStatusData> none;
    // A missing file returns 0 and leaves the pointer null, whereas a script that fails to run
    // still delivers a record.
    EXPECT_EQ(CharaStatusData_LoadFromFile_Sq(&host, "./data/x/missing.txt", &none), 0);
    EXPECT_EQ(none, nullptr);
}

}  // namespace

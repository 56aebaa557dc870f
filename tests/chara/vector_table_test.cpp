// The hit-reaction vector table: reading "data/VectorTable.txt" (vectors,
// sets and steps with their defaults, hit-stop levels, hit marks), its
// look-ups, and a failed load keeping the table in use.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "chara/motion/vector_table.h"
#include "script/script_test_support.h"

namespace {

// Each test writes a script into the test's own game folder, loads it with BtlVector_LoadTable
// into the one table in use, and then asks that table by set and step number. A step leads to its
// vector through vector_num, so the expected vectors can be traced from kTableScript. The table is
// global and outlives a failed load, which is why the fixture frees it after each test. The last
// test reads the sample game's table instead of a written one.
constexpr const char* kTablePath = "data/VectorTable.txt";

// Vectors with gaps, a repeated and a negative index and a short row; sets
// with flags by name and by key, a dropped number, a repeated number and
// the absent-value marker for a step's recovery time.
constexpr const char* kTableScript = R"(
VectorList <- {
    Tbl = [
        [0, 10, 20, 1, 2],
        [5, -768, -2560, 48, 128],
        [-3, 1, 1, 1, 1],
        [2, 7, 7],
        [0, 11, 21, 3, 4],
    ],
    SetTbl = [
        { number = 2, name = "Launch", ukemitime = 20, prio_vector = 150, hitflag_set = 3, Finalize_Guard = 5,
          tbl = [
            { vector_num = 5, hit_pattern = 12, flags = ["down", "boundwall", "nonsense"], flag_nextnodown = true },
            { ukemitime = 0, hit_pattern = "Hit_Down", guard_pattern = 9 },
            { ukemitime = 5656565, vector_num = 40 },
            "not a step",
          ] },
        { number = -1, name = "Dropped" },
        { number = 7, name = "First" },
        { number = 7, name = "Second", prio_vector = 150 },
        { name = "NoNumber" },
    ],
};
HitStopList <- {
    None = { value = 0 },
    Heavy = { value = 12, countervalue = 16, name = "Strong" },
    EX = [ { value = 30, name = "AnUnusuallyLongHitStopLevelNameForTheList" }, { value = 40 } ],
};
HitMarkList <- {
    List = [ { name = "Punch", word = "Eff_Punch", limit = 3, wordex = "Eff_PunchSmall" }, null, { word = "Eff_Kick" } ],
    Guard = { word = "Eff_Guard" },
    GuardEx = { word = "Eff_GuardEx" },
    CounterHit = { word = "Eff_Counter" },
};
)";

class VectorTableTest : public ScriptHostTest {
protected:
    // The global table must not reach the next test: the look-up test expects
    // BtlVectorTable_GetStep(2, 0) to be null before its first load.
    void TearDown() override {
        BtlVector_FreeTable();
        ScriptHostTest::TearDown();
    }

    // A second call in the same test overwrites the script and replaces the table. ASSERT_TRUE
    // needs a void function, and a failure leaves only this helper.
    void LoadTable(const std::string& script) {
        WriteGameFile(kTablePath, script);
        ASSERT_TRUE(BtlVector_LoadTable());
    }
};

TEST_F(VectorTableTest, VectorsAreStoredAtTheirIndexSkippingRowsThatCannotBe) {
    LoadTable(kTableScript);
    const BTLVECTORSET& set = BtlVectorTable_Current()->set;
    // The highest index sets the size, not the number of rows: index 5 gives 6 places, and the row
    // at -3 adds none.
    ASSERT_EQ(set.vectors.size(), 6u);
    // The later row of index 0 wins; the table swaps y speed and x addition
    // into the object's vector layout.
    EXPECT_EQ(set.vectors[0].x, 11);
    EXPECT_EQ(set.vectors[0].xAdd, 3);
    EXPECT_EQ(set.vectors[0].y, 21);
    EXPECT_EQ(set.vectors[0].yAdd, 4);
    // The OR is 0 only if all three values are 0. Places 1, 3 and 4 have no row; place 2 has a
    // short one, which is dropped whole instead of leaving 7 in x and y.
    for (size_t i = 1; i <= 4; ++i) EXPECT_EQ(set.vectors[i].x | set.vectors[i].y | set.vectors[i].xAdd, 0) << i;
    // Step 0 of set 2 names vector 5, so this reads the row [5, -768, -2560, 48, 128].
    const BtlVectorValue launch = BtlVectorTable_GetVector(2, 0);
    EXPECT_EQ(launch.x, -768);
    EXPECT_EQ(launch.y, -2560);
    EXPECT_EQ(launch.xAdd, 48);
    EXPECT_EQ(launch.yAdd, 128);
    EXPECT_EQ(launch.lastX | launch.lastY, 0);
    // A step whose vector is past the list moves nothing.
    EXPECT_EQ(BtlVectorTable_GetVector(2, 2).x, 0);
}

TEST_F(VectorTableTest, SetsAndStepsTakeTheirValuesOrDefaults) {
    LoadTable(kTableScript);
    const std::vector<BTLVECTORSTATUS>& sets = BtlVectorTable_Current()->set.sets;
    // The highest number, 7, gives 8 places, so a set's index is its number. Places 0, 1 and 3 to
    // 6 have no table and hold defaults.
    ASSERT_EQ(sets.size(), 8u);
    EXPECT_EQ(sets[7].name, "Second");  // the later table of a number wins
    EXPECT_EQ(sets[3].number, -1);      // a number no table fills
    EXPECT_EQ(sets[3].counterHitVector, -1);
    EXPECT_EQ(sets[3].downHitVector, 0);
    EXPECT_EQ(BtlVectorTable_FindSet("Dropped"), nullptr);
    EXPECT_EQ(BtlVectorTable_GetSetNumber("NoNumber"), -1);
    EXPECT_EQ(BtlVectorTable_GetSetNumber("Launch"), 2);

    const BTLVECTORSTATUS& launch = sets[2];
    EXPECT_EQ(launch.finalizeGuard, "");  // not a string
    EXPECT_EQ(launch.wallBoundVector, -1);
    // The string "not a step" still takes a place, so a bad entry does not shift the step numbers.
    ASSERT_EQ(launch.steps.size(), 4u);
    struct StepCase {
        int32_t step;
        uint32_t flags;
        int32_t ukemiTime, vectorTime, hitNumber;
        const char* hitName;
        int32_t guardNumber;
    };
    // 0x2801 is three bits, 0x2000, 0x800 and 0x1: two from the known names and one from the
    // flag_nextnodown key, while "nonsense" adds none. A numeric hit_pattern goes to the number
    // field and a string to the name field; the other keeps its default.
    const StepCase cases[] = {
        {0, 0x2801, 20, -1, 12, "", 0},      // flags by name and by key; the set's recovery time
        {1, 0, 0, -1, 0, "Hit_Down", 9},     // a recovery time of 0 stays 0
        {2, 0, 20, -1, 0, "", 0},            // the absent-value marker takes the set's
        {3, 0, 0, 0, 0, "", 0},              // not a table: time 0, other defaults
    };
    for (const StepCase& c : cases) {
        const BtlVectorStep& step = launch.steps[size_t(c.step)];
        EXPECT_EQ(step.flags, c.flags) << c.step;
        EXPECT_EQ(step.ukemiTime, c.ukemiTime) << c.step;
        EXPECT_EQ(step.vectorTime, c.vectorTime) << c.step;
        EXPECT_EQ(step.hitPatternNumber, c.hitNumber) << c.step;
        EXPECT_EQ(step.hitPatternName, c.hitName) << c.step;
        EXPECT_EQ(step.guardPatternNumber, c.guardNumber) << c.step;
        EXPECT_EQ(step.groundUkemiNum, -1) << c.step;
        EXPECT_EQ(step.returnValue, 100) << c.step;
    }
}

TEST_F(VectorTableTest, LookUpsAnswerNoneOrTheirDefaultsOutsideTheTable) {
    EXPECT_EQ(BtlVectorTable_GetStep(2, 0), nullptr);  // no table yet
    EXPECT_EQ(BtlVectorTable_KoVector(2), 2);
    LoadTable(kTableScript);
    EXPECT_NE(BtlVectorTable_GetStep(2, 0), nullptr);
    // Set 2 has steps 0 to 3 and the list has sets 0 to 7, so 4 and 8 below are the first numbers
    // past each end.
    EXPECT_EQ(BtlVectorTable_GetStep(kBtlVectorNone, 0), nullptr);
    EXPECT_EQ(BtlVectorTable_GetStep(2, 4), nullptr);
    EXPECT_EQ(BtlVectorTable_GetStep(8, 0), nullptr);
    EXPECT_EQ(BtlVectorTable_GetVector(9, 0).x, 0);
    EXPECT_TRUE(BtlVectorTable_TestStepFlags(2, 0, kVecStep_Down));
    EXPECT_FALSE(BtlVectorTable_TestStepFlags(2, 1, kVecStep_Down));
    EXPECT_EQ(BtlVectorTable_ReadSet(2, BtlVecSetField::HitFlagSet), 3);
    EXPECT_EQ(BtlVectorTable_ReadSet(kBtlVectorNone, BtlVecSetField::WallBoundVector), -1);
    // A step that does not exist answers 10000, while one that exists without the value holds 100,
    // so the two can be told apart.
    EXPECT_EQ(BtlVectorTable_ReadStep(2, 9, BtlVecStepField::ReturnValue), 10000);
    EXPECT_EQ(BtlVectorTable_ReadStep(2, 0, BtlVecStepField::UkemiTime), 20);
    EXPECT_STREQ(BtlVectorTable_SetName(9), "");
    EXPECT_EQ(BtlVectorTable_OutEffectName(2, 0), nullptr);

    struct PrioCase {
        int32_t a, b, chosen;
    };
    // Set 7 is "Second", whose priority of 150 equals that of set 2. kBtlVectorNone gives way to a
    // real set, but -5 is kept although it names no set either.
    const PrioCase cases[] = {
        {2, 7, 7},                          // equal priority: the second
        {2, 0, 2},                          // 150 against an empty set
        {kBtlVectorNone, 2, 2}, {-5, 2, -5},
    };
    for (const PrioCase& c : cases) EXPECT_EQ(BtlVectorTable_ChoosePrio(c.a, c.b), c.chosen) << c.a << " " << c.b;
}

TEST_F(VectorTableTest, HitStopLevelsTakeTheirPlacesInTheFixedOrderThenTheExtraOnes) {
    LoadTable(kTableScript);
    const BtlHitStopList& stops = *BtlVectorTable_HitStops();
    ASSERT_EQ(stops.count, 4);
    struct Case {
        const char* name;
        int32_t value, counterValue;
    };
    // Heavy comes before None although the script lists None first. A given name replaces the key,
    // an unnamed EX entry is called XXX, and a long name is cut to its first 31 characters. A
    // missing countervalue reads as 0.
    const Case cases[] = {
        {"Strong", 12, 16}, {"None", 0, 0}, {"AnUnusuallyLongHitStopLevelName", 30, 0}, {"XXX", 40, 0}};
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(stops.entries[size_t(i)].name, cases[i].name) << i;
        EXPECT_EQ(stops.entries[size_t(i)].value, cases[i].value) << i;
        EXPECT_EQ(stops.entries[size_t(i)].counterValue, cases[i].counterValue) << i;
    }
}

TEST_F(VectorTableTest, HitMarksComeFromTheFileOnlyWhenItGivesAllOfThem) {
    LoadTable(kTableScript);
    const BtlHitMarkList& marks = *BtlVectorTable_HitMarks();
    ASSERT_EQ(marks.list.size(), 3u);
    EXPECT_EQ(marks.list[0].limit, 3);
    EXPECT_EQ(marks.list[0].wordEx, "Eff_PunchSmall");
    EXPECT_EQ(marks.list[1].word, "");  // a null element keeps an empty mark
    EXPECT_EQ(marks.list[2].name, "XXXXXXXXX");
    EXPECT_EQ(marks.counterHit.word, "Eff_Counter");

    const std::string withoutCounter = "HitMarkList <- { List = [ { word = \"Eff_Punch\" } ], "
                                       "Guard = { word = \"G\" }, GuardEx = { word = \"GX\" } };";
    // The first script lacks only CounterHit, the second has an empty list and no other marks, the
    // third has no HitMarkList. All three load, and the 26 built-in marks replace the file's as a
    // whole, so "Eff_Punch" and "G" are not mixed in.
    const std::string incomplete[] = {withoutCounter, "HitMarkList <- { List = [] };", "Other <- 1;"};
    for (const std::string& script : incomplete) {
        LoadTable(script);
        const BtlHitMarkList& builtIn = *BtlVectorTable_HitMarks();
        ASSERT_EQ(builtIn.list.size(), 26u) << script;
        EXPECT_EQ(builtIn.list[0].word, "Eff_Hit_PunchA");
        EXPECT_EQ(builtIn.list[14].word, "");
        EXPECT_EQ(builtIn.list[25].word, "Eff_Hit_ThrustC");
        EXPECT_EQ(builtIn.guard.word, "Eff_Hit_Guard");
        EXPECT_EQ(builtIn.counterHit.word, "Eff_Hit_Counter");
        EXPECT_TRUE(BtlVectorTable_Current()->set.sets.empty());  // no "VectorList"
    }
}

TEST_F(VectorTableTest, AMissingOrBrokenFileKeepsTheTableInUse) {
    LoadTable(kTableScript);
    // Comparing the address later shows that the same table object stays in use, not a reloaded
    // equal one.
    const BtlVectorTable* before = BtlVectorTable_Current();
    WriteGameFile(kTablePath, "VectorList <- { Tbl = [ [0, 1, 2, 3, 4] ");
    EXPECT_FALSE(BtlVector_LoadTable());
    std::filesystem::remove(root / "game" / kTablePath);
    DiskPath_ForgetListings();
    EXPECT_FALSE(BtlVector_LoadTable());
    EXPECT_EQ(BtlVectorTable_Current(), before);
    EXPECT_EQ(BtlVectorTable_GetSetNumber("Launch"), 2);

    // Without a VM nothing is read and the table is untouched.
    BtlVectorTable table;
    // The value is a marker: a load that reset the table before it looked at the VM would wipe it.
    table.loaded = 1;
    EXPECT_FALSE(BtlVectorTable_Load(table, nullptr, kTablePath));
    EXPECT_EQ(table.loaded, 1);
}

TEST_F(VectorTableTest, TheSampleTableHoldsTheReactionsOfTheFirstBattle) {
    UseGameFolder(TALVORIN_SAMPLE_GAME);
    ASSERT_TRUE(BtlVector_LoadTable());
    for (const char* name : {"StandHit", "CrouchHit", "KnockDown", "KO", "Guard"}) {
        const BTLVECTORSTATUS* set = BtlVectorTable_FindSet(name);
        ASSERT_NE(set, nullptr) << name;
        EXPECT_FALSE(set->steps.empty()) << name;
    }
    // The number is looked up by name, so the sample's sets can be renumbered without touching
    // this test.
    const int32_t knockDown = BtlVectorTable_GetSetNumber("KnockDown");
    EXPECT_TRUE(BtlVectorTable_TestStepFlags(knockDown, 0, kVecStep_Down));
    EXPECT_LT(BtlVectorTable_GetVector(knockDown, 0).y, 0);  // launched upwards
    // Here the look-up leads to another set; with no table loaded it hands back its argument.
    EXPECT_EQ(BtlVectorTable_KoVector(BtlVectorTable_GetSetNumber("StandHit")), BtlVectorTable_GetSetNumber("KO"));
    EXPECT_GE(BtlVectorTable_HitStops()->count, 3);
    EXPECT_NE(BtlVectorTable_HitMarks()->guard.word, "");
}

}  // namespace

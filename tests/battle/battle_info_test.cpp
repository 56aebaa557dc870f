// The battle information file: keys with their defaults, the three tables
// with their bounds, the message, a missing file and the rate look-up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/records/battle_info.h"
#include "script/script_test_support.h"
#include "script/squirrel_host.h"

namespace {

// Writes a short Squirrel script as the battle information file, runs it in a new VM and checks
// the record that comes back. Each read starts from a newly constructed record, so a value that
// the script didn't set shows whether it came from construction or from the reader's own defaults.
// The rate look-up needs neither file nor VM, so its test works on plain entry arrays outside this
// fixture.
class BattleInfoTest : public ScriptHostTest {
protected:
    // Reads `script` as the file into a fresh record.
    BtlInfo Read(const std::string& script, bool* ran = nullptr) {
        WriteGameFile("data/BattleInfo.txt", script);
        BtlInfo info = BtlInfo_Construct();
        CSquirrel vm;
        const bool result = BtlInfo_Read(info, vm, kBattleInfoPath);
        if (ran) *ran = result;
        return info;
    }
};

std::string Elements(int count, const char* element) {
    std::string text;
    for (int i = 0; i < count; ++i) text += std::string(element) + ",";
    return text;
}

TEST_F(BattleInfoTest, KeysTablesAndMessageWithTheirDefaults) {
    // The fraction of 90.7 is dropped, giving 90 below. The 20 bound-time elements deliberately
    // exceed what the table holds.
    const BtlInfo info = Read("BattleInfo <- { EXG_DamagePlusVal = 44, DamageVal_Air = 90.7,"
                              " TUGBoundTimePlus = [" + Elements(20, "{ time = 5, val = 7 }") + "],"
                              " EXG_PlusCorrect = [ { val = 80 }, 3, { param = 60 } ],"
                              " EXG_PlusCorrect_ComboTime = [ { time = 9, flags = 2 } ],"
                              " EXG_PlusCorrectMessage = \"" + std::string(80, 'm') + "\" };");
    EXPECT_EQ(info.loaded, 1);
    // Missing keys take their row's default, also the four that start at 0.
    EXPECT_EQ((std::vector<int32_t>{info.damagePlus, info.damageAir, info.defenceLimit, info.attackLimit,
                                    info.attackGuardPlus, info.damageDown, info.judgeLimit}),
              (std::vector<int32_t>{44, 90, 78, 48, 85, 100, 1200}));
    // Only 16 of the 20 elements are kept, so index 15 is the last one filled.
    EXPECT_EQ(info.boundTime.count, 16);
    EXPECT_EQ(info.boundTime.entries[15].b, 7);
    struct Case {
        const BtlInfoTable& table;
        int32_t count;
        std::vector<int32_t> first, second;
    } cases[] = {
        {info.plusCorrect, 3, {80, 100, 0}, {100, 100, 0}},  // a non-table element stays at the defaults
        {info.comboTime, 1, {9, 100, 2}, {0, 100, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.table.count, c.count);
        EXPECT_EQ((std::vector<int32_t>{c.table.entries[0].a, c.table.entries[0].b, c.table.entries[0].c}), c.first);
        EXPECT_EQ((std::vector<int32_t>{c.table.entries[1].a, c.table.entries[1].b, c.table.entries[1].c}), c.second);
    }
    // The 80 letters are cut to 63.
    EXPECT_EQ(std::string(info.message), std::string(63, 'm'));
}

TEST_F(BattleInfoTest, AFileWithoutTheTableOrNoFileKeepsTheValues) {
    bool ran = false;
    const BtlInfo empty = Read("Other <- 1;", &ran);
    EXPECT_TRUE(ran);
    EXPECT_EQ(empty.loaded, 1);
    // Without the table the key defaults are not applied: the limit stays at its constructed 0,
    // where a table lacking that key gives 78.
    EXPECT_EQ((std::vector<int32_t>{empty.defenceLimit, empty.damageDown, empty.plusCorrect.entries[0].a}),
              (std::vector<int32_t>{0, 0, 100}));

    const BtlInfo broken = Read("BattleInfo <- { DamageVal_Air = ", &ran);
    EXPECT_FALSE(ran);
    EXPECT_EQ(broken.loaded, 0);
    // The script fails to compile, so the constructed 100 stays.
    EXPECT_EQ(broken.damageAir, 100);
}

TEST(BattleInfo, TheRateIsTheValOfTheFirstEntryPastTheTime) {
    BtlInfoEntry entries[kBtlInfoTableSize] = {{600, 100, 0}, {1200, 120, 0}, {1800, 150, 0}};
    struct Case {
        // A time equal to an entry's counts as past it: 600 moves on to 120, while 1199 still
        // gives 120. Beyond the last time, 5000 keeps the last val, 150.
        int32_t m, rate;
    } cases[] = {{0, 100}, {-5, 100}, {1, 100}, {600, 120}, {1199, 120}, {1200, 150}, {5000, 150}};
    for (const Case& c : cases) EXPECT_EQ(BtlInfo_LookupRate(entries, c.m), c.rate) << c.m;
    // An entry with time 0 ends the walk; only the first 12 take part.
    BtlInfoEntry gap[kBtlInfoTableSize] = {{10, 90, 0}, {0, 300, 0}, {99, 70, 0}};
    // 50 is past the entry at 10, but the walk stops at the gap and keeps 90, never reaching 70.
    EXPECT_EQ(BtlInfo_LookupRate(gap, 50), 90);
    BtlInfoEntry many[kBtlInfoTableSize];
    for (int32_t i = 0; i < kBtlInfoTableSize; ++i) many[i] = {i + 1, 200 + i, 0};
    // The twelfth entry has index 11, hence 200 + 11.
    EXPECT_EQ(BtlInfo_LookupRate(many, 100), 211);
}

}  // namespace

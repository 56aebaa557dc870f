// The activity sheet's figures over crafted battle logs: which count or
// rate each row shows, the 64-bit rates held to the lists' range, and the
// bounds of the log's rows and values.
#include <gtest/gtest.h>

#include <memory>

#include "net/net_battle_log.h"
#include "online/screens/profile/activity_values.h"

namespace {

// The values object is built from the log's address, so log has to stay declared above it: members
// are initialised in the order they are declared. The tests therefore edit or clear the one log in
// place and never replace it.
struct LogFixture : ::testing::Test {
    std::unique_ptr<NetBattleLog> log = std::make_unique<NetBattleLog>();
    NetActivityValues values{log.get()};

    void SetCount(int32_t k, uint32_t count) { log->rows[k].total = count; }
    // A battle counts through a year that is not 0 in the date row, so four entries make row 20
    // divide by 4.
    void SetBattles(int32_t entries) {
        for (int32_t j = 0; j < entries; ++j) log->rows[kNetLogRowDate].values[j] = 2024;
    }
    int32_t Row(int32_t row, int32_t* divisor = nullptr) const {
        // Starting at -1 makes a row that forgets to write its value differ from a true 0.
        int32_t value = -1;
        EXPECT_EQ(values.GetRow(row, &value, divisor), kNetActivityNumber) << "row " << row;
        return value;
    }
};

TEST_F(LogFixture, EachNumberRowShowsItsCountOrRate) {
    struct Case {
        int32_t row;
        int32_t countA, a;  // -1: not set
        int32_t countB, b;
        int32_t battles;
        int32_t value, divisor;
    };
    // Shares divide by the sum of both counts: row 14 with 3 and 1 gives 1 * 10000 / (3 + 1) =
    // 2500. Rows 22 and 29 are plain ratios instead, so row 22 gives 1 * 10000 / 3 = 3333. Rows 30
    // and -1 lie outside the sheet and must give 0 over 1 although count 15 is set.
    const Case cases[] = {
        {3, 15, 7, -1, 0, 0, 7, 1},        {4, 16, 8, -1, 0, 0, 8, 1},
        {5, 20, 9, -1, 0, 0, 9, 1},        {6, 21, 10, -1, 0, 0, 10, 1},
        {9, 30, 11, -1, 0, 0, 11, 1},      {10, 31, 12, -1, 0, 0, 12, 1},
        {11, 50, 13, -1, 0, 0, 13, 1},     {12, 51, 14, -1, 0, 0, 14, 1},
        {13, 56, 15, -1, 0, 0, 15, 1},     {14, 55, 3, 56, 1, 0, 2500, 10000},
        {15, 61, 4, -1, 0, 0, 4, 1},       {16, 60, 1, 61, 1, 0, 5000, 10000},
        {17, 66, 5, -1, 0, 0, 5, 1},       {18, 65, 0, 66, 4, 0, 10000, 10000},
        {19, 90, 6, -1, 0, 0, 6, 1},       {20, 90, 3, -1, 0, 4, 7500, 10000},
        {21, 100, 7, -1, 0, 0, 7, 1},      {22, 101, 3, 100, 1, 0, 3333, 10000},
        {23, 95, 8, -1, 0, 0, 8, 1},       {24, 95, 1, -1, 0, 8, 1250, 10000},
        {25, 110, 9, -1, 0, 0, 9, 1},      {26, 111, 10, -1, 0, 0, 10, 1},
        {27, 111, 1, 115, 3, 0, 2500, 10000}, {28, 122, 11, -1, 0, 0, 11, 1},
        {29, 121, 4, 122, 1, 0, 2500, 10000}, {30, 15, 7, -1, 0, 0, 0, 1},
        {-1, 15, 7, -1, 0, 0, 0, 1},
    };
    for (const Case& c : cases) {
        log->Clear();
        SetCount(c.countA, uint32_t(c.a));
        // A countB of -1 must be skipped, as it would index before the first log row.
        if (c.countB >= 0) SetCount(c.countB, uint32_t(c.b));
        SetBattles(c.battles);
        int32_t divisor = -1;
        EXPECT_EQ(Row(c.row, &divisor), c.value) << "row " << c.row;
        EXPECT_EQ(divisor, c.divisor) << "row " << c.row;
    }
}

TEST_F(LogFixture, MaximaRowsShowTheKeptMaxima) {
    log->SetMax(kNetLogRowMaxA, 321);
    log->SetMax(kNetLogRowMaxB, 654);
    EXPECT_EQ(Row(7), 321);
    EXPECT_EQ(Row(8), 654);
}

TEST_F(LogFixture, ZeroDivisorsGiveZero) {
    SetCount(122, 5);  // over count 121 = 0
    SetCount(90, 5);   // over no battles
    EXPECT_EQ(Row(29), 0);
    EXPECT_EQ(Row(20), 0);
    EXPECT_EQ(Row(14), 0);  // 0 over 0 + 0
}

TEST_F(LogFixture, HugeCountsAreHeldToTheListRange) {
    SetCount(100, 4000000000u);
    SetCount(101, 1);
    EXPECT_EQ(Row(21), 99999999);  // the count itself is past the range too
    EXPECT_EQ(Row(22), 99999999);
    // Both halves of a share at the 32-bit limit: the sum needs 33 bits.
    SetCount(55, 0xFFFFFFFFu);
    SetCount(56, 0xFFFFFFFFu);
    // A sum cut to 32 bits would be 0xFFFFFFFE and make the share 10000 instead of 5000.
    EXPECT_EQ(Row(14), 5000);
}

TEST_F(LogFixture, DateCharaAndMarkRowsLeaveTheOutputsAlone) {
    for (int32_t row : {0, 1, 2}) {
        // The odd starting numbers show that these kinds write neither output.
        int32_t value = 77, divisor = 88;
        EXPECT_EQ(values.GetRow(row, &value, &divisor), NetActivityKind(row + 1));
        EXPECT_EQ(value, 77);
        EXPECT_EQ(divisor, 88);
    }
    EXPECT_EQ(values.GetRow(3, nullptr, nullptr), kNetActivityNumber);
}

TEST_F(LogFixture, ReadsOutsideTheLogGiveZero) {
    // Row 255 and value 99 are the last valid places, so the reads at 256, 100 and -1 each step
    // just past an edge.
    log->rows[255].total = 9;
    log->rows[255].values[99] = 8;
    EXPECT_EQ(values.Count(255), 9u);
    EXPECT_EQ(values.Value16(255, 99), 8);
    EXPECT_EQ(values.Count(256), 0u);
    EXPECT_EQ(values.Count(-1), 0u);
    EXPECT_EQ(values.Value16(255, 100), 0);
    EXPECT_EQ(values.Value16(256, 0), 0);
    EXPECT_EQ(values.Value16(0, -1), 0);
}

TEST(ActivityValues, NoLogShowsZeroEverywhere) {
    const NetActivityValues values(nullptr);
    // The loop starts at 3 because rows 0 to 2 leave the value at -1.
    for (int32_t row = 3; row < kNetActivitySheetRows; ++row) {
        int32_t value = -1;
        values.GetRow(row, &value, nullptr);
        EXPECT_EQ(value, 0) << "row " << row;
    }
    EXPECT_EQ(values.Battles(), 0);
}

}  // namespace

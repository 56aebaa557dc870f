// The points play pays: the balance held within 0 and 999,999,999, each
// award rule's amounts, and the gained total the menus announce.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "flow/point_awards.h"

namespace {

// These tests check what the award functions pay by giving the points code a getter and a setter
// over one plain variable, so a test can seed the balance and read back what was written. The
// gained total is separate state kept by the points code, so it has to be reset on its own. Tables
// of cases drive most checks, and the last test covers only how a match outcome becomes an award
// input, without touching the balance.
uint32_t g_balance = 0;

class PointAwards : public ::testing::Test {
protected:
    void SetUp() override {
        g_balance = 0;
        PointsGained_Reset();
        PointBalance_SetServices({[] { return g_balance; }, [](uint32_t b) { g_balance = b; }});
    }
    void TearDown() override {
        // Empty services detach the lambdas, so a later test in the same process doesn't write to
        // this balance.
        PointBalance_SetServices({});
        PointsGained_Reset();
    }
};

// Flags fill from index 0 and unlisted ones keep the struct's initial values. Nothing checks the
// list's length, so it must fit the flags array.
PostBattleResult Result(int32_t kind, int32_t count, std::initializer_list<int32_t> flags) {
    PostBattleResult result;
    result.kind = kind;
    result.count = count;
    int32_t i = 0;
    for (int32_t flag : flags) result.flags[i++] = flag;
    return result;
}

TEST_F(PointAwards, EachRulePaysItsAmountsIntoTheBalanceAndTheGainedTotal) {
    const struct {
        const char* name;
        // The call is stored rather than made here, because it must run after the loop has reset
        // the balance and the total.
        std::function<int32_t()> award;
        int32_t paid;
    } cases[] = {
        {"versus draw, flags ignored", [] { return PointAward_Versus(Result(0, 0, {1, 1, 1, 1})); }, 500},
        {"versus win with every flag", [] { return PointAward_Versus(Result(2, 0, {1, 1, 1, 1})); }, 1300},
        {"versus loss", [] { return PointAward_Versus(Result(1, 0, {})); }, 500},
        {"arcade win, one flag", [] { return PointAward_Arcade(Result(2, 1, {1})); }, 400},
        {"arcade without a fight won", [] { return PointAward_Arcade(Result(1, 0, {})); }, 0},
        {"three stages, both flags", [] { return PointAward_Stages(Result(0, 3, {1, 1})); }, 430},
        {"time 2999", [] { return PointAward_ByTime(2999); }, 600},
        {"time 3000", [] { return PointAward_ByTime(3000); }, 550},
        {"time 4199", [] { return PointAward_ByTime(4199); }, 500},
        {"time 4200", [] { return PointAward_ByTime(4200); }, 450},
        {"time 5399", [] { return PointAward_ByTime(5399); }, 400},
        {"time 5400", [] { return PointAward_ByTime(5400); }, 350},
        {"score 26000000", [] { return PointAward_ByScore(26000000); }, 400},
        {"score 30000000", [] { return PointAward_ByScore(30000000); }, 600},
        {"mission group 3", [] { return PointAward_GroupA(3); }, 500},
        {"mission group 6", [] { return PointAward_GroupA(6); }, 0},
        {"lesson group 0", [] { return PointAward_GroupB(0); }, 50},
        {"lesson group 5", [] { return PointAward_GroupB(5); }, 0},
        {"ten missions", [] { return PointAward_TimesFive(10); }, 50},
        {"twenty lessons", [] { return PointAward_TimesTwo(20); }, 40},
        {"no clears", [] { return PointAward_TimesTwo(0); }, 0},
        {"a count below 0", [] { return PointAward_TimesFive(-1); }, 10000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting at 1000 keeps every case clear of both limits: even the 10000 award ends at
        // 11000.
        g_balance = 1000;
        PointsGained_Reset();
        EXPECT_EQ(c.award(), c.paid);
        EXPECT_EQ(g_balance, 1000u + uint32_t(c.paid));
        EXPECT_EQ(PointsGained_Get(), c.paid);
    }
}

TEST_F(PointAwards, TheBalanceStopsAtItsTopAndAtZeroWhileTheWholeAwardCounts) {
    // With room for only 50, an award of 500 fills the balance, yet the return value and gained
    // total stay 500.
    g_balance = kPointBalanceMax - 50;
    EXPECT_EQ(PointAward_GroupA(3), 500) << "the whole award is reported";
    EXPECT_EQ(g_balance, kPointBalanceMax);
    EXPECT_EQ(PointsGained_Get(), 500);
    // Without this reset the earlier 500 would hide whether spending changes the total.
    PointsGained_Reset();
    g_balance = 200;
    EXPECT_EQ(PointBalance_Add(-500), 0);
    EXPECT_EQ(g_balance, 0u) << "spending below nothing leaves nothing";
    EXPECT_EQ(PointsGained_Get(), 0) << "spending is not gaining";
    PointBalance_SetServices({});
    EXPECT_EQ(PointAward_Arcade(Result(2, 1, {})), 300) << "without a balance the award still counts as gained";
}

// What a decided match's result says to the awards: the player side's win,
// loss or draw, and the flags only for a win.
TEST_F(PointAwards, AMatchResultNamesTheSidesOutcome) {
    // A winner equal to the side gives kind 2, another side 1, and -1 gives 0. The count follows
    // the fights only on a win: the third row passes 3 and expects 0. The first flag is the
    // inverse of roundLost.
    const struct {
        int32_t side, winner, fights;
        bool roundLost, perfect;
        int32_t kind, count, flag1, flag2;
    } cases[] = {
        {0, 0, 2, false, true, 2, 2, 1, 1},
        {1, 1, 1, true, false, 2, 1, 0, 0},
        {0, 1, 3, false, true, 1, 0, 0, 0},
        {0, -1, 1, false, false, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        const PostBattleResult r = PointAward_ResultOf(c.side, c.winner, c.fights, c.roundLost, c.perfect);
        EXPECT_EQ(r.kind, c.kind);
        EXPECT_EQ(r.count, c.count);
        EXPECT_EQ(r.flags[0], c.flag1);
        EXPECT_EQ(r.flags[1], c.flag2);
    }
}

}  // namespace

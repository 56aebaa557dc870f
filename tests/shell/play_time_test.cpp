/*
 * Drives the play-time counters with a clock the tests move by hand, and with hooks that hand out
 * a local record and log each write request. Starts and updates feed the play time, an update with
 * something to add asks for four writes, and the save check stores the running total and asks for
 * a periodic one. The counters and hooks are global, so the fixture resets the counters around
 * each test and fills the hooks again.
 */
#include "shell/play_time.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/fake_clock.h"

namespace {
PlayTimeStatistics g_record;
std::vector<std::string> g_writes;
const std::vector<std::string> kFourFiles = {"playtime", "scorerank", "vswinrank", "chararesult"};

class PlayTimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        PlayTime_Reset();
        g_record = PlayTimeStatistics{};
        g_writes.clear();
        // These lambdas capture nothing, so the record and the log they reach have to be globals.
        g_PlayTimeSaveHooks.record = [] { return &g_record; };
        g_PlayTimeSaveHooks.recordReady = [] { return true; };
        g_PlayTimeSaveHooks.writePlayTime = [] { g_writes.push_back("playtime"); };
        g_PlayTimeSaveHooks.writeScoreRank = [] { g_writes.push_back("scorerank"); };
        g_PlayTimeSaveHooks.writeVsWinRank = [] { g_writes.push_back("vswinrank"); };
        g_PlayTimeSaveHooks.writeCharaResult = [] { g_writes.push_back("chararesult"); };
        g_PlayTimeSaveHooks.writePlayTimePeriodic = [] { g_writes.push_back("playtime, periodic"); };
    }
    void TearDown() override { PlayTime_Reset(); }
    FakeClock clock;
};
}  // namespace

TEST_F(PlayTimeTest, PlayTimeCountsWhileAnySidePlaysCutToWholeSecondsAtEachStop) {
    PlayTime_Start(0);
    clock.AdvanceMs(10600);
    PlayTime_Start(1);
    PlayTime_Start(1);  // a running side changes nothing
    clock.AdvanceMs(5200);
    // 10.6 s with side 0 alone and 5.2 s with both sides make 15.8 s. Time shared by two sides
    // counts once; adding the sides up would give 21.
    EXPECT_EQ(PlayTime_Update({1, 0, 0, 1, 0}), 1);
    EXPECT_EQ(g_record.playTime, 15);  // 15.8 truncated
    EXPECT_EQ(g_record.playCount, 1);
    EXPECT_EQ(g_writes, kFourFiles) << "the four save files, in this order";
    EXPECT_EQ(g_PlayTime.play.running, 1);  // side 1 still plays
    EXPECT_EQ(g_PlayTime.side[0].running, 0);
    EXPECT_EQ(g_PlayTime.side[1].running, 1);
    clock.AdvanceMs(2500);
    PlayTime_Update({0, 1, 0, 0, 0});
    // 18.3 s have passed since the first start, but the 0.8 s cut off at the first stop is not
    // carried over: 15 + 2 = 17.
    EXPECT_EQ(g_record.playTime, 17);
    EXPECT_EQ(g_PlayTime.play.running, 0);
}

TEST_F(PlayTimeTest, StopRecordsThatChangeNothingWriteNothing) {
    EXPECT_EQ(PlayTime_Update({}), 1);
    EXPECT_TRUE(g_writes.empty());
    // A negative increment adds nothing but still writes the four files.
    PlayTime_Update({0, 0, 0, -1, 0});
    EXPECT_EQ(g_writes, kFourFiles);
    EXPECT_EQ(g_record.playCount, 0);
    // Stopping a side that never ran adds the play and writes, with no time.
    clock.AdvanceMs(3000);
    PlayTime_Update({1, 0, 0, 1, 0});
    EXPECT_EQ(g_record.playCount, 1);
    EXPECT_EQ(g_record.playTime, 0);
    EXPECT_EQ(g_writes.size(), 2 * kFourFiles.size());
}

TEST_F(PlayTimeTest, SaveCheckStoresAChangedTotalAndWritesOnlyWhenReady) {
    PlayTime_SetTotalBase(100);
    PlayTime_RestartTotal();
    clock.AdvanceMs(2500);
    PlayTime_SaveCheck();
    // The base of 100 plus 2.5 s, cut to whole seconds.
    EXPECT_EQ(g_record.totalTime, 102);
    // The periodic write, which may skip the flush to disk.
    EXPECT_EQ(g_writes, std::vector<std::string>{"playtime, periodic"});
    PlayTime_SaveCheck();  // unchanged: no write
    EXPECT_EQ(g_writes.size(), 1u);
    g_PlayTimeSaveHooks.recordReady = [] { return false; };
    clock.AdvanceMs(1000);
    PlayTime_SaveCheck();
    // 100 + 3.5 s is cut to 103. The record takes the new total even while the write is held back.
    EXPECT_EQ(g_record.totalTime, 103);
    EXPECT_EQ(g_writes.size(), 1u);
}

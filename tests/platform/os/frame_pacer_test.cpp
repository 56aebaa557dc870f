#include "files/frame_pacer.h"

#include <gtest/gtest.h>

#include <string>

#include "support/fake_clock.h"

TEST(FramePacer, EachFrameLastsAtLeastOneSixtiethFromTheEndOfThePreviousWait) {
    FakeClock clock;
    FramePacer_Reset();
    FramePacer_Wait(kFramePeriod);  // sets the mark
    const int64_t start = clock.NowNs();
    for (int frame = 0; frame < 60; ++frame) {
        clock.AdvanceMs(3);  // the frame's own work
        EXPECT_EQ(FramePacer_Wait(kFramePeriod), 1);
    }
    const double seconds = double(clock.NowNs() - start) / 1e9;
    EXPECT_GE(seconds, 60 * 0.016666);
    EXPECT_LT(seconds, 60 * 0.0185);
}

TEST(FramePacer, FirstWaitAsksForTheTitleAndTheFigureRefreshesOncePerSecond) {
    FakeClock clock;
    FramePacer_Reset();
    std::string title;
    FramePacer_Wait(kFramePeriod);
    ASSERT_TRUE(FramePacer_TakeWindowTitle(&title));
    EXPECT_EQ(title, "Talvorin");
    EXPECT_FALSE(FramePacer_TakeWindowTitle(&title));
    for (int frame = 0; frame < 70; ++frame) FramePacer_Wait(kFramePeriod);
    EXPECT_TRUE(FramePacer_TakeWindowTitle(&title));
    EXPECT_GE(FramePacer_FramesPerSecond(), 59);
    EXPECT_LE(FramePacer_FramesPerSecond(), 61);
}

// Each counted second: n - 1 short frames, then one long frame that closes
// the second, so the figure is exactly n. A period of two frames never waits
// (the pacer is catching up), so the clock alone decides the frame times.
TEST(FramePacer, HistoryGivesTheAverageAndMinimumOfTheCountedSecondsAndEmpties) {
    FakeClock clock;
    FramePacer_Reset();
    const float catchUp = 2 * kFramePeriod;
    FramePacer_Wait(catchUp);
    EXPECT_EQ(FramePacer_FramesPerSecond(), 0);
    FramePacer_PushHistory();
    for (int figure : {60, 58, 61}) {
        for (int frame = 1; frame < figure; ++frame) {
            clock.AdvanceMs(1);
            EXPECT_EQ(FramePacer_Wait(catchUp), 0);
        }
        clock.AdvanceMs(1000.5 - (figure - 1));
        FramePacer_Wait(catchUp);
        ASSERT_EQ(FramePacer_FramesPerSecond(), figure);
        FramePacer_PushHistory();
    }
    const FrameRateStats stats = FramePacer_HistoryStats();
    EXPECT_EQ(stats.average, 59) << "(60 + 58 + 61) / 3, the zero second left out";
    EXPECT_EQ(stats.minimum, 58);
    const FrameRateStats empty = FramePacer_HistoryStats();
    EXPECT_EQ(empty.average, 0);
    EXPECT_EQ(empty.minimum, 0);
}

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

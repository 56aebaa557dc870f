/*
 * Drives a CDxTimer through its Command calls while a FakeClock supplies the time, so the expected
 * seconds follow from the milliseconds advanced.
 */
#include "platform/os/dx_timer.h"

#include <gtest/gtest.h>

#include "support/fake_clock.h"

TEST(DxTimer, StoppedTimerStepsByTenthsAndResumesWithoutTheStoppedTime) {
    FakeClock clock;
    CDxTimer timer;
    clock.AdvanceMs(5000);
    timer.Command(CDxTimer::Stop);
    EXPECT_FLOAT_EQ(timer.Command(CDxTimer::AppTime), 5.0f);
    clock.AdvanceMs(7000);  // time spent stopped does not count
    // Three steps add 0.1 s each to the 5.0 s held at the stop, which gives 5.3.
    for (int i = 0; i < 3; ++i) timer.Command(CDxTimer::Step);
    EXPECT_FLOAT_EQ(timer.Command(CDxTimer::AppTime), 5.3f);
    timer.Command(CDxTimer::Start);
    EXPECT_NEAR(timer.Command(CDxTimer::AppTime), 5.3f, 1e-5);
    clock.AdvanceMs(700);
    EXPECT_NEAR(timer.Command(CDxTimer::AppTime), 6.0f, 1e-5);
}

TEST(DxTimer, ElapsedResetsItsMarkAndUnknownCommandsAnswerMinusOne) {
    FakeClock clock;
    CDxTimer timer;
    clock.AdvanceMs(250);
    EXPECT_NEAR(timer.Command(CDxTimer::ElapsedTime), 0.25f, 1e-6);
    // The clock has not moved since the query above, which took the 0.25 s and set the mark anew.
    EXPECT_FLOAT_EQ(timer.Command(CDxTimer::ElapsedTime), 0.0f);
    EXPECT_FLOAT_EQ(timer.Command(7), -1.0f);
    EXPECT_FLOAT_EQ(timer.Command(-1), -1.0f);
    clock.AdvanceMs(100);
    timer.Command(CDxTimer::Reset);
    EXPECT_FLOAT_EQ(timer.Command(CDxTimer::AppTime), 0.0f);
}

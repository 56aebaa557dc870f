#include "files/frame_pacer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/os/clock.h"
#include "support/fake_clock.h"

namespace {
FakeClock* g_clock = nullptr;
std::vector<int> g_sleeps;

// FakeClock's own sleep, also noting each sleep's milliseconds (0 is a yield).
void RecordingSleep(int ms) {
    g_sleeps.push_back(ms);
    g_clock->AdvanceMs(ms > 0 ? ms : 0.1);
}
}  // namespace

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

// The wait sleeps in one stretch to just before the frame's end and yields
// only through what is left of it, so a waiting game leaves its core to other
// processes; the frame still never ends early, nor later than that last
// stretch. (The fake sleep counts whole milliseconds and a yield moves the
// clock a tenth of one.)
TEST(FramePacer, AFrameSleepsInOneStretchAndEndsJustAfterItsTime) {
    FakeClock clock;
    g_clock = &clock;
    Os_SetSleepHook(RecordingSleep);
    FramePacer_Reset();
    for (double workMs : {0.0, 3.0, 10.5, 15.2, 16.5}) {
        SCOPED_TRACE(workMs);
        FramePacer_Wait(kFramePeriod);
        const int64_t start = clock.NowNs();
        g_sleeps.clear();
        clock.AdvanceMs(workMs);
        EXPECT_EQ(FramePacer_Wait(kFramePeriod), 1);
        const double frameMs = double(clock.NowNs() - start) / 1e6;
        EXPECT_GE(frameMs, 1000.0 * kFramePeriod);
        EXPECT_LE(frameMs, 1000.0 * kFramePeriod + 0.3);
        int slept = 0;
        int stretches = 0;
        for (int ms : g_sleeps) {
            slept += ms;
            stretches += ms > 0;
        }
        EXPECT_LE(stretches, 1);
        EXPECT_LT(frameMs - workMs - slept, 1.3) << "yielded through more than the sleep's rounding";
    }
    g_clock = nullptr;
}

TEST(OsSleepUntil, NeverWakesBeforeTheDeadlineNorMovesAFakeClockPastIt) {
    const int64_t deadline = Os_MonotonicNs() + 2000000;
    Os_SleepUntilNs(deadline);
    EXPECT_GE(Os_MonotonicNs(), deadline);

    FakeClock clock;
    const int64_t start = clock.NowNs();
    Os_SleepUntilNs(start - 5000000);
    EXPECT_EQ(clock.NowNs(), start) << "a deadline already passed sleeps nothing";
    Os_SleepUntilNs(start + 13470000);
    EXPECT_EQ(clock.NowNs(), start + 13000000) << "the whole milliseconds left, and no more";
}

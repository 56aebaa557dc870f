/*
 * Checks the network wait and repeat counters against a clock that moves only by hand, so a firing
 * can be pinned to one exact tick. TenMegahertz installs itself as the time source when built and
 * removes itself when destroyed, so a test builds it before it starts a counter. The timing tests
 * then advance the ticks and ask Tick whether a period has passed. The wrap and repeat tests need
 * no clock.
 */
#include "net/net_time.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A 10 MHz counter that moves only when the test moves it.
class TenMegahertz {
public:
    static constexpr int64_t kFrequency = 10000000;
    TenMegahertz() {
        s_ticks = 5000000;
        // The lambda captures nothing, so the tick count it reads has to be static.
        NetTime_SetSource([] { return s_ticks; }, kFrequency);
    }
    ~TenMegahertz() { NetTime_SetSource(nullptr, 0); }
    void Advance(int64_t ticks) { s_ticks += ticks; }
    int64_t Now() const { return s_ticks; }

private:
    static inline int64_t s_ticks = 0;
};

TEST(NetTime, ASixtyHertzCounterFiresSixtyTimesInExactlyOneSecond) {
    TenMegahertz clock;
    CNetworkWaitCounter counter;
    ASSERT_TRUE(counter.Start(1, 60));
    const int64_t start = clock.Now();
    std::vector<int64_t> firings;
    while (firings.size() < 61) {
        clock.Advance(1);
        if (counter.Tick()) firings.push_back(clock.Now() - start);
    }
    EXPECT_EQ(firings[0], 166666) << "a period of whole ticks first";
    // Sixty periods of 166666 ticks make only 9999960; the other 40 are sixty times two thirds of
    // a tick.
    EXPECT_EQ(firings[60] - firings[0], TenMegahertz::kFrequency) << "the lost thirds of a tick are paid back";
}

TEST(NetTime, ALateCallerGetsOneFiringNotABurst) {
    TenMegahertz clock;
    CNetworkWaitCounter counter;
    ASSERT_TRUE(counter.Start(1, 60));
    // Ten periods pass unasked. The next one is measured from the late Tick, not from the old
    // schedule.
    clock.Advance(10 * 166666);
    EXPECT_TRUE(counter.Tick());
    EXPECT_FALSE(counter.Tick());
    clock.Advance(166665);
    EXPECT_FALSE(counter.Tick()) << "then a full period again";
    clock.Advance(1);
    EXPECT_TRUE(counter.Tick());
}

TEST(NetTime, OneSecondTimerAndRefusedRates) {
    TenMegahertz clock;
    CNetworkWaitCounter counter;
    EXPECT_FALSE(counter.Start(1, 0));
    counter.StartOneSecond();
    clock.Advance(TenMegahertz::kFrequency - 1);
    EXPECT_FALSE(counter.Tick());
    clock.Advance(1);
    EXPECT_TRUE(counter.Tick());
    EXPECT_EQ(NetTime_Frequency(), TenMegahertz::kFrequency);
}

TEST(NetTime, ElapsedTicksAcrossTheCounterWrap) {
    EXPECT_EQ(NetTime_Elapsed(5, 5), 0u);
    EXPECT_EQ(NetTime_Elapsed(5, 9), 4u);
    // The count wraps at 2^63, so from 9 to 5 is 2^63 - 9 + 5 ticks.
    EXPECT_EQ(NetTime_Elapsed(9, 5), (uint64_t(1) << 63) - 4);
}

TEST(NetTime, RepeatCounterCountsDownEachRepeat) {
    NetRepeat repeat;
    NetRepeat_Init(repeat, 2, 3);
    int steps = 0;
    while (NetRepeat_Step(repeat)) ++steps;
    EXPECT_EQ(steps, 3);
    EXPECT_TRUE(NetRepeat_Next(repeat));
    // Next refills the countdown that the three steps used up.
    EXPECT_EQ(repeat.countdown, 3);
    EXPECT_TRUE(NetRepeat_Next(repeat));
    EXPECT_FALSE(NetRepeat_Next(repeat)) << "two repeats only";
    NetRepeat_Clear(repeat);
    EXPECT_FALSE(NetRepeat_Step(repeat));
}

}  // namespace

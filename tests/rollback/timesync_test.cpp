/*
 * Checks how a frame advantage turns into skipped frames, and how the poll loop serves its sinks.
 * TimeSync averages the last 40 frames of local and remote advantage and recommends a number of
 * frames to wait; FrameStallSchedule spreads such a number over later queries, in rounds that
 * halve until none is left. The tests feed each stage by itself, so no recommendation passes from
 * one to the other here.
 */
#include "rollback/timesync.h"

#include <gtest/gtest.h>

#include <vector>

#include "rollback/poll.h"

namespace {

// The queries (counted from 1) on which the schedule skips the frame.
std::vector<int32_t> StalledQueries(FrameStallSchedule& schedule, int32_t queries) {
    // Each query advances the schedule, so a second call on the same schedule would continue where
    // this one stopped.
    std::vector<int32_t> stalled;
    for (int32_t query = 1; query <= queries; ++query) {
        if (!schedule.ShouldRunFrame()) stalled.push_back(query);
    }
    return stalled;
}

TEST(FrameStallSchedule, SpreadsARecommendationAndFollowsItWithWeakerRounds) {
    struct Case {
        int32_t frames;
        std::vector<int32_t> stalled;
    };
    std::vector<int32_t> nine;
    // The skipped query counts too, so stalls lie 26 + 1 = 27 queries apart and the ninth falls on
    // 1 + 8 * 27 = 217.
    for (int32_t i = 0; i < 9; ++i) nine.push_back(1 + i * 27);  // spacing 240 / 9 = 26 frames between stalls
    const Case cases[] = {
        // 6 spaced 40, a round of 3 spaced 80 at once, a round of 1 after 120.
        {6, {1, 42, 83, 124, 165, 206, 207, 288, 369, 490}},
        // One stall after 120 frames, then the round of 1 after another 120.
        {2, {121, 242}},
        {1, {121}},
        {0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frames);
        FrameStallSchedule schedule;
        schedule.Recommend(c.frames);
        EXPECT_EQ(StalledQueries(schedule, 1000), c.stalled);
        EXPECT_EQ(schedule.recommended, 0u);
    }
    FrameStallSchedule schedule;
    schedule.Recommend(9);
    const std::vector<int32_t> stalled = StalledQueries(schedule, 240);
    // Only the first nine are compared, since the queries after 217 can already belong to the
    // next, weaker round.
    EXPECT_EQ(std::vector<int32_t>(stalled.begin(), stalled.begin() + 9), nine);
}

TEST(FrameStallSchedule, ASmallerRecommendationOnlyHalvesTheDistance) {
    FrameStallSchedule schedule;
    schedule.Recommend(6);
    schedule.Recommend(4);
    // Halfway from 6 to 4 is 5, and 240 / 5 gives the spacing of 48.
    EXPECT_EQ(schedule.recommended, 5u);
    EXPECT_EQ(schedule.stall_count, 5u);
    EXPECT_EQ(schedule.stall_spacing, 48u);
}

TEST(FrameStallSchedule, WithoutARoundNothingChanges) {
    FrameStallSchedule schedule;
    for (int32_t i = 0; i < 10; ++i) EXPECT_TRUE(schedule.ShouldRunFrame());
    EXPECT_EQ(schedule.recommended, 0u);
    EXPECT_EQ(schedule.stall_countdown, 0u);
}

TEST(FrameStallSchedule, TheProcessScheduleResets) {
    TimeSync_Recommend(5);
    EXPECT_FALSE(TimeSync_ShouldRunFrame());
    // The process schedule outlives this test, so the reset also keeps the pending stalls of 5
    // from reaching other tests.
    TimeSync_ResetSchedule();
    EXPECT_TRUE(TimeSync_ShouldRunFrame());
    EXPECT_EQ(TimeSync_DefaultSchedule().recommended, 0u);
}

// Windows whose sums make the given averages: 40 frames of local and remote
// advantage.
TimeSync Windows(int32_t local_sum, int32_t remote_sum) {
    TimeSync timesync;
    for (int32_t frame = 0; frame < TimeSync::kFrameWindowSize; ++frame) {
        // The remainder goes to the earliest frames: 196 gives 4 each with 36 left over, so 36
        // frames hold 5 and four hold 4. The sums come out exact only while the window size equals
        // the literal 40.
        const int32_t local = local_sum / 40 + (frame < local_sum % 40 ? 1 : 0);
        const int32_t remote = remote_sum / 40 + (frame < remote_sum % 40 ? 1 : 0);
        timesync.RecordFrame(frame, local, remote);
    }
    return timesync;
}

TEST(TimeSync, RecommendsTheWholeDifferenceFromThreeToNine) {
    struct Case {
        int32_t local_sum;
        int32_t remote_sum;
        int32_t frames;
    };
    // The difference is cut to whole frames: 4.9 - 1.0 = 3.9 gives 3, while 3.9 - 1.0 = 2.9 stays
    // under the minimum.
    const Case cases[] = {
        {40, 196, 3},   // averages 1.0 and 4.9
        {40, 156, 0},   // 1.0 and 3.9: less than 3 frames
        {40, 800, 9},   // 1.0 and 20: at most 9
        {120, 120, 0},  // equal
        {400, 40, 0},   // this side behind
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Windows(c.local_sum, c.remote_sum).RecommendFrameDelay(), c.frames)
            << c.local_sum << " / " << c.remote_sum;
    }
}

TEST(TimeSync, TheWindowsKeepTheLastFortyFrames) {
    TimeSync timesync = Windows(0, 800);
    // Frames 40 to 79 replace every entry of the first 40, whose difference of 20 would otherwise
    // recommend 9.
    for (int32_t frame = 40; frame < 80; ++frame) timesync.RecordFrame(frame, 0, 0);
    EXPECT_EQ(timesync.RecommendFrameDelay(), 0);
}

class CountingSink : public IPollSink {
public:
    CountingSink(std::vector<int>& order, int id, bool result) : order_(order), id_(id), result_(result) {}
    bool OnLoopPoll() override {
        order_.push_back(id_);
        return result_;
    }

private:
    std::vector<int>& order_;
    int id_;
    bool result_;
};

TEST(Poll, PumpsSinksInTheOrderTheyRegisteredAndRefusesWhenFull) {
    std::vector<int> order;
    CountingSink first(order, 1, true), second(order, 2, true), done(order, 3, false);
    Poll poll;
    ASSERT_TRUE(poll.RegisterLoop(&first));
    ASSERT_TRUE(poll.RegisterLoop(&second));
    EXPECT_FALSE(poll.Pump());
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    ASSERT_TRUE(poll.RegisterLoop(&done));
    // Pump returned false while both sinks returned true; a single sink returning false turns its
    // result to true.
    EXPECT_TRUE(poll.Pump());

    Poll full;
    // Registering the same sink repeatedly is accepted, and each registration takes a slot.
    for (size_t i = 0; i < Poll::kMaxLoopSinks; ++i) ASSERT_TRUE(full.RegisterLoop(&first));
    EXPECT_FALSE(full.RegisterLoop(&second));
}

}  // namespace

#include "battle/camera/cut_in_blackout.h"

#include <gtest/gtest.h>

#include "chara/effects/cut_in.h"
#include "chara/timing/stop_time.h"

namespace {

TEST(CutInBlackout, AnEmptyQueueLeavesTheScreenLitAndARequestDarkensItUntilItEnds) {
    BtlCutIn_Reset();
    BtlCutIn_Update();
    EXPECT_EQ(g_BtlCutInIndex, -1);
    EXPECT_EQ(BtlCutIn_GetDarkness(), 0.0f);

    BtlCutInRequest request;
    request.Init(0);
    request.phaseLength = {2, 3, 2};
    request.Restart();
    g_BtlCutInList.requests.push_back(request);
    float darkest = 0.0f;
    int32_t frames = 0;
    while (!g_BtlCutInList.requests.empty() && frames < 100) {
        BtlCutIn_Update();
        darkest = std::max(darkest, BtlCutIn_GetDarkness());
        ++frames;
    }
    EXPECT_FLOAT_EQ(darkest, 1.0f);
    EXPECT_LE(frames, 8);
    EXPECT_EQ(g_BtlCutInIndex, -1);
    EXPECT_EQ(BtlCutIn_GetDarkness(), 0.0f);

    g_BtlCutInList.requests.push_back(request);
    BtlCutIn_Reset();
    EXPECT_TRUE(g_BtlCutInList.requests.empty());
}

}  // namespace

// The easing curves at their ends and middles, and the frame-counted timer
// that walks one of them, including a start over no frames at all.
#include "shell/ease_timer.h"

#include <gtest/gtest.h>

namespace {

TEST(EaseTest, CurvesMeetTheirEndsAndMiddles) {
    const struct {
        int32_t type;
        float t, value;
    } cases[] = {
        {kEaseLinear, 0.25f, 0.25f},  {kEaseQuadOut, 0.5f, 0.75f}, {kEaseQuadIn, 0.5f, 0.25f},
        {kEaseInOut, 0.5f, 0.5f},     {kEaseOutIn, 0.5f, 0.5f},    {kEaseInOut, 0.25f, 0.125f},
        {kEaseOutIn, 0.25f, 0.375f},  {kEaseInOut, 0.75f, 0.875f}, {kEaseOutIn, 0.75f, 0.625f},
        {kEaseQuadOut, 1.0f, 1.0f},   {kEaseQuadIn, 0.0f, 0.0f},   {kEaseInOut, 1.0f, 1.0f},
    };
    // The two-part curves are halves of the quadratic ones: in-out at 0.25 is 2 x 0.25 x 0.25 =
    // 0.125, and out-in at 0.25 is half of quad-out at 0.5, 0.75 / 2 = 0.375.
    for (const auto& c : cases) EXPECT_FLOAT_EQ(Ease_Calc(c.type, c.t), c.value) << c.type << " at " << c.t;
}

TEST(EaseTest, TimerWalksItsCurveAndAZeroLengthStartIsDoneAtOnce) {
    EaseTimer timer;
    // Start returns whether the timer is already done, as Step does.
    EXPECT_FALSE(EaseTimer_StartQuadOut(&timer, 4));
    EXPECT_FLOAT_EQ(timer.value, 0.0f);
    // Quad-out over four frames, 1 - (1 - n/4)^2: the first step gives 1 - 0.5625 = 0.4375.
    const float expected[] = {0.4375f, 0.75f, 0.9375f, 1.0f};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(EaseTimer_Step(&timer), i == 3) << i;
        EXPECT_FLOAT_EQ(timer.value, expected[i]) << i;
    }
    EXPECT_TRUE(EaseTimer_Step(&timer)) << "a finished timer stays finished";
    EXPECT_EQ(timer.frame, 4);

    // A length of zero or less is stored as frame 1 of 1, so the position is already at its end.
    for (const int32_t n : {0, -3}) {
        EXPECT_TRUE(EaseTimer_StartQuadIn(&timer, n)) << n;
        EXPECT_EQ(timer.frame, 1);
        EXPECT_EQ(timer.length, 1);
        EXPECT_FLOAT_EQ(timer.value, 1.0f);
    }
    EaseTimer_Reset(&timer);
    EXPECT_TRUE(EaseTimer_Step(&timer));
    EXPECT_FLOAT_EQ(timer.value, 1.0f) << "no curve keeps the value at 1";
}

}  // namespace

/*
 * Checks the per-frame movers and shakes against exact integer sequences worked out by hand. Each
 * test starts a plain struct with a Start call or an initializer, then advances it one frame per
 * Step call and compares the public fields. Return values and the mode or kind fields tell when a
 * motion has ended, and several tests step once more to see that the end state holds. Shakes take
 * their jitter from a function passed to Step, so a fixed one makes their offsets repeatable.
 */
#include "gfx/eased_movers.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// The largest value the range allows, so jitters are predictable.
int32_t Highest(int32_t range) { return range - 1; }

TEST(EaseMover, ZeroFramesIsDoneAtOnce) {
    EaseMover mover;
    // A length of zero puts the value on the target inside Start, so Step has nothing left to do
    // and returns -1.
    EXPECT_EQ(EaseMover_Start(&mover, 10, 70, 0), 0);
    EXPECT_EQ(mover.mode, 0);
    EXPECT_EQ(mover.value, 70);
    EXPECT_EQ(EaseMover_Step(&mover), -1);
    EXPECT_EQ(mover.value, 70);
}

TEST(EaseMover, EasesInThenHoldsTheTarget) {
    EaseMover mover;
    EXPECT_EQ(EaseMover_Start(&mover, 0, 100, 4), 0);
    // Quadratic in: 1/16, 4/16, 9/16, then the target.
    std::vector<int32_t> values;
    for (int i = 0; i < 4; ++i) values.push_back(EaseMover_Step(&mover));
    // Fractions are dropped: 100/16 is 6.25 and gives 6, 900/16 is 56.25 and gives 56.
    EXPECT_EQ(values, (std::vector<int32_t>{6, 25, 56, 100}));
    EXPECT_EQ(mover.mode, 0);
    EXPECT_EQ(EaseMover_Step(&mover), -1);

    EXPECT_EQ(EaseMover_StartOut(&mover, 0, 100, 4), 0);
    // The outward curve moves fastest at first: 100 * 7/16 is 43.75, cut to 43, against 6 for the
    // inward one.
    EXPECT_EQ(EaseMover_Step(&mover), 43);  // 1 - (3/4)^2
}

TEST(EaseMover2D, LinearModeStepsEvenly) {
    EaseMover2D mover;
    EaseMover2D_StartLinear(&mover, 0, 0, 8, 4, 4);
    EXPECT_EQ(std::make_pair(mover.x, mover.y), std::make_pair(0, 0));
    std::vector<std::pair<int32_t, int32_t>> points;
    for (int i = 0; i < 5; ++i) {
        EaseMover2D_Step(&mover);
        points.emplace_back(mover.x, mover.y);
    }
    // Each step adds 8/4 to x and 4/4 to y. The fifth step must not pass the target.
    EXPECT_EQ(points, (std::vector<std::pair<int32_t, int32_t>>{{2, 1}, {4, 2}, {6, 3}, {8, 4}, {8, 4}}));
    EXPECT_EQ(mover.mode, kEase2DDone);
}

TEST(LinearApproachAndFade, StopAtTheirLimits) {
    // From 0 by 4 the values are 4, 8, then 12 held to 10. The step that reaches the limit already
    // returns 0.
    LinearApproach up{1, 0, 10, 4};
    EXPECT_EQ(LinearApproach_Step(&up), 1);
    EXPECT_EQ(LinearApproach_Step(&up), 1);
    EXPECT_EQ(LinearApproach_Step(&up), 0);
    EXPECT_EQ(up.value, 10);
    LinearApproach down{0, 5, -3, 5};
    EXPECT_EQ(LinearApproach_Step(&down), 1);
    EXPECT_EQ(LinearApproach_Step(&down), 0);
    EXPECT_EQ(down.value, -3);

    // One step covers the last five units, and the mode drops back to none on that same step.
    AlphaFade in{kAlphaFadeNone, 250, 0};
    AlphaFade_StartIn(&in, false);
    AlphaFade_Step(&in);
    EXPECT_EQ(in.alpha, 255);
    EXPECT_EQ(in.mode, kAlphaFadeNone);
    AlphaFade out{kAlphaFadeNone, 5, 0};
    AlphaFade_StartOut(&out, false);
    AlphaFade_Step(&out);
    EXPECT_EQ(out.alpha, 0);
    EXPECT_EQ(out.mode, kAlphaFadeNone);
    // With true the alpha is full at once, without a Step.
    AlphaFade_StartIn(&out, true);
    EXPECT_EQ(out.alpha, 255);
}

TEST(SineHop, RisesToItsAmplitudeAndResets) {
    SineHop hop;
    // Kind 13 moves x toward negative values; mirrored it moves positive.
    SineHop_Start(&hop, 13, 20, true);
    EXPECT_EQ(hop.kind, 14);
    // sin 30 degrees is a hair below one half.
    std::vector<int32_t> xs;
    for (int i = 0; i < 7; ++i) {
        SineHop_Step(&hop);
        xs.push_back(hop.x);
        EXPECT_EQ(hop.y, 0);
    }
    // The angle grows 15 degrees a step, so 20 * sin gives 5.18, 9.99, 14.14 and so on, cut to
    // whole numbers. The sixth step is the peak at 90 degrees and the seventh resets.
    EXPECT_EQ(xs, (std::vector<int32_t>{5, 9, 14, 17, 19, 20, 0}));
    EXPECT_EQ(hop.kind, 0);
    SineHop_Start(&hop, 7, 20, false);
    EXPECT_EQ(hop.kind, 1);
}

TEST(ShakeSlot, LevelsAndWeightsDecideTheReplacement) {
    const int32_t strong[5] = {0, 8, 0, 8, 0};
    const int32_t weak[5] = {0, 2, 0, 2, 0};
    ShakeSlot slot;
    ShakeSlot_Start(&slot, 2, 3, weak);
    ASSERT_EQ(slot.kind, 2);
    ShakeSlot_Start(&slot, 2, 2, strong);
    EXPECT_EQ(slot.p[1], 2) << "a lower level never replaces";
    ShakeSlot_Start(&slot, 8, 3, weak);
    EXPECT_EQ(slot.kind, 2) << "weaker at the same level";
    ShakeSlot_Start(&slot, 2, 3, strong);
    EXPECT_EQ(slot.p[1], 8) << "not weaker at the same level";

    // Kind 2 never ends on its own.
    for (int i = 0; i < 100; ++i) ShakeSlot_Step(&slot, Highest);
    EXPECT_EQ(slot.kind, 2);
    // Highest turns a range of 8 into 7 on both axes.
    EXPECT_EQ(std::make_pair(slot.x, slot.y), std::make_pair(7, 7));
    // Kind 1 zeroes the offsets.
    ShakeSlot_Start(&slot, 1, 4, strong);
    ShakeSlot_Step(&slot, Highest);
    EXPECT_EQ(std::make_pair(slot.x, slot.y), std::make_pair(0, 0));
}

TEST(ShakeSlot, CountedDecayingAndSwingingShakesEnd) {
    const struct {
        int32_t kind;
        int32_t p[5];
        int frames;  // the step on which the shake becomes still
    } cases[] = {
        {3, {1, 4, 1, 4, 3}, 3},
        {4, {512, 256, 256, 256, 0}, 2},
        {5, {10, 10, 4, 0, 0}, 4},
        {6, {10, 10, 4, 0, 0}, 4},
        {7, {10, 10, 4, 0, 0}, 4},
        // A swing over no frames ends at once rather than dividing by zero.
        {5, {10, 10, 0, 0, 0}, 1},
    };
    for (const auto& c : cases) {
        ShakeSlot slot;
        ShakeSlot_Start(&slot, c.kind, 1, c.p);
        int frame = 0;
        // A shake that has ended changes its kind to 1, which stops the loop. The cap makes an
        // endless one fail the count instead of hanging.
        while (slot.kind == c.kind && frame < 100) {
            ShakeSlot_Step(&slot, Highest);
            ++frame;
        }
        EXPECT_EQ(frame, c.frames) << "kind " << c.kind;
        EXPECT_EQ(slot.kind, 1);
        EXPECT_EQ(slot.level, 0);
        EXPECT_EQ(std::make_pair(slot.x, slot.y), std::make_pair(0, 0));
    }
    // Above level 0xFFFF a shake goes on.
    ShakeSlot endless;
    // The last entry is the frame count, as in the row for kind 3 above, so at a low level this
    // shake would end on its first step.
    const int32_t counted[5] = {0, 1, 0, 1, 1};
    ShakeSlot_Start(&endless, 3, 0x10000, counted);
    for (int i = 0; i < 5; ++i) ShakeSlot_Step(&endless, Highest);
    EXPECT_EQ(endless.kind, 3);
}

TEST(ShakeSlot, SwingStartsAtFullAmplitude) {
    // The two 99s must not show up in the offsets of this kind.
    const int32_t p[5] = {10, -6, 3, 99, 99};
    ShakeSlot slot;
    ShakeSlot_Start(&slot, 5, 1, p);
    ShakeSlot_Step(&slot, Highest);
    EXPECT_EQ(std::make_pair(slot.x, slot.y), std::make_pair(10, -6));
    ShakeSlot_Step(&slot, Highest);
    EXPECT_EQ(std::make_pair(slot.x, slot.y), std::make_pair(5, -3));  // sin 30 = 0.5
}

}  // namespace

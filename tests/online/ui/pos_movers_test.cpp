// The movers against positions worked out by hand in single precision: each
// solved run passes its trial positions and lands exactly on its target, runs
// back and through retrace it, and counts below one step still end.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "online/ui/pos_movers.h"

namespace {

enum class Curve { Linear, Pow, Common, Matching };

std::unique_ptr<CPosMoverBase> MakeMover(Curve curve) {
    switch (curve) {
    case Curve::Linear:
        return std::make_unique<CPosMover>();
    case Curve::Pow:
        return std::make_unique<CPowPosMover>();
    case Curve::Common:
        return std::make_unique<CNetworkMenuCommonMover>();
    case Curve::Matching:
        return std::make_unique<CNetworkMenuMatchingDialogMover>();
    }
    return nullptr;
}

// The positions after each Update until the run ends.
std::vector<float> RunForward(CPosMoverBase& mover) {
    // The Update that lands is recorded too, since the state is tested before it, so a run of n
    // steps gives n positions. The cap of 100 turns a mover that never arrives into a failed check
    // rather than a hang.
    std::vector<float> positions;
    while (mover.state == kPosMoverForward && positions.size() < 100) {
        EXPECT_TRUE(mover.Update());
        positions.push_back(mover.pos);
    }
    return positions;
}

struct SolvedRun {
    const char* name;
    Curve curve;
    float from, to;
    int32_t steps;
    float param;
    float startSpeed;        // exact when tolerance is 0
    float tolerance;         // for the values given to two places
    std::vector<float> path;  // all but the last position, within tolerance
    float endParam;          // checked when not 0
};

TEST(PosMoverTest, SolvedRunsPassTheirTrialPositionsAndLandExactly) {
    // In the first run 24.948 x 4 is just 99.79, so the last step has to snap to reach 100. The
    // power curve raises the speed to the parameter at each step: the slide starts with 569.53,
    // giving -710.47, and 569.53 to the power 0.9 is about 301.98, giving -408.49. With a
    // parameter of 1 the speed stays constant, as in the fade.
    const SolvedRun runs[] = {
        {"linear 0 to 100", Curve::Linear, 0, 100, 4, 1.0f, 24.9481201171875f, 0,
         {24.9481201171875f, 49.896240234375f, 74.8443603515625f}, 0},
        {"fade to opaque", Curve::Pow, 0, 255, 7, 1.0f, 36.3922119140625f, 0, {}, 0},
        {"ease-out slide", Curve::Pow, -1280, 0, 7, 0.9f, 569.53f, 0.01f,
         {-710.47f, -408.49f, -237.90f, -135.86f, -71.60f, -29.23f}, 0},
        {"matching dialog", Curve::Matching, 720, 0, 7, 0.9f, -448.53f, 0.01f,
         {271.47f, 87.75f, 26.62f, 8.77f, 3.34f, 1.21f}, 0.1653f},
    };
    for (const SolvedRun& run : runs) {
        SCOPED_TRACE(run.name);
        auto mover = MakeMover(run.curve);
        EXPECT_EQ(mover->Start(run.from, run.to, run.steps, run.param), kPosMoverForward);
        if (run.tolerance == 0)
            EXPECT_EQ(mover->startSpeed, run.startSpeed);
        else
            EXPECT_NEAR(mover->startSpeed, run.startSpeed, run.tolerance);
        if (run.endParam != 0) {
            EXPECT_NEAR(mover->endParam, run.endParam, 0.0001f);
        }
        const std::vector<float> positions = RunForward(*mover);
        ASSERT_EQ(positions.size(), size_t(run.steps));
        for (size_t i = 0; i < run.path.size(); ++i) {
            if (run.tolerance == 0)
                EXPECT_EQ(positions[i], run.path[i]) << "step " << i + 1;
            else
                EXPECT_NEAR(positions[i], run.path[i], run.tolerance) << "step " << i + 1;
        }
        EXPECT_EQ(positions.back(), run.to) << "the last step snaps onto the target";
        EXPECT_EQ(mover->state, kPosMoverArrived);
        // Update returns true on the step that lands and false from the next call on, so the loops
        // on it in the next test still collect the final position.
        EXPECT_FALSE(mover->Update()) << "the frame after the run has ended";
        EXPECT_EQ(mover->pos, run.to);
    }
}

TEST(PosMoverTest, RunsBackAndThroughRetraceTheForwardRun) {
    for (Curve curve : {Curve::Linear, Curve::Pow, Curve::Common, Curve::Matching}) {
        SCOPED_TRACE(int(curve));
        auto mover = MakeMover(curve);
        mover->Start(-1280, 0, 7, 0.9f);
        std::vector<float> forward = RunForward(*mover);
        // Putting the start in front makes forward[i] the position after i steps, from forward[0]
        // = -1280 to forward[7] = 0. The run back then meets forward[6 - i]: its first step lands
        // near forward[6], its sixth near forward[1], and its seventh is checked exactly.
        forward.insert(forward.begin(), -1280.0f);

        EXPECT_EQ(mover->PlayBack(), kPosMoverBack);
        std::vector<float> back;
        while (mover->Update()) back.push_back(mover->pos);
        ASSERT_EQ(back.size(), 7u);
        EXPECT_EQ(back.back(), -1280.0f);
        EXPECT_EQ(mover->state, kPosMoverDone);
        for (size_t i = 0; i + 1 < back.size(); ++i)
            EXPECT_NEAR(back[i], forward[6 - i], 0.5f) << "back step " << i + 1;

        // The run through begins at the target although the run back left the mover at the start.
        // It mirrors the run back about the target, here 0, so for the power curve a first step
        // back to about -29.23 becomes one to about 29.23.
        EXPECT_EQ(mover->PlayThrough(), kPosMoverThrough);
        std::vector<float> through;
        while (mover->Update()) through.push_back(mover->pos);
        ASSERT_EQ(through.size(), 7u);
        EXPECT_EQ(through.back(), 1280.0f) << "target + (target - start)";
        for (size_t i = 0; i + 1 < through.size(); ++i)
            EXPECT_NEAR(through[i], -forward[6 - i], 0.5f) << "through step " << i + 1;

        EXPECT_EQ(mover->Replay(), kPosMoverForward);
        // Compared exactly and without the start put in front: Replay must give the same floats as
        // the first run, although two other runs came between.
        EXPECT_EQ(RunForward(*mover), std::vector<float>(forward.begin() + 1, forward.end()));
    }
}

TEST(PosMoverTest, EdgeRunsEndWhereTheyShould) {
    {
        SCOPED_TRACE("target equal to start");
        CPowPosMover mover;
        mover.Start(50, 50, 5, 0.9f);
        // The search ends once two guesses lie less than 0.1 apart, so it may leave a small speed
        // rather than exactly 0; the run still has to end on 50.
        EXPECT_LT(std::abs(mover.startSpeed), 0.2f);
        EXPECT_EQ(RunForward(mover).back(), 50.0f);
    }
    {
        SCOPED_TRACE("without solve the mover jumps to the end");
        CPosMover mover;
        mover.solve = false;
        EXPECT_EQ(mover.Start(0, 300, 7, 1.0f), kPosMoverDone);
        EXPECT_EQ(mover.pos, 300.0f);
        // The jump moves start along with pos, so a later PlayBack has no distance to cover and
        // reports done at once.
        EXPECT_EQ(mover.start, 300.0f);
        EXPECT_FALSE(mover.Update());
        EXPECT_EQ(mover.PlayBack(), kPosMoverDone);
        EXPECT_EQ(mover.speed, 0.0f);
        mover.Reset();
        EXPECT_FALSE(mover.solve) << "Reset keeps the solve switch";
    }
    {
        SCOPED_TRACE("restart half a unit below the target");
        CPowPosMover mover;
        mover.Start(0, 100, 7, 0.9f);
        // With half a unit left, the one Update below must stop at 100 instead of passing it.
        mover.pos = 99.5f;
        mover.Restart(true, false);
        EXPECT_TRUE(mover.Update());
        EXPECT_EQ(mover.pos, 100.0f);
        EXPECT_EQ(mover.state, kPosMoverArrived);
    }
    for (int32_t steps : {0, -3}) {
        SCOPED_TRACE(steps);
        // A run of no steps would never meet its last step: it runs as one.
        CNetworkMenuCommonMover mover;
        mover.Start(0, 640, steps, 0.9f);
        EXPECT_TRUE(mover.Update());
        EXPECT_EQ(mover.pos, 640.0f);
        EXPECT_EQ(mover.state, kPosMoverArrived);
        EXPECT_FALSE(mover.Update());
    }
    {
        SCOPED_TRACE("finish and stop");
        CPosMover mover;
        mover.Start(0, 10, 4, 1.0f);
        mover.Finish();
        EXPECT_EQ(mover.pos, 10.0f);
        EXPECT_EQ(mover.state, kPosMoverArrived);
        mover.Stop();
        EXPECT_EQ(mover.pos, 0.0f);
        EXPECT_EQ(mover.state, kPosMoverDone);
    }
}

// The start speed as the plain search finds it: every trial walks the whole
// run, one power at a time.
float PlainSolve(const CPosMoverBase& mover) {
    // Equal ends count as downward, and so do two infinite ends of the same sign, whose difference
    // is NaN and compares false.
    const float direction = mover.target - mover.start > 0.0f ? 1.0f : -1.0f;
    // Bisection between 0 and 10000. For 0 to 100 in 4 linear steps, a guess of 25 or more
    // reaches: 5000 halves down to 39.0625, 19.53 falls short, and the bracket closes to 24.8718
    // and 25.0244. Their middle, 24.9481, is less than 0.1 from the last guess and is returned
    // without being tried itself.
    float lo = 0.0f, hi = 10000.0f, guess = 5000.0f;
    for (;;) {
        if (mover.WouldReach(direction * guess))
            hi = guess;
        else
            lo = guess;
        const float next = lo + (hi - lo) * 0.5f;
        if (std::fabs(guess - next) < 0.1f) return direction * next;
        guess = next;
    }
}

// Comparing bits lets identical NaN results match and keeps 0 apart from -0, neither of which a
// float comparison does.
uint32_t Bits(float value) { return std::bit_cast<uint32_t>(value); }

// A curve that keeps to the promise of the speed curves (a speed of 0 or
// more stays so, one of 1 or more stays so) but below 1 stops dead and
// then jumps back: a run that reached its target slowly can still leave it.
class StallingMover : public CPosMoverBase {
protected:
    void OnStep(bool, bool) override {}
    float ParamForward(float p) const override { return p; }
    float ParamBackward(float p) const override { return p; }
    // A speed of 0.5 goes to 0 and then to 5, so a run can sit still and move again; one of 1 or
    // more is constant. A search that took a speed of 0 as settled would misjudge such runs.
    float SpeedForward(float v, float) const override { return v >= 1.0f ? v : v == 0.0f ? 5.0f : 0.0f; }
    float SpeedBackward(float v, float) const override { return v; }
};

TEST(PosMoverTest, StartFindsTheSameSpeedAsThePlainSearch) {
    // Start cuts its trial runs short and shares their settled speeds; none
    // of that may move the speed by a bit. Runs of the menus, runs that
    // never settle, parameters that turn a run back (0, below 0, NaN), runs
    // longer than the kept parameters, and infinite ends.
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Run {
        float from, to;
        int32_t steps;
        float param;
    };
    const Run runs[] = {
        {720, 0, 34, 0.9f},    {0, 720, 34, 0.9f},   {-1280, 0, 7, 0.9f},  {0, 100, 4, 1.0f},
        {0, 255, 7, 1.0f},     {0, 640, 20, 1.1f},   {640, 0, 20, 1.5f},   {0, 0.05f, 34, 0.9f},
        {0, 3000, 34, 2.0f},   {10, 0, 34, 3.0f},    {0, 500, 10, 0.0f},   {500, 0, 10, 0.0f},
        {0, 500, 10, -0.5f},   {500, 0, 10, -0.5f},  {0, 500, 10, nan},    {0, 720, 65, 0.9f},
        {720, 0, 100, 0.99f},  {0, 1e6f, 34, 0.5f},  {0, inf, 3, 0.9f},    {inf, inf, 2, 1e30f},
        {-inf, -inf, 3, 2.0f}, {inf, inf, 3, inf},   {50, 50, 5, 0.9f},    {0, 1, 1, 0.9f},
    };
    for (Curve curve : {Curve::Linear, Curve::Pow, Curve::Common, Curve::Matching}) {
        for (const Run& run : runs) {
            SCOPED_TRACE(testing::Message() << "curve " << int(curve) << ", " << run.from << " to " << run.to
                                            << " in " << run.steps << " at " << run.param);
            auto mover = MakeMover(curve);
            mover->Start(run.from, run.to, run.steps, run.param);
            EXPECT_EQ(Bits(mover->startSpeed), Bits(PlainSolve(*mover))) << mover->startSpeed;
        }
    }
    for (float to : {0.5f, 3.0f, 20.0f}) {
        SCOPED_TRACE(testing::Message() << "stalling curve to " << to);
        StallingMover mover;
        mover.Start(0, to, 3, 1.0f);
        EXPECT_EQ(Bits(mover.startSpeed), Bits(PlainSolve(mover))) << mover.startSpeed;
    }
}

TEST(DestinationMoverTest, ValuesAndAlphasFrameByFrame) {
    struct Case {
        const char* name;
        int32_t from, to, frames;
        bool back;  // StartBack after the forward run
        std::vector<int32_t> values, alphas;
        int32_t endState;
    };
    // Whole numbers only: 10 over 4 frames goes in steps of 3, 3, 2 and 2, and 3 over 5 frames
    // stays at 0 until the last frame closes the gap. Alpha gains 255 / 4 = 63 a frame and is set
    // to 255 on the last, since 4 x 63 is 252; going back, it falls from 255 to 192, 129 and 66
    // and ends on 0.
    const Case cases[] = {
        {"forward", 0, 10, 4, false, {3, 6, 8, 10}, {63, 126, 189, 255}, kDestinationArrived},
        {"downward", 10, 0, 4, false, {7, 4, 2, 0}, {63, 126, 189, 255}, kDestinationArrived},
        {"back", 0, 10, 4, true, {7, 4, 2, 0}, {192, 129, 66, 0}, kDestinationBackAtStart},
        {"step below one", 0, 3, 5, false, {0, 0, 0, 0, 3}, {51, 102, 153, 204, 255}, kDestinationArrived},
        // No frames would never reach the last frame: one frame it is.
        {"no frames", 5, 9, 0, false, {9}, {255}, kDestinationArrived},
        {"back in no frames", 5, 9, 0, true, {5}, {0}, kDestinationBackAtStart},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDestinationMover mover;
        mover.Start(c.from, c.to, c.frames);
        // StartBack takes no arguments: it reuses the ends and the frame count of the forward run,
        // which is played out first.
        if (c.back) {
            while (mover.state == kDestinationForward) mover.Update();
            mover.StartBack();
        }
        std::vector<int32_t> values, alphas;
        for (size_t i = 0; i < c.values.size(); ++i) {
            mover.Update();
            values.push_back(mover.value);
            alphas.push_back(mover.alpha);
        }
        EXPECT_EQ(values, c.values);
        EXPECT_EQ(alphas, c.alphas);
        EXPECT_EQ(mover.state, c.endState);
        mover.Update();
        EXPECT_EQ(mover.value, c.values.back()) << "a finished run holds its value";
    }
}

TEST(NetPointMoverTest, FliesDecayingToAFloorOfFiveAndStopsOnTheTarget) {
    NetPointMover mover;
    mover.Init(0, 0);
    mover.MoveTo(100, 0);
    EXPECT_EQ(mover.state, kPointMoving);
    std::vector<float> steps;
    float last = 0.0f;
    while (mover.state == kPointMoving && steps.size() < 100) {
        mover.Update();
        steps.push_back(mover.x - last);
        last = mover.x;
    }
    EXPECT_EQ(mover.state, kPointAtRest);
    EXPECT_EQ(mover.x, 100.0f);
    EXPECT_EQ(mover.y, 0.0f);
    ASSERT_GE(steps.size(), 3u);
    // The steps shrink by a tenth: 10, 9, 8.1. The eighth would be about 4.78 and is held at 5
    // instead.
    EXPECT_EQ(steps[0], 10.0f);
    EXPECT_FLOAT_EQ(steps[1], 9.0f);
    // The last step is left out, as it covers just what remains and can be shorter than 5. The
    // small allowance is for rounding, as each step is a difference of two positions.
    for (size_t i = 1; i + 1 < steps.size(); ++i) {
        EXPECT_LE(steps[i], steps[i - 1]) << "step " << i;
        EXPECT_GE(steps[i], 5.0f - 1e-4f) << "step " << i;
    }
    EXPECT_FLOAT_EQ(steps[steps.size() - 2], 5.0f);

    // Unlike MoveTo, Aim does not set the mover going, so the Update that follows leaves x at 100.
    mover.Aim(0, 0);
    EXPECT_EQ(mover.state, kPointAtRest) << "Aim leaves the state";
    mover.Update();
    EXPECT_EQ(mover.x, 100.0f) << "a point at rest does not move";
}

}  // namespace

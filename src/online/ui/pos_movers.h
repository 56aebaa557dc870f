// Movers: the small value objects that slide, fade and glide every moving
// piece of the online screens, the player card and the replay list. An owner
// embeds one by value, starts it with a start value, an end value and a
// number of frames, calls Update once a frame and reads it when it draws.
//
// - CPosMoverBase and its four curves move one float coordinate along an
//   eased speed curve. Start solves, by bisection, for the initial speed with
//   which the curve lands on the target after exactly the given number of
//   steps; the last step then snaps exactly onto the target.
// - CDestinationMover moves an integer linearly in a number of frames while
//   an alpha runs from 0 to 255 (or back).
// - NetPointMover homes a point on a target with a decaying speed.
//
// All arithmetic is single precision; powers are taken in double from float
// arguments and rounded back to float, and the library is compiled without
// floating-point contraction, so the positions are the same on every machine.
//
// A run of fewer than one step (or a destination run of 0 frames) would never
// meet its last step; such a count runs as one step and ends.
#pragma once
#include <cstdint>

// The step count of an open-ended run: it ends when the target is reached or
// passed. Start itself needs a count below this (its trial runs would take
// that many steps).
constexpr int32_t kPosMoverOpenEnded = 0x7fffffff;

enum PosMoverState : int32_t {
    kPosMoverIdle = 0,
    kPosMoverForward = 1,
    kPosMoverArrived = 2,
    kPosMoverBack = 3,
    kPosMoverThrough = 4,
    kPosMoverDone = 5,
};

class CPosMoverBase {
public:
    CPosMoverBase() = default;
    virtual ~CPosMoverBase() = default;

    // Every field from state to endParam back to 0; solve keeps its value.
    void Reset();
    // Solves and starts a forward run; the new state (1, or 5 without solve,
    // when the mover jumps straight to the target).
    int32_t Start(float start, float target, int32_t steps, float param);
    int32_t StartInt(int32_t start, int32_t target, int32_t steps, float param);
    // One frame by state; true while a run was in progress this frame (also
    // on the frame on which it ends).
    bool Update();
    // One step; true while more steps remain, false after the last.
    bool Step(bool forward, bool mirror);
    bool StepForward();
    bool StepBack();
    bool StepThrough();
    // Set up a run again from the solved values; without solve they put the
    // mover at its end at once (state 5) and answer 5.
    int32_t Replay();
    int32_t PlayBack();
    int32_t PlayThrough();
    int32_t ReplayFrom(float x);
    int32_t PlayBackFrom(float x);
    int32_t PlayThroughFrom(float x);
    // Solves again from the current position; from within 1.0 of the target
    // the next step is the last.
    void Restart(bool forward, bool mirror);
    void Finish();
    void Stop();
    void SetState(int32_t value) { state = value; }
    // Not moving: idle, arrived or done.
    bool AtRest() const { return state == kPosMoverIdle || state == kPosMoverArrived || state == kPosMoverDone; }
    bool HasReached(float x) const;
    bool WouldReach(float v) const;
    float SolveSpeed(float direction) const;
    float FinalParam() const;
    float NextSpeed(float v, float p) const;
    float PrevSpeed(float v, float p) const;

    int32_t state = kPosMoverIdle;
    float pos = 0.0f;
    float start = 0.0f;
    float target = 0.0f;
    float speed = 0.0f;
    float startSpeed = 0.0f;
    float endSpeed = 0.0f;
    int32_t step = 0;
    int32_t steps = 0;
    float param = 0.0f;
    float startParam = 0.0f;
    float endParam = 0.0f;
    bool solve = true;

protected:
    virtual void OnStep(bool forward, bool mirror) = 0;
    virtual float ParamForward(float p) const = 0;
    virtual float ParamBackward(float p) const = 0;
    // The next speed's size from a speed's size. With a parameter of 0 or
    // more it must give 0 or more for a size of 0 or more, 1 or more for a
    // size of 1 or more, and exactly 1 for 1: the solve relies on that to
    // end a trial run as soon as it has reached a target it can no longer
    // leave, and to run a speed of 1 out without asking the curve.
    virtual float SpeedForward(float v, float p) const = 0;
    virtual float SpeedBackward(float v, float p) const = 0;

private:
    // The parameters of the first kKeptParams forward steps from startParam,
    // worked out once for a solve and its trial runs.
    static constexpr int32_t kKeptParams = 64;
    struct KeptParams {
        float values[kKeptParams];
        bool tame;  // every step's is kept and none is below 0 (or NaN)
    };
    void KeepParams(KeptParams& params) const;
    float Solve(float direction, const KeptParams* params) const;
    // Whether steps forward steps from start with speed v reach the target.
    bool TrialReaches(float v, const KeptParams* params) const;
    int32_t SetUpRun(float from, float runSpeed, float runParam, int32_t runState);
};

// The round of a piece that comes in, holds and goes on one mover (states 1
// coming in, 2 shown, 3 going, 4 gone; any other state stays): 1 steps the
// mover and is shown once it rests; 2 plays it back on a close request;
// 3 steps it and is gone once it rests. The new state.
int32_t PosMover_StepRound(CPosMoverBase& mover, int32_t state, bool closeRequest);

// Constant speed.
class CPosMover : public CPosMoverBase {
protected:
    void OnStep(bool, bool) override {}
    float ParamForward(float p) const override { return p; }
    float ParamBackward(float p) const override { return p; }
    float SpeedForward(float v, float) const override { return v; }
    float SpeedBackward(float v, float) const override { return v; }
};

// The speed raised to the parameter each step: below 1 a speed above 1
// decays towards 1 (ease-out), above 1 it grows (ease-in).
class CPowPosMover : public CPosMoverBase {
protected:
    void OnStep(bool, bool) override {}
    float ParamForward(float p) const override { return p; }
    float ParamBackward(float p) const override { return p; }
    float SpeedForward(float v, float p) const override;
    float SpeedBackward(float v, float p) const override;
};

// The power curve whose exponent sharpens by the power 1.2 every step.
class CNetworkMenuCommonMover : public CPowPosMover {
protected:
    float ParamForward(float p) const override;
    float ParamBackward(float p) const override;
};

// The power curve whose exponent sharpens by the power 1.5 every step.
class CNetworkMenuMatchingDialogMover : public CPowPosMover {
protected:
    float ParamForward(float p) const override;
    float ParamBackward(float p) const override;
};

enum DestinationMoverState : int32_t {
    kDestinationIdle = 0,
    kDestinationForward = 1,
    kDestinationArrived = 2,
    kDestinationBackward = 3,
    kDestinationBackAtStart = 4,
};

// An integer from one value to another in a number of frames, the remainder
// of the division handed out one unit a frame from the start, with an alpha
// from 0 to 255 (backward: 255 to 0).
class CDestinationMover {
public:
    CDestinationMover() = default;
    virtual ~CDestinationMover() = default;

    void Reset();
    void ResetAt(int32_t at);
    // A frame count below 1 runs as one frame.
    void Start(int32_t fromValue, int32_t toValue, int32_t frameCount);
    void StartBack();
    void Update();
    void StepForward();
    void StepBack();
    void Step(bool backward);

    int32_t state = kDestinationIdle;
    int32_t value = 0;
    int32_t alpha = 0;
    int32_t count = 0;
    int32_t from = 0;
    int32_t to = 0;
    int32_t frames = 0;
    int32_t slowFrames = 0;
    int32_t stepSize = 0;
    int32_t startStep = 0;
    int32_t extra = 0;
    int32_t startExtra = 0;
    int32_t slowAmount = 0;
    int32_t slowExtra = 0;
    int32_t startSlowExtra = 0;

private:
    // One frame in a direction: +1 forward, -1 backward.
    void Advance(int32_t direction);
};

enum NetPointMoverState : int32_t {
    kPointCleared = 0,
    kPointAtRest = 1,
    kPointMoving = 2,
};

// A point that flies to a target at a tenth of the distance a frame, its
// speed decaying by 0.9 a frame but never below 5, and stops exactly on it.
class NetPointMover {
public:
    void Clear();
    void Init(int32_t atX, int32_t atY);
    void MoveTo(int32_t toX, int32_t toY);
    // MoveTo without the state change.
    void Aim(int32_t toX, int32_t toY);
    void Update();
    // The step of Update without its state test.
    void Advance();

    int32_t state = kPointCleared;
    float x = 0.0f;
    float y = 0.0f;
    float targetX = 0.0f;
    float targetY = 0.0f;
    float vx = 0.0f;
    float vy = 0.0f;
    float angle = 0.0f;
    float decay = 0.9f;
};

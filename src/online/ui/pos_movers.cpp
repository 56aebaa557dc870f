#include "online/ui/pos_movers.h"

#include <cmath>
#include <cstdlib>

namespace {
// The bisection's interval and when it stops: from 0 to 10000 it always runs
// 16 trials and takes the 17th midpoint, a little below the exact speed.
constexpr float kSearchHigh = 10000.0f;
constexpr float kSearchEnough = 0.1f;

// Exponents as single-precision constants, widened to double for pow.
constexpr float kCommonSharpen = 1.2f;
constexpr float kCommonSoften = 0.8333333f;
constexpr float kMatchingSharpen = 1.5f;
constexpr float kMatchingSoften = 0.6666667f;

// 0 counts as negative, as everywhere in the movers.
float SignOf(float x) { return x > 0.0f ? 1.0f : -1.0f; }

float PowF(float base, float exponent) { return float(std::pow(double(base), double(exponent))); }

// A run needs at least one step to ever meet its last one.
int32_t AtLeastOne(int32_t count) { return count < 1 ? 1 : count; }
}  // namespace

void CPosMoverBase::Reset() {
    state = kPosMoverIdle;
    pos = start = target = speed = startSpeed = endSpeed = 0.0f;
    step = steps = 0;
    param = startParam = endParam = 0.0f;
}

float CPosMoverBase::NextSpeed(float v, float p) const { return SignOf(v) * SpeedForward(std::fabs(v), p); }

float CPosMoverBase::PrevSpeed(float v, float p) const { return SignOf(v) * SpeedBackward(std::fabs(v), p); }

bool CPosMoverBase::HasReached(float x) const { return target - start > 0.0f ? x >= target : x <= target; }

void CPosMoverBase::KeepParams(KeptParams& params) const {
    params.tame = steps <= kKeptParams;
    float p = startParam;
    for (int32_t i = 0; i < steps && i < kKeptParams; ++i) {
        params.values[i] = p = ParamForward(p);
        if (!(p >= 0.0f)) params.tame = false;
    }
}

bool CPosMoverBase::TrialReaches(float v, const KeptParams* params) const {
    // A trial that has reached the target may stop there when the rest of
    // the run cannot bring it back: its parameters are tame and its speed
    // points at the target (downwards a speed never turns; upwards it keeps
    // going once it is 1 or more), and it is not at the infinity behind it,
    // which an infinite speed would turn into NaN. The answer is the one the
    // whole run gives.
    const bool up = target - start > 0.0f;
    const bool mayStop = params && params->tame && (up ? v > 0.0f : v < 0.0f);
    const float behind = up ? -HUGE_VALF : HUGE_VALF;
    const auto staysReached = [&](float at, float speed) {
        return mayStop && HasReached(at) && at != behind && (!up || speed >= 1.0f);
    };
    // A speed of exactly 1 stays 1 at tame parameters, so once there the
    // rest of the run only adds it.
    const bool maySettle = params && params->tame;
    float x = start, p = startParam;
    int32_t i = 0;
    for (; i < steps; ++i) {
        x = x + v;
        if (staysReached(x, v)) return true;
        p = params && i < kKeptParams ? params->values[i] : ParamForward(p);
        v = NextSpeed(v, p);
        if (maySettle && std::fabs(v) == 1.0f) break;
    }
    for (++i; i < steps; ++i) {
        x = x + v;
        if (staysReached(x, v)) return true;
    }
    return HasReached(x);
}

bool CPosMoverBase::WouldReach(float v) const { return TrialReaches(v, nullptr); }

float CPosMoverBase::SolveSpeed(float direction) const {
    KeptParams params;
    KeepParams(params);
    return Solve(direction, &params);
}

float CPosMoverBase::Solve(float direction, const KeptParams* params) const {
    float lo = 0.0f, hi = kSearchHigh;
    float guess = kSearchHigh * 0.5f;
    for (;;) {
        if (TrialReaches(direction * guess, params))
            hi = guess;
        else
            lo = guess;
        const float next = lo + (hi - lo) * 0.5f;
        if (std::fabs(guess - next) < kSearchEnough) return direction * next;
        guess = next;
    }
}

float CPosMoverBase::FinalParam() const {
    float p = startParam;
    for (int32_t i = 0; i < steps; ++i) p = ParamForward(p);
    return p;
}

int32_t CPosMoverBase::Start(float from, float to, int32_t stepCount, float curve) {
    Reset();
    target = to;
    steps = AtLeastOne(stepCount);
    param = startParam = curve;
    if (!solve) {
        start = pos = target;
        speed = startSpeed = endSpeed = 0.0f;
        step = 0;
        state = kPosMoverDone;
        return state;
    }
    start = from;
    // Every trial walks the same parameters: work them out once (the menus'
    // runs are 1 to 34 steps) for the solve and the run's end.
    KeptParams params;
    KeepParams(params);
    startSpeed = Solve(target - start > 0.0f ? 1.0f : -1.0f, &params);
    float p = startParam, v = startSpeed;
    for (int32_t i = 0; i < steps; ++i) {
        p = i < kKeptParams ? params.values[i] : ParamForward(p);
        v = NextSpeed(v, p);
    }
    endParam = p;
    endSpeed = v;
    pos = start;
    speed = startSpeed;
    step = 0;
    state = kPosMoverForward;
    return state;
}

int32_t CPosMoverBase::StartInt(int32_t from, int32_t to, int32_t stepCount, float curve) {
    return Start(float(from), float(to), stepCount, curve);
}

bool CPosMoverBase::Step(bool forward, bool mirror) {
    OnStep(forward, mirror);
    const bool openEnded = steps == kPosMoverOpenEnded;
    if (openEnded) speed = target - start >= 0.0f ? std::fabs(speed) : -std::fabs(speed);
    if (forward) {
        pos = pos + speed;
        param = ParamForward(param);
        speed = NextSpeed(speed, param);
    } else {
        speed = PrevSpeed(speed, param);
        param = ParamBackward(param);
        pos = pos - speed;
    }
    if (openEnded) {
        if (!HasReached(pos)) return true;
        pos = target;
        return false;
    }
    ++step;
    // "Below" rather than "differs": a count that was set to 0 by hand still
    // ends on its first step instead of never.
    if (step < steps) return true;
    if (forward)
        pos = target;
    else
        pos = mirror ? (target - start) + target : start;
    return false;
}

bool CPosMoverBase::StepForward() {
    const bool more = Step(true, false);
    if (!more) state = kPosMoverArrived;
    return more;
}

bool CPosMoverBase::StepBack() {
    const bool more = Step(false, false);
    if (!more) state = kPosMoverDone;
    return more;
}

bool CPosMoverBase::StepThrough() {
    const bool more = Step(false, true);
    if (!more) state = kPosMoverDone;
    return more;
}

bool CPosMoverBase::Update() {
    switch (state) {
    case kPosMoverForward:
        StepForward();
        return true;
    case kPosMoverBack:
        StepBack();
        return true;
    case kPosMoverThrough:
        StepThrough();
        return true;
    default:
        return false;
    }
}

int32_t CPosMoverBase::SetUpRun(float from, float runSpeed, float runParam, int32_t runState) {
    pos = from;
    if (!solve) {
        speed = 0.0f;
        state = kPosMoverDone;
        return state;
    }
    speed = runSpeed;
    param = runParam;
    step = 0;
    state = runState;
    return state;
}

int32_t CPosMoverBase::Replay() { return ReplayFrom(start); }
int32_t CPosMoverBase::PlayBack() { return PlayBackFrom(target); }
int32_t CPosMoverBase::PlayThrough() { return PlayThroughFrom(target); }
int32_t CPosMoverBase::ReplayFrom(float x) { return SetUpRun(x, startSpeed, startParam, kPosMoverForward); }
int32_t CPosMoverBase::PlayBackFrom(float x) { return SetUpRun(x, endSpeed, endParam, kPosMoverBack); }
int32_t CPosMoverBase::PlayThroughFrom(float x) { return SetUpRun(x, -endSpeed, endParam, kPosMoverThrough); }

void CPosMoverBase::Restart(bool forward, bool mirror) {
    const float from = pos;
    Start(from, target, steps, startParam);
    if (!forward) {
        if (mirror)
            PlayThrough();
        else
            PlayBack();
    }
    if (std::fabs(from - target) < 1.0f) step = steps - 1;
}

void CPosMoverBase::Finish() {
    pos = target;
    step = steps;
    state = kPosMoverArrived;
}

void CPosMoverBase::Stop() {
    step = 0;
    pos = 0.0f;
    state = kPosMoverDone;
}

float CPowPosMover::SpeedForward(float v, float p) const {
    // A power of 1, or a power 0 of anything, is exactly 1: the sharpening
    // curves reach both within a dozen steps and stay there, and most of a
    // solve's trial steps are spared the power this way.
    if (v == 1.0f || p == 0.0f) return 1.0f;
    return PowF(v, p);
}
float CPowPosMover::SpeedBackward(float v, float p) const { return PowF(v, 1.0f / p); }

namespace {
// A power of 0 or 1 is itself (exactly what the power gives, -0 becoming
// 0): a sharpening parameter below 1 sinks to 0 within a few dozen steps.
float Sharpened(float p, float exponent) {
    if (p == 0.0f) return 0.0f;
    if (p == 1.0f) return 1.0f;
    return PowF(p, exponent);
}
}  // namespace

float CNetworkMenuCommonMover::ParamForward(float p) const { return Sharpened(p, kCommonSharpen); }
float CNetworkMenuCommonMover::ParamBackward(float p) const { return PowF(p, kCommonSoften); }

float CNetworkMenuMatchingDialogMover::ParamForward(float p) const { return Sharpened(p, kMatchingSharpen); }
float CNetworkMenuMatchingDialogMover::ParamBackward(float p) const { return PowF(p, kMatchingSoften); }

void CDestinationMover::Reset() { *this = CDestinationMover(); }

void CDestinationMover::ResetAt(int32_t at) {
    Reset();
    value = at;
}

void CDestinationMover::Start(int32_t fromValue, int32_t toValue, int32_t frameCount) {
    Reset();
    from = fromValue;
    to = toValue;
    frames = AtLeastOne(frameCount);
    slowFrames = 0;
    // The remainder keeps the sign of the distance, so the division is exact.
    const int64_t distance = int64_t(to) - int64_t(from);
    const int64_t remainder = distance % frames;
    extra = int32_t(std::llabs(remainder));
    stepSize = int32_t((distance - remainder) / frames);
    value = from;
    startStep = stepSize;
    startExtra = extra;
    slowAmount = slowExtra = startSlowExtra = 0;
    alpha = 0;
    count = 0;
    state = kDestinationForward;
}

void CDestinationMover::StartBack() {
    value = to;
    stepSize = startStep;
    extra = startExtra;
    slowExtra = startSlowExtra;
    alpha = 255;
    count = 0;
    state = kDestinationBackward;
}

namespace {
// One unit further from zero; 0 stays 0.
int32_t AwayFromZero(int32_t delta) { return delta > 0 ? delta + 1 : delta < 0 ? delta - 1 : delta; }
}  // namespace

void CDestinationMover::Advance(int32_t direction) {
    const int32_t run = AtLeastOne(frames);
    int32_t delta = direction * stepSize;
    if (extra > 0) {
        delta = AwayFromZero(delta);
        --extra;
    }
    if (slowFrames > 0 && count >= run - slowFrames) {
        stepSize -= slowAmount;
        delta -= direction * slowAmount;
        if (slowExtra > 0) {
            delta = AwayFromZero(delta);
            --slowExtra;
        }
    }
    value += delta;
    ++count;
    alpha += direction * int32_t(255.0f / float(run));
    if (count < run) return;
    const bool forward = direction > 0;
    value = forward ? to : from;
    alpha = forward ? 255 : 0;
    state = forward ? kDestinationArrived : kDestinationBackAtStart;
}

void CDestinationMover::StepForward() { Advance(1); }
void CDestinationMover::StepBack() { Advance(-1); }

void CDestinationMover::Step(bool backward) {
    if (backward)
        StepBack();
    else
        StepForward();
}

void CDestinationMover::Update() {
    if (state == kDestinationForward)
        StepForward();
    else if (state == kDestinationBackward)
        StepBack();
}

void NetPointMover::Clear() { *this = NetPointMover(); }

void NetPointMover::Init(int32_t atX, int32_t atY) {
    Clear();
    x = float(atX);
    y = float(atY);
    state = kPointAtRest;
}

void NetPointMover::Aim(int32_t toX, int32_t toY) {
    targetX = float(toX);
    targetY = float(toY);
    const float dx = targetX - x, dy = targetY - y;
    angle = float(std::atan2(double(dy), double(dx)));
    const float flight = float(std::sqrt(double(dx * dx + dy * dy))) * 0.1f;
    vx = float(std::cos(double(angle))) * flight;
    vy = float(std::sin(double(angle))) * flight;
}

void NetPointMover::MoveTo(int32_t toX, int32_t toY) {
    Aim(toX, toY);
    state = kPointMoving;
}

void NetPointMover::Advance() {
    constexpr float kSlowest = 5.0f;
    x = x + vx;
    y = y + vy;
    vx = vx * decay;
    vy = vy * decay;
    if (float(std::sqrt(double(vx * vx + vy * vy))) < kSlowest) {
        vx = kSlowest * float(std::cos(double(angle)));
        vy = kSlowest * float(std::sin(double(angle)));
    }
    const bool arrivedX = vx > 0.0f ? x >= targetX : x <= targetX;
    const bool arrivedY = vy > 0.0f ? y >= targetY : y <= targetY;
    if (arrivedX) x = targetX;
    if (arrivedY) y = targetY;
    if (arrivedX && arrivedY) state = kPointAtRest;
}

void NetPointMover::Update() {
    if (state == kPointMoving) Advance();
}

int32_t PosMover_StepRound(CPosMoverBase& mover, int32_t state, bool closeRequest) {
    switch (state) {
    case 1:
        mover.Update();
        return mover.AtRest() ? 2 : 1;
    case 2:
        if (!closeRequest) return 2;
        mover.PlayBack();
        return 3;
    case 3:
        mover.Update();
        return mover.AtRest() ? 4 : 3;
    default: return state;
    }
}

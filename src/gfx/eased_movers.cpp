/*
 * Animates integer values frame by frame: eased and linear moves in one or two dimensions, alpha
 * fades, quarter-sine sways and hops, and random shakes. The caller owns a record per effect,
 * starts it, then steps it and reads the position from its fields. Nothing is remembered outside
 * those records. The movers share an ease timer and one interpolation, and a hop wraps a sway. A
 * shake slot holds one shake at a time, and a new one must match or beat its level, then its
 * weight.
 */
#include "gfx/eased_movers.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "files/det_math.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

double SinDegrees(double degrees) { return DetSin(degrees * kPi / 180.0); }

// A range of zero or less gives 0 rather than asking the source for it.
int32_t Random(ShakeRandom random, int32_t range) { return range > 0 && random ? random(range) : 0; }

// The difference is taken in 64 bits so that far-apart ends cannot overflow. From 100 to 200 at
// 0.25 gives 125.
int32_t Lerp(int32_t from, int32_t to, float factor) {
    return Trunc_ToInt32(float(int64_t(to) - from) * factor + float(from));
}

using TimerStart = bool (*)(EaseTimer*, int32_t);

// When the timer reports that it is already finished, the value jumps to the target but the return
// is 0, so read the value field for the position.
int32_t StartMover(EaseMover* mover, int32_t a, int32_t b, int32_t n, TimerStart start) {
    mover->mode = 1;
    mover->start = a;
    mover->target = b;
    if (start(&mover->timer, n)) {
        mover->mode = 0;
        mover->value = b;
        return 0;
    }
    mover->value = Lerp(a, b, mover->timer.value);
    return mover->value;
}

// The timer's result can be ignored, because EaseMover2D_Value sees a finished timer itself and
// goes to the target. The ends must be stored before that call.
void StartMover2D(EaseMover2D* mover, int32_t mode, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t n,
                  TimerStart start) {
    mover->mode = mode;
    start(&mover->timer, n);
    mover->startX = x0;
    mover->startY = y0;
    mover->targetX = x1;
    mover->targetY = y1;
    EaseMover2D_Value(mover);
}

// Moves an amplitude toward 0 by step, never across it.
int32_t Decay(int32_t amplitude, int32_t step) {
    // Zero has to leave here, or the lines below would turn it into step. Otherwise a change of
    // sign means the step overshot: 5 less 8 is -3, so 0.
    if (amplitude == 0) return 0;
    const int32_t next = amplitude > 0 ? amplitude - step : amplitude + step;
    return (amplitude > 0 && next < 0) || (amplitude < 0 && next > 0) ? 0 : next;
}

// Levels above the endless level ignore the end and keep running. Others fall to kind 1 at level 0
// with no offset.
void EndShake(ShakeSlot* slot) {
    if (slot->level > kShakeEndlessLevel) return;
    slot->kind = 1;
    slot->level = 0;
    slot->x = slot->y = 0;
}

// Kinds 5-7: the amplitudes swing back from their full size to 0 along a
// quarter sine over p2 frames; p4 scales the result (0 holds still).
void StepSwing(ShakeSlot* slot, ShakeRandom random) {
    int32_t* p = slot->p;
    if (p[2] <= 0) {
        EndShake(slot);
        return;
    }
    // The angle runs from 0 towards 90 degrees: at frame 4 of 12 it is 30, the sine is 0.5 and
    // about half the amplitude is left.
    const double s = SinDegrees(double(p[3]) * 90.0 / double(p[2]));
    const int32_t ax = Trunc_ToInt32(p[0] - s * p[0]);
    const int32_t ay = Trunc_ToInt32(p[1] - s * p[1]);
    if (slot->kind == 7) {
        slot->x = Random(random, ax) * p[4];
        slot->y = Random(random, ay) * p[4];
    } else {
        slot->x = ax * p[4];
        slot->y = ay * p[4];
    }
    // The last step ends the shake at once, so its offset is replaced by 0. An endless shake keeps
    // counting past p2.
    if (++p[3] >= p[2]) EndShake(slot);
}

}  // namespace

// Leaves the old target in place, so EaseMover_Value would still answer that target instead of 0.
void EaseMover_Reset(EaseMover* mover) {
    mover->mode = 0;
    mover->value = 0;
}

int32_t EaseMover_Start(EaseMover* mover, int32_t a, int32_t b, int32_t n) {
    return StartMover(mover, a, b, n, EaseTimer_StartQuadIn);
}

int32_t EaseMover_StartOut(EaseMover* mover, int32_t a, int32_t b, int32_t n) {
    return StartMover(mover, a, b, n, EaseTimer_StartQuadOut);
}

// A mover at rest returns -1 (mode 0 less 1) and keeps its value. The step that finishes returns
// the exact target.
int32_t EaseMover_Step(EaseMover* mover) {
    if (mover->mode != 1) return mover->mode - 1;
    if (EaseTimer_Step(&mover->timer)) mover->mode = 0;
    return EaseMover_Value(mover);
}

// Reading can also end the move: once the timer has run out, the mode drops to 0 and the target is
// returned without interpolation.
int32_t EaseMover_Value(EaseMover* mover) {
    if (mover->timer.frame >= mover->timer.length) mover->mode = 0;
    mover->value = mover->mode == 0 ? mover->target : Lerp(mover->start, mover->target, mover->timer.value);
    return mover->value;
}

void EaseMover2D_Start(EaseMover2D* mover, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t n) {
    StartMover2D(mover, kEase2DEased, x0, y0, x1, y1, n, EaseTimer_StartQuadIn);
}

void EaseMover2D_StartLinear(EaseMover2D* mover, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t n) {
    // The timer's curve does not matter here, since the linear branch uses only its frame and
    // length.
    StartMover2D(mover, kEase2DLinear, x0, y0, x1, y1, n, EaseTimer_StartQuadOut);
}

void EaseMover2D_StartOut(EaseMover2D* mover, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t n) {
    StartMover2D(mover, kEase2DEased, x0, y0, x1, y1, n, EaseTimer_StartQuadOut);
}

void EaseMover2D_Step(EaseMover2D* mover) {
    if (mover->mode != kEase2DEased && mover->mode != kEase2DLinear) return;
    EaseTimer_Step(&mover->timer);
    EaseMover2D_Value(mover);
}

// The finished test comes first, which also keeps a zero length away from the division. Linear
// moves divide in integers and drop the fraction: from 0 to 10 over 4 frames, frame 1 gives 2 and
// frame 3 gives 7.
void EaseMover2D_Value(EaseMover2D* mover) {
    const EaseTimer& timer = mover->timer;
    if (timer.frame >= timer.length) mover->mode = kEase2DDone;
    switch (mover->mode) {
    case kEase2DEased:
        mover->x = Lerp(mover->startX, mover->targetX, timer.value);
        mover->y = Lerp(mover->startY, mover->targetY, timer.value);
        break;
    case kEase2DLinear:
        mover->x = mover->startX + int32_t(int64_t(mover->targetX - mover->startX) * timer.frame / timer.length);
        mover->y = mover->startY + int32_t(int64_t(mover->targetY - mover->startY) * timer.frame / timer.length);
        break;
    default:
        mover->x = mover->targetX;
        mover->y = mover->targetY;
        break;
    }
}

// Mode 1 climbs and mode 0 descends. Landing exactly on the limit still returns 1: from 8 by 2 to
// a limit of 10, the first step gives 10 and 1, the next is cut back to 10 and gives 0.
int32_t LinearApproach_Step(LinearApproach* approach) {
    switch (approach->mode) {
    case 1:
        approach->value += approach->step;
        if (approach->value > approach->limit) {
            approach->value = approach->limit;
            return 0;
        }
        return 1;
    case 0:
        approach->value -= approach->step;
        if (approach->value < approach->limit) {
            approach->value = approach->limit;
            return 0;
        }
        return 1;
    default: return 0;
    }
}

void AlphaFade_Reset(AlphaFade* fade) { *fade = AlphaFade{}; }

// A gradual fade starts from the current alpha, so reversing one halfway causes no jump.
void AlphaFade_StartOut(AlphaFade* fade, bool instant) {
    fade->mode = instant ? kAlphaFadeNone : kAlphaFadeOut;
    fade->speed = kAlphaFadeSpeed;
    if (instant) fade->alpha = 0;
}

void AlphaFade_StartIn(AlphaFade* fade, bool instant) {
    fade->mode = instant ? kAlphaFadeNone : kAlphaFadeIn;
    fade->speed = kAlphaFadeSpeed;
    if (instant) fade->alpha = 255;
}

void AlphaFade_Step(AlphaFade* fade) {
    if (fade->mode == kAlphaFadeOut) {
        fade->alpha -= fade->speed;
        if (fade->alpha <= 0) {
            fade->alpha = 0;
            fade->mode = kAlphaFadeNone;
        }
    } else if (fade->mode == kAlphaFadeIn) {
        fade->alpha += fade->speed;
        if (fade->alpha > 254) {
            fade->alpha = 255;
            fade->mode = kAlphaFadeNone;
        }
    }
}

// Counts before taking the sine, so the first step already moves and the step where counter equals
// period reaches full amplitude. That last step returns 0 yet still writes the output. A period of
// zero or less gives full amplitude at once.
int32_t QuarterSineSway_Step(QuarterSineSway* sway) {
    if (sway->counter >= sway->limit) return 0;
    ++sway->counter;
    const double s = sway->period > 0 ? SinDegrees(double(sway->counter) * 90.0 / double(sway->period)) : 1.0;
    sway->output = Trunc_ToInt32(s * sway->amplitude) * sway->sign;
    return sway->counter < sway->limit ? 1 : 0;
}

void SineHop_Start(SineHop* hop, int32_t kind, int32_t amplitude, bool mirrored) {
    const bool known = (kind >= 1 && kind <= 4) || (kind >= 11 && kind <= 14);
    if (!known) kind = 1;
    // Mirroring swaps the two horizontal kinds, 3 with 4 and 13 with 14; vertical kinds stay as
    // they are.
    if (mirrored) {
        if (kind == 3 || kind == 13) ++kind;
        else if (kind == 4 || kind == 14) --kind;
    }
    // Kinds 1-4 take 12 frames and 11-14 take 6. Odd kinds move in the negative direction, even
    // ones in the positive.
    const int32_t frames = kind <= 4 ? 12 : 6;
    hop->kind = kind;
    hop->sway = QuarterSineSway{0, frames, frames, amplitude, kind % 2 == 1 ? -1 : 1, 0};
    hop->x = hop->y = 0;
}

void SineHop_Step(SineHop* hop) {
    if (hop->kind == 0) return;
    // The full height shows for one frame before the record resets.
    if (hop->sway.counter >= hop->sway.limit) {
        *hop = SineHop{};
        return;
    }
    QuarterSineSway_Step(&hop->sway);
    // Kinds 11-14 fold onto 1-4, so 13 moves x just as 3 does.
    const int32_t axisKind = hop->kind > 10 ? hop->kind - 10 : hop->kind;
    (axisKind <= 2 ? hop->y : hop->x) = hop->sway.output;
}

int32_t Jitter_Value(ShakeRandom random, int32_t base, int32_t range) { return Random(random, range) + base; }

// Ranks shakes of equal level. Kinds 5-7 weigh amplitude times the frames left, halved: 10 and 6
// over 20 frames weigh 160, but 40 once 15 have passed, so an ageing shake is easier to replace.
int64_t ShakeSlot_Weight(int32_t kind, const int32_t (&p)[5]) {
    const auto sq = [](int32_t v) { return int64_t(v) * v; };
    switch (kind) {
    case 1: return INT_MAX;
    case 2: return sq(p[3]) + sq(p[1]);
    case 3: return (int64_t(p[3]) + p[1]) * p[4];
    case 4: return sq(p[0]) + sq(p[1]);
    case 5:
    case 6:
    case 7: return (int64_t(p[1]) + p[0]) * std::llabs(int64_t(p[3]) - p[2]) / 2;
    case 8:
    case 9: return sq(p[1]);
    default: return 0;
    }
}

void ShakeSlot_Start(ShakeSlot* slot, int32_t kind, int32_t level, const int32_t (&p)[5]) {
    if (level < slot->level) return;
    // A tie goes to the new shake. Kind 1 weighs INT_MAX, so a slot that EndShake left at level 0
    // turns away lighter level-0 shakes, while level 1 gets in.
    if (level == slot->level && ShakeSlot_Weight(kind, p) < ShakeSlot_Weight(slot->kind, slot->p)) return;
    int32_t* q = slot->p;
    switch (kind) {
    case 0:
    case 1:
        slot->kind = kind;
        slot->level = 0;
        return;
    case 2:
    case 4: std::copy(p, p + 4, q); break;
    case 3: std::copy(p, p + 5, q); break;
    case 5:
    case 6:
    case 7:
        std::copy(p, p + 3, q);
        // The frame counter restarts whatever the caller passed. Kind 6 gets factor 0, so it
        // occupies the slot for p2 frames without moving anything.
        q[3] = 0;
        q[4] = kind == 6 ? 0 : 1;
        break;
    case 8:
    case 9: std::copy(p, p + 2, q); break;
    default: break;
    }
    slot->kind = kind;
    slot->level = level;
}

void ShakeSlot_Step(ShakeSlot* slot, ShakeRandom random) {
    int32_t* p = slot->p;
    switch (slot->kind) {
    case 1:
        slot->x = slot->y = 0;
        if (slot->level < 0) slot->kind = slot->level = 0;
        break;
    case 2:
    case 3:
        slot->x = p[0] + Random(random, p[1]);
        slot->y = p[2] + Random(random, p[3]);
        // Kind 3 is kind 2 with a countdown in p4; kind 2 runs until another shake replaces it.
        if (slot->kind == 3 && --p[4] <= 0) EndShake(slot);
        break;
    case 4:
        // Amplitudes are in 256ths: with 512, draws from 0 to 1023 end up between -2 and 1.
        slot->x = p[0] != 0 ? (Random(random, 2 * p[0]) - p[0]) / 256 : 0;
        slot->y = p[1] != 0 ? (Random(random, 2 * p[1]) - p[1]) / 256 : 0;
        p[0] = Decay(p[0], p[2]);
        p[1] = Decay(p[1], p[3]);
        if (p[0] == 0 && p[1] == 0) EndShake(slot);
        break;
    case 5:
    case 6:
    case 7: StepSwing(slot, random); break;
    // Kinds 8 and 9 write one axis, leave the other at its last value and have no countdown.
    case 8: slot->y = p[0] + Random(random, p[1]); break;
    case 9: slot->x = p[0] + Random(random, p[1]); break;
    default: break;
    }
}

// Small per-frame records with which the story and dialogue screens move
// pictures, fade them and shake the screen: an eased value, an eased point,
// a linear approach, an alpha fade, quarter-sine sways and hops, and a shake
// slot whose offsets are added to what is drawn. The owner steps each record
// once a frame and reads it after the step; a finished record keeps showing
// its target (or zero offsets).
#pragma once
#include <cstdint>

#include "shell/ease_timer.h"

// The random source of the jitters and shakes: 0 to range - 1.
using ShakeRandom = int32_t (*)(int32_t range);

// An eased value from start to target.
struct EaseMover {
    int32_t mode = 0;  // 0 done, 1 moving
    EaseTimer timer;
    int32_t start = 0;
    int32_t target = 0;
    int32_t value = 0;
};

// Mode 0 and value 0.
void EaseMover_Reset(EaseMover* mover);
// From a to b over n frames on the quadratic-in curve (the Out form: the
// quadratic-out curve). Answers the first value; with n <= 0 the mover is
// done at once, shows b and answers 0.
int32_t EaseMover_Start(EaseMover* mover, int32_t a, int32_t b, int32_t n);
int32_t EaseMover_StartOut(EaseMover* mover, int32_t a, int32_t b, int32_t n);
// One frame further; answers the value, or -1 without a change once done.
int32_t EaseMover_Step(EaseMover* mover);
// The value at the current frame, without stepping.
int32_t EaseMover_Value(EaseMover* mover);

enum EaseMover2DMode : int32_t {
    kEase2DDone = 0,
    kEase2DEased = 1,
    kEase2DLinear = 2,
};

struct EaseMover2D {
    int32_t mode = kEase2DDone;
    EaseTimer timer;
    int32_t startX = 0, startY = 0;
    int32_t targetX = 0, targetY = 0;
    int32_t x = 0, y = 0;
};

// Eased on the quadratic-in curve, linear, or eased on the quadratic-out
// curve; each shows its first point at once.
void EaseMover2D_Start(EaseMover2D* mover, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t n);
void EaseMover2D_StartLinear(EaseMover2D* mover, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t n);
void EaseMover2D_StartOut(EaseMover2D* mover, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t n);
void EaseMover2D_Step(EaseMover2D* mover);
void EaseMover2D_Value(EaseMover2D* mover);

// A value that moves by step each frame until it passes its limit.
struct LinearApproach {
    int32_t mode = 0;  // 1 up, 0 down
    int32_t value = 0;
    int32_t limit = 0;
    int32_t step = 0;
};
// 1 while moving, 0 once the limit was reached (and in other modes).
int32_t LinearApproach_Step(LinearApproach* approach);

enum AlphaFadeMode : int32_t {
    kAlphaFadeNone = 0,
    kAlphaFadeOut = 1,
    kAlphaFadeIn = 2,
};

struct AlphaFade {
    int32_t mode = kAlphaFadeNone;
    int32_t alpha = 255;
    int32_t speed = 0;
};
constexpr int32_t kAlphaFadeSpeed = 8;

void AlphaFade_Reset(AlphaFade* fade);
// Fades at 8 a frame, or jumps to the end at once when instant.
void AlphaFade_StartOut(AlphaFade* fade, bool instant);
void AlphaFade_StartIn(AlphaFade* fade, bool instant);
void AlphaFade_Step(AlphaFade* fade);

// int(sin(counter x 90 / period degrees) x amplitude) x sign: from 0 to
// +-amplitude over period frames, stepped until the counter reaches limit.
struct QuarterSineSway {
    int32_t counter = 0;
    int32_t period = 1;
    int32_t limit = 0;
    int32_t amplitude = 0;
    int32_t sign = 1;
    int32_t output = 0;
};
// Answers 1 while the counter is below its limit, 0 once there.
int32_t QuarterSineSway_Step(QuarterSineSway* sway);

// A quick quarter-sine hop of a picture along one axis. Kinds 1, 2, 11 and
// 12 move y, kinds 3, 4, 13 and 14 move x; kinds 1-4 take 12 frames and
// 11-14 take 6; odd kinds move toward negative values.
struct SineHop {
    int32_t kind = 0;
    QuarterSineSway sway;
    int32_t x = 0;
    int32_t y = 0;
};
// A mirrored picture swaps the x directions; an unknown kind becomes 1.
void SineHop_Start(SineHop* hop, int32_t kind, int32_t amplitude, bool mirrored);
// Once the hop ends, the record is back to zero.
void SineHop_Step(SineHop* hop);

// A random jitter: base + random(range).
int32_t Jitter_Value(ShakeRandom random, int32_t base, int32_t range);

// Shake kinds: 0 none, 1 still, 2 endless jitter, 3 counted jitter, 4
// decaying jitter, 5-7 quarter-sine swings (6 holds still), 8 vertical and
// 9 horizontal jitter.
constexpr int32_t kShakeKindCount = 10;
// A shake above this level never ends on its own.
constexpr int32_t kShakeEndlessLevel = 0xFFFF;

struct ShakeSlot {
    int32_t kind = 0;
    int32_t level = 0;
    int32_t p[5] = {};
    int32_t x = 0;
    int32_t y = 0;
};

// How strong a shake of the kind with these parameters is; a request of the
// running level replaces the running shake only when not weaker.
int64_t ShakeSlot_Weight(int32_t kind, const int32_t (&p)[5]);
void ShakeSlot_Start(ShakeSlot* slot, int32_t kind, int32_t level, const int32_t (&p)[5]);
void ShakeSlot_Step(ShakeSlot* slot, ShakeRandom random);

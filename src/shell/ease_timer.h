// The easing curves of the scene procedures and a frame-counted timer that
// walks one of them from 0 to 1.
#pragma once
#include <cstdint>

enum EaseCurve : int32_t {
    kEaseLinear = 0,
    kEaseQuadOut = 1,
    kEaseQuadIn = 2,
    kEaseInOut = 3,
    kEaseOutIn = 4,
};

// The curve's value at t (0-1) in single precision; the caller keeps type
// within 0-4.
float Ease_Calc(int32_t type, float t);

// Curve 1-5 is Ease_Calc type curve - 1; 0 or any other value means no
// curve (the value stays 1.0).
struct EaseTimer {
    int32_t curve = 0;
    int32_t frame = 1;
    int32_t length = 1;
    float value = 1.0f;
};

// Curve 0, frame 1, length 1, value 1.0: a finished timer.
void EaseTimer_Reset(EaseTimer* timer);
// Start over n frames on the quadratic-out or quadratic-in curve; true when
// n < 1, the timer then being finished at once (frame 1, length 1).
bool EaseTimer_StartQuadOut(EaseTimer* timer, int32_t n);
bool EaseTimer_StartQuadIn(EaseTimer* timer, int32_t n);
// One frame further (never past the length); true once finished.
bool EaseTimer_Step(EaseTimer* timer);

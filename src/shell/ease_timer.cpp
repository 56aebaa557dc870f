/*
 * Computes quadratic easing values and advances a timer through them one frame per step. Both
 * start calls pass their curve to Start, which sets the frame range and the first value;
 * EaseTimer_Step then moves the frame and recomputes the value through CurveValue. Start keeps
 * length at 1 or more, which the division in CurveValue relies on.
 */
#include "shell/ease_timer.h"

#include <algorithm>

namespace {
constexpr int32_t kCurveQuadOut = kEaseQuadOut + 1;
constexpr int32_t kCurveQuadIn = kEaseQuadIn + 1;
constexpr int32_t kLastCurve = kEaseOutIn + 1;

float Square(float v) { return v * v; }

float CurveValue(const EaseTimer& timer) {
    if (timer.curve < 1 || timer.curve > kLastCurve) return 1.0f;
    return Ease_Calc(timer.curve - 1, float(timer.frame) / float(timer.length));
}

bool Start(EaseTimer* timer, int32_t curve, int32_t n) {
    timer->curve = curve;
    // With n = 0 this gives frame 1 of length 1, so t is 1 and the value is already 1.0.
    timer->frame = n < 1 ? 1 : 0;
    timer->length = std::max(n, 1);
    timer->value = CurveValue(*timer);
    return n < 1;
}
}  // namespace

float Ease_Calc(int32_t type, float t) {
    switch (type) {
    case kEaseQuadOut: return 1.0f - Square(1.0f - t);
    case kEaseQuadIn: return Square(t);
    case kEaseInOut:
        if (t <= 0.5f) return Square(2.0f * t) * 0.5f;
        return (1.0f - Square(1.0f - 2.0f * (t - 0.5f))) * 0.5f + 0.5f;
    case kEaseOutIn:
        if (t <= 0.5f) return (1.0f - Square(1.0f - 2.0f * t)) * 0.5f;
        return Square(2.0f * (t - 0.5f)) * 0.5f + 0.5f;
    default: return t;
    }
}

void EaseTimer_Reset(EaseTimer* timer) { *timer = EaseTimer{}; }

bool EaseTimer_StartQuadOut(EaseTimer* timer, int32_t n) { return Start(timer, kCurveQuadOut, n); }
bool EaseTimer_StartQuadIn(EaseTimer* timer, int32_t n) { return Start(timer, kCurveQuadIn, n); }

bool EaseTimer_Step(EaseTimer* timer) {
    if (timer->frame < timer->length) ++timer->frame;
    timer->value = CurveValue(*timer);
    return timer->frame >= timer->length;
}

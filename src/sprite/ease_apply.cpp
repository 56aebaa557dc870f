/*
 * Maps a blend fraction to an eased one with polynomial curves; the two-part kinds stretch each
 * half of the range to 0..1 and reuse the quadratic curves.
 */
#include "sprite/ease_apply.h"

namespace {
float Square(float v) { return v * v; }
float EaseOut(float t) { return 1.0f - Square(1.0f - t); }
}  // namespace

float Ease_Apply(int32_t kind, float t) {
    switch (kind) {
        case 0:
            return t;
        case 1:
            return t * t;
        case 3:
            return Square(t * t);
        case 4:
            return 1.0f - Square(Square(1.0f - t));
        case 5:
            // At t = 0.25 this gives 0.5^2 / 2 = 0.125; both halves meet at 0.5.
            if (t <= 0.5f) return Square(2.0f * t) / 2.0f;
            return 0.5f + EaseOut(2.0f * t - 1.0f) / 2.0f;
        case 6:
            if (t <= 0.5f) return EaseOut(2.0f * t) / 2.0f;
            return 0.5f + Square(2.0f * t - 1.0f) / 2.0f;
        default:  // 2 and every unknown kind
            return EaseOut(t);
    }
}

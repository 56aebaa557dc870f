/*
 * Glides a point in a straight line: SetTarget fixes both ends, then each Step recomputes the
 * position from the start, so rounding never accumulates.
 */
#include "scene/ui_lerp_mover.h"

namespace {
int32_t Lerp(int32_t from, int32_t to, int32_t frame, int32_t frames) {
    // The product is 64-bit so that it cannot overflow; 0 to 10 over 4 frames gives 2, 5, 7.
    return from + int32_t(int64_t(to - from) * frame / frames);
}
}  // namespace

void UiLerpMover::SetTarget(int32_t toX, int32_t toY, int32_t count) {
    startX = x;
    startY = y;
    endX = toX;
    endY = toY;
    frame = 0;
    frames = count;
    active = 1;
    if (count <= 0) {
        frame = frames = 0;
        x = endX;
        y = endY;
        active = 0;
    }
}

void UiLerpMover::Step() {
    if (!active) return;
    ++frame;
    if (frame >= frames) {
        x = endX;
        y = endY;
        active = 0;
    } else {
        x = Lerp(startX, endX, frame, frames);
        y = Lerp(startY, endY, frame, frames);
    }
    if (targetX) *targetX = x;
    if (targetY) *targetY = y;
}

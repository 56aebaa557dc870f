/*
 * Steps labels and cursors one frame at a time: a started slide or fade counts its frames and ends
 * itself, while a tween counts down the steps TweenTo set.
 */
#include "menu/menu_label.h"

#include <algorithm>

namespace {
constexpr int32_t kSlideFrames = 5;
// Five steps of 51 make 255, so one slide covers the whole alpha range.
constexpr int32_t kAlphaStep = 51;
}  // namespace

void MainMenuLabel_Step(MainMenuLabel& label) {
    if (label.AtRest()) return;
    const int32_t sign = label.state == kLabelSlidingIn ? 1 : -1;
    label.x += sign * label.dx;
    if (label.fade) label.alpha = std::clamp(label.alpha + sign * kAlphaStep, 0, 255);
    if (++label.frame >= kSlideFrames) {
        label.frame = 0;
        label.state = kLabelAtRest;
    }
}

void MainMenuCursor::TweenTo(int32_t toX, int32_t toY, int32_t steps) {
    targetX = toX;
    targetY = toY;
    // At least one step keeps the divisions defined. From 0 to 17 in 5 steps moves 3 a frame: 12
    // after four, then 17.
    tweenSteps = std::max(steps, 1);
    tweenDx = (toX - x) / tweenSteps;
    tweenDy = (toY - y) / tweenSteps;
}

void MainMenuCursor_Step(MainMenuCursor& cursor) {
    if (cursor.kind == kCursorTween) {
        if (cursor.tweenSteps <= 0) return;
        // The steps truncate; the last one lands on the target whatever they lost.
        if (--cursor.tweenSteps == 0) {
            cursor.x = cursor.targetX;
            cursor.y = cursor.targetY;
        } else {
            cursor.x += cursor.tweenDx;
            cursor.y += cursor.tweenDy;
        }
        return;
    }
    if (cursor.fadeState == kCursorFadeDone) return;
    if (cursor.fadeState == kCursorFadeIn) {
        cursor.x += cursor.stepX;
        cursor.alpha = std::min(cursor.alpha + kAlphaStep, 255);
    } else {
        cursor.alpha = std::max(cursor.alpha - kAlphaStep, 0);
    }
    if (++cursor.fadeFrame < kSlideFrames) return;
    // Alpha has reached 0 by now, so the jump back home is not seen.
    if (cursor.fadeState == kCursorFadeOut) cursor.x = cursor.homeX;
    cursor.fadeState = kCursorFadeDone;
}

/*
 * Runs a value in a straight line from a start to an end over a number of frames. A caller sets
 * the range and length, steps once per frame and reads the current value; a fade is done when its
 * frame count reaches its length.
 */
#include "gfx/frame_fade.h"

namespace {
constexpr int32_t kSpeedFrames[] = {180, 135, 90, 60, 40, 20};
constexpr int32_t kImmediateSpeed = 6;

void FinishFade(FrameFade* fade) {
    // A length of 1 rather than 0 keeps the division in FrameFade_Value valid and still reads as
    // done.
    fade->totalFrames = 1;
    fade->currentFrame = 1;
}
}  // namespace

void FrameFade_Clear(FrameFade* fade) {
    *fade = FrameFade{};
    FinishFade(fade);
}

// Returns 1 when the fade is finished at once, 0 when there are frames to run.
int FrameFade_SetFrames(FrameFade* fade, int32_t frames) {
    if (frames <= 0) {
        FinishFade(fade);
        return 1;
    }
    fade->totalFrames = frames;
    fade->currentFrame = 0;
    return 0;
}

int FrameFade_Init(FrameFade* fade, int32_t start, int32_t end, int32_t frames) {
    FrameFade_SetRange(fade, start, end);
    fade->active = 1;
    FrameFade_ClearWords(fade);
    return FrameFade_SetFrames(fade, frames);
}

void FrameFade_SetRange(FrameFade* fade, int32_t start, int32_t end) {
    fade->start = start;
    fade->range = end - start;
}

// A speed outside 0 to 6 leaves the length and progress as they were.
void FrameFade_SetSpeed(FrameFade* fade, int32_t speed) {
    if (speed >= 0 && speed < kImmediateSpeed) {
        fade->totalFrames = kSpeedFrames[speed];
        fade->currentFrame = 0;
    } else if (speed == kImmediateSpeed) {
        FinishFade(fade);
    }
}

void FrameFade_FadeOut(FrameFade* fade, int32_t speed) {
    fade->active = 1;
    FrameFade_SetRange(fade, 255, 0);
    FrameFade_SetSpeed(fade, speed);
}

void FrameFade_FadeIn(FrameFade* fade, int32_t speed) {
    fade->active = 1;
    FrameFade_SetRange(fade, 0, 255);
    FrameFade_SetSpeed(fade, speed);
}

void FrameFade_Step(FrameFade* fade) {
    if (fade->active && fade->currentFrame < fade->totalFrames) ++fade->currentFrame;
}

int32_t FrameFade_Value(const FrameFade* fade) {
    // A record filled by hand may hold a zero length; it reads as finished.
    if (fade->totalFrames <= 0) return fade->start + fade->range;
    // The product is taken in 64 bits so it cannot overflow. Frame 5 of 20 from 0 to 255 gives 63;
    // from 255 to 0 the quotient is -63, giving 192.
    return int32_t(int64_t(fade->currentFrame) * fade->range / fade->totalFrames) + fade->start;
}

// An inactive fade is never done, even at its last frame.
bool FrameFade_IsDone(const FrameFade* fade) { return fade->active && fade->currentFrame == fade->totalFrames; }

int32_t FrameFade_IsActive(const FrameFade* fade) { return fade->active; }

void FrameFade_SetWords(FrameFade* fade, int32_t a, int32_t b, int32_t c) {
    fade->words[0] = a;
    fade->words[1] = b;
    fade->words[2] = c;
}

void FrameFade_ClearWords(FrameFade* fade) { FrameFade_SetWords(fade, 0, 0, 0); }

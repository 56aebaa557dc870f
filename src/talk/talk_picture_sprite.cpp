/*
 * Advances one picture's move and fade as two separate courses and draws the result. Starting a
 * course sets its counter, works out the progress and applies the first value at once; after that
 * each Step counts one frame and writes the new position or alpha. The last frame copies the exact
 * end value and makes the course idle. Draw only reads these fields.
 */
#include "talk/talk_picture_sprite.h"

#include "gfx/draw_list.h"
#include "gfx/dx_prim.h"
#include "shell/ease_timer.h"

namespace {

constexpr uint8_t kPictureFilterLinear = 2;

// Only codes outside 0-6 use the second argument: code 9 gives 1 frame through TalkFadeTime_Frames
// and 30 through the loose form.
int32_t FadeFrames(int32_t code, int32_t otherwise) {
    switch (code) {
    case 0:
    case 1: return 30;
    case 2: return 0;
    case 3: return 60;
    case 4: return 120;
    case 5: return 180;
    case 6: return 240;
    default: return otherwise;
    }
}

void StartCourse(TalkEasedCourse& course, int32_t curve, int32_t frames) {
    course.state = 1;
    course.curve = curve;
    // A course of no frames is one frame long and already at its end, so the
    // first application reaches the target.
    course.counter = frames > 0 ? 0 : 1;
    course.duration = frames > 0 ? frames : 1;
}

void UpdateProgress(TalkEasedCourse& course) {
    const float t = float(course.counter) / float(course.duration);
    // A curve outside 1-5 shows the end value at once, yet the course stays busy until its counter
    // reaches the duration.
    course.progress = course.curve >= kTalkCurveLinear && course.curve <= kTalkCurveOutIn
                          ? Ease_Calc(course.curve - 1, t)
                          : 1.0f;
}

void Advance(TalkEasedCourse& course) {
    if (course.counter < course.duration) ++course.counter;
    UpdateProgress(course);
}

// Truncates towards zero: 0 to 255 at 0.5 gives 127.
int32_t Between(int32_t from, int32_t to, float factor) { return int32_t(float(from) + float(to - from) * factor); }

}  // namespace

int32_t TalkFadeTime_Frames(int32_t code) { return FadeFrames(code, 1); }

int32_t TalkFadeTime_FramesLoose(int32_t code) { return FadeFrames(code, 30); }

void TalkPictureSprite::ResetFields() { *this = TalkPictureSprite{}; }

void TalkPictureSprite::StartMove(int32_t curve, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t frames) {
    StartCourse(move, curve, frames);
    move.state = kTalkMoveEased;
    startX = x0, startY = y0;
    endX = x1, endY = y1;
    UpdateProgress(move);
    ApplyMove();
}

void TalkPictureSprite::StartFade(int32_t curve, int32_t a0, int32_t a1, int32_t frames) {
    StartCourse(fade, curve, frames);
    startAlpha = a0;
    endAlpha = a1;
    UpdateProgress(fade);
    ApplyFade();
}

void TalkPictureSprite::ApplyMove() {
    if (move.counter >= move.duration) {
        move.state = kTalkMoveIdle;
        x = endX, y = endY;
    } else if (move.state == kTalkMoveEased) {
        x = Between(startX, endX, move.progress);
        y = Between(startY, endY, move.progress);
    } else {
        // 64 bits keep distance times counter from overflowing; 0 to 100 at frame 3 of 12 gives
        // 25.
        x = startX + int32_t(int64_t(endX - startX) * move.counter / move.duration);
        y = startY + int32_t(int64_t(endY - startY) * move.counter / move.duration);
    }
}

void TalkPictureSprite::ApplyFade() {
    if (fade.counter >= fade.duration) fade.state = 0;
    alpha = fade.state == 1 ? Between(startAlpha, endAlpha, fade.progress) : endAlpha;
}

void TalkPictureSprite::Step() {
    // Without a texture both courses stand still, and one that is running stays busy.
    if (!texture) return;
    if (move.state == kTalkMoveEased || move.state == kTalkMoveLinear) {
        Advance(move);
        ApplyMove();
    }
    if (fade.state == 1) {
        Advance(fade);
        ApplyFade();
    }
}

uint32_t TalkPictureSprite::Colour() const {
    // A multiplier of 256 leaves the value whole; 128 turns 255 into 127.
    const auto channel = [](int32_t value, int32_t multiplier) { return uint32_t(value * multiplier / 256) & 0xFF; };
    return (uint32_t(alpha) & 0xFF) << 24 | channel(red, redMul) << 16 | channel(green, greenMul) << 8 |
           channel(blue, blueMul);
}

void TalkPictureSprite::Draw(int32_t dx, int32_t dy) const {
    if (!texture) return;
    // A mirrored picture has a negative width, and halving it moves the left edge the other way:
    // at x 640 and width 200 the rectangle starts at 740 and runs back to 540, the same area as
    // unmirrored.
    const int32_t w = (mirror ? -width : width) * scale / 100;
    const int32_t h = height * scale / 100;
    const int32_t ax = hAnchor == 1 ? width / 2 : hAnchor == 2 ? -width / 2 : 0;
    const int32_t ay = vAnchor == 3 ? height / 2 : 0;
    int32_t left = x + ax + dx;
    int32_t top = y + ay + dy;
    if (anchorMode == kTalkAnchorBottomCentre) {
        left -= w / 2;
        top -= h;
    }
    // The filter mode is set outside the sprite, so it is put back after the draw is queued.
    const uint8_t saved = Dx_GetCurrentFilterMode();
    Dx_SetCurrentFilterMode(kPictureFilterLinear);
    DrawList_AddTexRect(nullptr, texture, left, top, w, h, 0, 0, DxTex_GetWidth(texture), DxTex_GetHeight(texture),
                        Colour(), 0, layer, 0);
    Dx_SetCurrentFilterMode(saved);
}

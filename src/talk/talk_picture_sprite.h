// The record that moves, fades, tints, mirrors and draws one talk picture:
// an eased or linear move of its anchor point, an eased alpha fade, a tint
// with per-channel multipliers (the engine dims characters who are not
// speaking with 128) and a draw into the default list with the anchor at the
// bottom centre or the top-left. Positions are pixels of the 1280 x 720
// reference screen.
#pragma once
#include <cstdint>

#include "gfx/dx_texture.h"

enum TalkMoveState : int32_t { kTalkMoveIdle = 0, kTalkMoveEased = 1, kTalkMoveLinear = 2 };
enum TalkAnchorMode : int32_t { kTalkAnchorBottomCentre = 0, kTalkAnchorTopLeft = 1 };

// Easing curves of moves and fades: curve n is Ease_Calc type n - 1; any
// other value jumps to the end.
enum TalkEaseCurve : int32_t {
    kTalkCurveLinear = 1,
    kTalkCurveDecelerate = 2,
    kTalkCurveAccelerate = 3,
    kTalkCurveInOut = 4,
    kTalkCurveOutIn = 5,
};

// Frames of a fade-time code: 0 and 1 give 30, 2 gives 0 (at once), 3 60,
// 4 120, 5 180, 6 240, any other code 1.
int32_t TalkFadeTime_Frames(int32_t code);
// The decoding for callers without a parameter record: codes outside 0-6
// give 30.
int32_t TalkFadeTime_FramesLoose(int32_t code);

// One eased course from a start to an end over a number of frames.
struct TalkEasedCourse {
    int32_t state = 0;
    int32_t curve = 0;
    int32_t counter = 1;
    int32_t duration = 1;
    float progress = 1.0f;
};

struct TalkPictureSprite {
    TalkEasedCourse move;
    int32_t startX = 0, startY = 0;
    int32_t endX = 0, endY = 0;
    int32_t x = 0, y = 0;
    TalkEasedCourse fade;
    int32_t startAlpha = 0, endAlpha = 0;
    int32_t alpha = 0;
    int32_t anchorMode = kTalkAnchorBottomCentre;
    DxTexHandle texture = nullptr;
    int32_t width = 0, height = 0;
    int32_t layer = 0;
    int32_t mirror = 0;
    int32_t scale = 100;
    // 1 shifts right by half the width, 2 left; 3 (vertical) shifts down by
    // half the height.
    int32_t hAnchor = 0;
    int32_t vAnchor = 0;
    int32_t red = 255, green = 255, blue = 255;
    int32_t redMul = 256, greenMul = 256, blueMul = 256;

    // Everything back to the values above; the texture is not freed here.
    void ResetFields();
    // Starts an eased move of the anchor point (state 1) and shows its first
    // point at once; 0 frames reach the end in this call.
    void StartMove(int32_t curve, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t frames);
    void StartFade(int32_t curve, int32_t a0, int32_t a1, int32_t frames);
    // One frame of the move and the fade; nothing without a texture.
    void Step();
    bool Idle() const { return move.state == kTalkMoveIdle && fade.state == 0; }
    // The vertex colour: alpha and the tint scaled by its multipliers.
    uint32_t Colour() const;
    // Queues the picture offset by (dx, dy) with linear filtering; nothing
    // without a texture.
    void Draw(int32_t dx, int32_t dy) const;

private:
    void ApplyMove();
    void ApplyFade();
};

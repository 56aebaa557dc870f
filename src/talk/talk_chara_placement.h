// Where talk characters stand and how they come and go: the named x
// positions of the current message configuration, the start and end kinds
// that pick a point, the enter and exit motion codes (written for the left
// side; side 1 uses the mirrored pair), the mirror rule and the rule that
// makes room when a second character arrives on an occupied side.
#pragma once
#include <cstdint>

constexpr int32_t kTalkScreenCentreX = 640;

// A motion's points on the x axis; y is always the configured character
// bottom (TalkConfig_CharaY).
struct TalkMotion {
    int32_t startX = 0;
    int32_t endX = 0;
};

// Start kinds: 0 left out, 1 right out, 2 left out back, 3 right out back,
// 4 centre, 10 left in, 11 right in, 12 left back, 13 right back, 20 and 21
// the left or right out point keeping the distance currentX stands from in;
// any other kind keeps currentX.
int32_t TalkStartKind_X(int32_t kind, int32_t currentX);
// End kinds: 0 left in, 1 right in, 2 left back, 3 right back, 4 centre,
// 5 centre left, 6 centre right; any other kind keeps givenX.
int32_t TalkEndKind_X(int32_t kind, int32_t givenX);

// The points of an enter motion code for a side, from a character at
// currentX. Codes outside the table keep both points at currentX.
TalkMotion TalkEnterMotion(int32_t code, int32_t side, int32_t currentX);
// The end of an exit motion code (the start is always currentX). Codes
// outside 0-6 keep currentX.
int32_t TalkExitMotionEnd(int32_t code, int32_t side, int32_t currentX);

// The mirror code of a flip type at x: -1 keeps the mirror flag, 0 clears
// it, 1 sets it. Type 0 keeps, 1 mirrors on the right half, 2 on the left
// half, 4 always; 3 and any other type clear.
int32_t TalkMirrorCode(int32_t flipType, int32_t x);

// What MakeRoom decided: whether the meeting was handled, the standing
// character's new x, and where the arriving one goes instead (when redirect).
struct TalkRoomResult {
    bool handled = false;
    bool redirect = false;
    int32_t standingX = 0;
    int32_t targetX = 0;
};
TalkRoomResult TalkMakeRoom(int32_t standingX, int32_t targetX);

// The in position of the half whose front or back position x is; false for
// the centre and any other x.
bool TalkInPositionOf(int32_t x, int32_t* inX);

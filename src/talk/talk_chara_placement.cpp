/*
 * Turns motion codes, point kinds and flip types into x coordinates for the talk's characters. An
 * enter code is looked up in a table of start and end kinds, picked by side, and the two kinds are
 * then resolved to points; an exit code is worked out by arithmetic and resolved through the start
 * kinds alone. Making room and finding the in position compare x values for exact equality, so
 * they recognise only characters standing exactly on a configured point. No state is kept here:
 * positions are read from the message configuration on each call.
 */
#include "talk/talk_chara_placement.h"

#include <initializer_list>

#include "talk/talk_message_config.h"

namespace {

// One side's in, front and back positions.
struct SidePositions {
    int32_t in, front, back;
};

SidePositions LeftSide() {
    return {TalkConfig_CharaX(kTalkPosLeftIn), TalkConfig_CharaX(kTalkPosLeftFront),
            TalkConfig_CharaX(kTalkPosLeftBack)};
}

SidePositions RightSide() {
    return {TalkConfig_CharaX(kTalkPosRightIn), TalkConfig_CharaX(kTalkPosRightFront),
            TalkConfig_CharaX(kTalkPosRightBack)};
}

// An enter code's start and end kinds for side 0 and side 1; a mirrored code
// reads the row of its partner with the sides exchanged.
struct EnterRow {
    int32_t code;
    // 0 when the row carries its own kinds; otherwise the partner code, which must be in the table
    // with kinds of its own, because the lookup follows one step only.
    int32_t mirrorOf;
    int32_t kinds[2][2];
};
// No case of TalkStartKind_X matches -1, so its default answers currentX and the motion starts
// where the character stands.
constexpr int32_t kCurrent = -1;
constexpr EnterRow kEnterRows[] = {
    {1, 0, {{0, 0}, {1, 1}}},         {2, 1, {}},  {3, 0, {{2, 2}, {3, 3}}},   {4, 3, {}},
    {11, 0, {{10, 0}, {11, 1}}},      {12, 11, {}}, {21, 0, {{10, 2}, {11, 3}}}, {22, 21, {}},
    {31, 0, {{12, 0}, {13, 1}}},      {32, 31, {}}, {40, 0, {{0, 4}, {1, 4}}},   {41, 40, {}},
    {42, 0, {{4, 0}, {4, 1}}},        {43, 42, {}}, {44, 0, {{4, 4}, {4, 4}}},   {45, 0, {{0, 5}, {1, 6}}},
    {46, 45, {}},                     {50, 0, {{kCurrent, 0}, {kCurrent, 1}}},   {51, 50, {}},
    {52, 0, {{kCurrent, 4}, {kCurrent, 4}}}, {53, 0, {{kCurrent, 5}, {kCurrent, 6}}}, {54, 53, {}},
};

const EnterRow* FindEnterRow(int32_t code) {
    for (const EnterRow& row : kEnterRows)
        if (row.code == code) return &row;
    return nullptr;
}

}  // namespace

int32_t TalkStartKind_X(int32_t kind, int32_t currentX) {
    switch (kind) {
    case 0: return TalkConfig_CharaX(kTalkPosLeftOut);
    case 1: return TalkConfig_CharaX(kTalkPosRightOut);
    case 2: return TalkConfig_CharaX(kTalkPosLeftOutBack);
    case 3: return TalkConfig_CharaX(kTalkPosRightOutBack);
    case 4: return TalkConfig_CharaX(kTalkPosCentre);
    case 10: return TalkConfig_CharaX(kTalkPosLeftIn);
    case 11: return TalkConfig_CharaX(kTalkPosRightIn);
    case 12: return TalkConfig_CharaX(kTalkPosLeftBack);
    case 13: return TalkConfig_CharaX(kTalkPosRightBack);
    // With left out at -200 and left in at 300, a character at 340 ends at -160, still 40 from the
    // named point.
    case 20: return TalkConfig_CharaX(kTalkPosLeftOut) + currentX - TalkConfig_CharaX(kTalkPosLeftIn);
    case 21: return TalkConfig_CharaX(kTalkPosRightOut) + currentX - TalkConfig_CharaX(kTalkPosRightIn);
    default: return currentX;
    }
}

int32_t TalkEndKind_X(int32_t kind, int32_t givenX) {
    switch (kind) {
    case 0: return TalkConfig_CharaX(kTalkPosLeftIn);
    case 1: return TalkConfig_CharaX(kTalkPosRightIn);
    case 2: return TalkConfig_CharaX(kTalkPosLeftBack);
    case 3: return TalkConfig_CharaX(kTalkPosRightBack);
    case 4: return TalkConfig_CharaX(kTalkPosCentre);
    case 5: return TalkConfig_CharaX(kTalkPosCentreLeft);
    case 6: return TalkConfig_CharaX(kTalkPosCentreRight);
    default: return givenX;
    }
}

TalkMotion TalkEnterMotion(int32_t code, int32_t side, int32_t currentX) {
    TalkMotion motion{currentX, currentX};
    const EnterRow* row = FindEnterRow(code);
    if (!row) return motion;
    int32_t column = side != 0 ? 1 : 0;
    if (row->mirrorOf != 0) {
        row = FindEnterRow(row->mirrorOf);
        // Code 22 on side 0 reads row 21 with column 1, kinds 11 and 3: from right in to right
        // back.
        column ^= 1;
    }
    motion.startX = TalkStartKind_X(row->kinds[column][0], currentX);
    motion.endX = TalkEndKind_X(row->kinds[column][1], currentX);
    return motion;
}

int32_t TalkExitMotionEnd(int32_t code, int32_t side, int32_t currentX) {
    if (code < 1 || code > 6) return currentX;
    // Odd codes leave toward the side's own edge, even codes toward the other.
    const int32_t towardRight = (side != 0 ? 1 : 0) ^ (code % 2 == 0 ? 1 : 0);
    // Left-edge kinds for the code pairs 1-2, 3-4 and 5-6; the matching right-edge kind is the
    // next number. Code 4 on side 0 gives index 1 and towardRight 1, hence kind 3, right out back.
    static constexpr int32_t kLeftKinds[] = {0, 2, 20};
    return TalkStartKind_X(kLeftKinds[(code - 1) / 2] + towardRight, currentX);
}

int32_t TalkMirrorCode(int32_t flipType, int32_t x) {
    switch (flipType) {
    case 0: return -1;
    // An x of exactly 640 counts as the right half, so type 1 mirrors there and type 2 does not.
    case 1: return x >= kTalkScreenCentreX ? 1 : 0;
    case 2: return x < kTalkScreenCentreX ? 1 : 0;
    case 4: return 1;
    default: return 0;
    }
}

// Finds the side on which the standing character holds a position, trying the left first, and
// settles the meeting there. When none matches, or it stands at in while the target is off that
// side, handled stays false and both x values come back unchanged. handled can also be true with
// nothing moved, as when front is occupied and back is the target.
TalkRoomResult TalkMakeRoom(int32_t standingX, int32_t targetX) {
    TalkRoomResult result;
    result.standingX = standingX;
    result.targetX = targetX;
    for (const SidePositions& side : {LeftSide(), RightSide()}) {
        if (standingX == side.in) {
            if (targetX == side.in) {
                result.standingX = side.front;
                result.redirect = true;
                result.targetX = side.back;
            } else if (targetX == side.back) {
                result.standingX = side.front;
            } else if (targetX == side.front) {
                result.standingX = side.back;
            } else {
                continue;
            }
        } else if (standingX == side.front) {
            // The last test matters when the configuration gives back the same x as in or front: a
            // redirect would then lead to the very same point.
            if ((targetX == side.in || targetX == side.front) && targetX != side.back) {
                result.redirect = true;
                result.targetX = side.back;
            }
        } else if (standingX == side.back) {
            if (targetX == side.in || targetX == side.back) {
                result.redirect = true;
                result.targetX = side.front;
            }
        } else {
            continue;
        }
        result.handled = true;
        return result;
    }
    return result;
}

// inX may be null and is written only when the answer is true. A character already at in answers
// false, unless in shares its x with front or back.
bool TalkInPositionOf(int32_t x, int32_t* inX) {
    if (x == kTalkScreenCentreX) return false;
    const SidePositions side = x < kTalkScreenCentreX ? LeftSide() : RightSide();
    if (x != side.front && x != side.back) return false;
    if (inX) *inX = side.in;
    return true;
}

// Boxes of battle objects: the query context through which collision and the
// box natives read a frame's hurt and attack boxes, the rectangle helpers of
// the collision code, the unions of an object's boxes, and the
// invulnerability a frame and the object's timers give.
//
// A box is four 16-bit values left, top, right, bottom in pixels, relative to
// the object's foot; a box whose left equals its right or whose top equals
// its bottom is empty. Rectangles are ContactRect in world units (1/128
// pixel).
#pragma once
#include <cstdint>

#include "chara/objects/battle_object.h"

// Box lists of a frame.
enum BoxList : int32_t {
    kBoxListHurt = 0,    // box 0 the whole body, 1-8 hurt boxes, 9-24 others
    kBoxListAttack = 1,  // attack boxes 0-7
};

// Windows that BoxQuery_SetWindow opens.
enum BoxWindowKind : int32_t {
    kBoxWindowHurt = 1,    // hurt boxes 1-8
    kBoxWindowOther = 2,   // the 16 further boxes of the hurt list
    kBoxWindowAttack = 3,  // attack boxes 0-7
};

struct BoxQuery {
    const CHARA_DATA* object = nullptr;
    const CharaMotionList* motions = nullptr;
    const Kdx6FrameRecord* frame = nullptr;
    int32_t list = kBoxListHurt;
    int32_t start = 0;
    int32_t count = 0;
    uint8_t muki = 0;
    // charaNo in bits 24-31, and playerNo in bits 8-15 when it is 4 to 10.
    uint32_t drawKey = 0;
};

// Takes the object, its facing, motion list and current frame.
void BoxQuery_InitFrom(BoxQuery& query, const CHARA_DATA& object);
// Frame `frame` of action `action` of the motion list, or none out of range.
void BoxQuery_SetFrame(BoxQuery& query, int32_t action, int32_t frame);
// Opens a window on a list (see BoxWindowKind); another kind gives the body
// box 0 alone. An index outside the kind's range counts as 0, and a count of
// 0 or less, or one past the list's end, runs to the end.
void BoxQuery_SetWindow(BoxQuery& query, int32_t index, int32_t count, int32_t kind);
// Box i of the window, mirrored to (-right, top, -left, bottom) when asked;
// 0 for an empty box or one outside the window or the frame.
int32_t BoxQuery_Get(const BoxQuery& query, int32_t i, ContactRect& out, bool mirror);
// The same in world units relative to the foot, mirrored when `useFacing`
// is set and the object faces left.
int32_t BoxQuery_GetScaled(const BoxQuery& query, int32_t i, ContactRect& out, bool useFacing);
// Moves a rectangle from the foot to the object's visible position.
void BoxQuery_ToWorld(const BoxQuery& query, ContactRect& rect);

// 0 unless the rectangles overlap; else the smaller of a.right - b.left and
// b.right - a.left.
int32_t Rect_OverlapDepth(const ContactRect& a, const ContactRect& b);
// 1 when they overlap with a positive horizontal depth, with the overlap in
// `out` when given; else 0.
int32_t Rect_Intersect(const ContactRect& a, const ContactRect& b, ContactRect* out);

// The union of hurt boxes 1-7 (or of every attack box) of the current frame
// and the foot point, in world units; 0 without a frame (or without attack
// boxes), else 1.
int32_t Chara_GetHurtBoxUnion(const CHARA_DATA& object, ContactRect& out);
int32_t Chara_GetAttackBoxUnion(const CHARA_DATA& object, ContactRect& out);

// Invulnerability against throws and strikes: 10 fully invulnerable (no
// frame, a frame invulnerable to it, or the X timer running), 1 while the
// plain timer runs, else 0.
int32_t GetThrowInvul(const CHARA_DATA& object);
int32_t GetStrikeInvul(const CHARA_DATA& object);

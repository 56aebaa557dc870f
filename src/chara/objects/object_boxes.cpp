/*
 * Reads hurt and attack boxes out of frame records, turns them into rectangles for collision, and
 * reports invulnerability. A query is filled from an object, may be pointed at another frame, and
 * then needs a window, which fixes the list and range that the box reads use; until then its count
 * is 0 and it yields nothing. Rectangles start as pixels around the foot, are scaled by 128 and
 * only then moved to the world position, which is added unscaled.
 */
#include "chara/objects/object_boxes.h"

#include <algorithm>

#include "chara/objects/frame_attributes.h"

namespace {

enum BoxMutekiTimer : int32_t {
    kMutekiStrike = 0,
    kMutekiThrow = 1,
    kMutekiStrikeX = 2,
    kMutekiThrowX = 3,
};

constexpr int32_t kFullyInvulnerable = 10;
constexpr int32_t kHurtWindowFirst = 1;
constexpr int32_t kHurtWindowSize = 8;
constexpr int32_t kOtherWindowFirst = 9;
constexpr int32_t kOtherWindowSize = 16;
constexpr int32_t kAttackWindowSize = 8;
constexpr int32_t kUnionHurtLast = 7;
constexpr uint8_t kDrawKeyPlayerFirst = 4;
constexpr uint8_t kDrawKeyPlayerLast = 10;

// The sum is made in unsigned arithmetic, where overflow wraps instead of being undefined.
int32_t BoxVisibleX(const CHARA_DATA& object) { return int32_t(uint32_t(object.originX) + uint32_t(object.posX)); }
int32_t BoxVisibleY(const CHARA_DATA& object) { return int32_t(uint32_t(object.originY) + uint32_t(object.posY)); }

const Kdx6Slots<Kdx6Box>* ListOf(const Kdx6FrameRecord& frame, int32_t list) {
    return list == kBoxListAttack ? &frame.attackBoxes : &frame.hurtBoxes;
}

// One gate for a missing frame, an index outside the list, an empty slot and a box that fails the
// validity test: all give null, so callers need a single check.
const Kdx6Box* BoxAt(const Kdx6FrameRecord* frame, int32_t list, int32_t index) {
    if (!frame || index < 0) return nullptr;
    const Kdx6Slots<Kdx6Box>& boxes = *ListOf(*frame, list);
    if (size_t(index) >= boxes.size()) return nullptr;
    const Kdx6Box* box = boxes[size_t(index)].get();
    return Kdx6Box_IsValid(box) ? box : nullptr;
}

void Widen(ContactRect& rect, const Kdx6Box& box) {
    rect.left = std::min<int32_t>(rect.left, box.left);
    rect.top = std::min<int32_t>(rect.top, box.top);
    rect.right = std::max<int32_t>(rect.right, box.right);
    rect.bottom = std::max<int32_t>(rect.bottom, box.bottom);
}

// Frame invulnerability, then the X timer and the plain timer.
int32_t Invulnerability(const CHARA_DATA& object, uint8_t kind, int32_t timer, int32_t timerX) {
    // The order matters: a missing frame, a matching frame kind or a running X timer gives 10
    // before the plain timer is looked at, so with both timers running the answer is 10, not 1.
    // Missing frame data counts as kind 0 and leaves the decision to the timers.
    if (!object.frameRecord) return kFullyInvulnerable;
    const uint8_t frameKind = object.frameData ? FrameAttr_Invulnerability(*object.frameData) : 0;
    if (frameKind == kind || frameKind == kInvulAll || object.mutekiTimers[timerX] != 0) return kFullyInvulnerable;
    return object.mutekiTimers[timer] != 0 ? 1 : 0;
}

}  // namespace

void BoxQuery_InitFrom(BoxQuery& query, const CHARA_DATA& object) {
    query.object = &object;
    query.motions = object.motionList;
    query.frame = object.frameRecord;
    query.muki = object.muki;
    query.drawKey = uint32_t(object.charaNo) << 24;
    // For charaNo 2 and playerNo 4 the key is 0x02000400; with playerNo 3 it stays 0x02000000.
    if (object.playerNo >= kDrawKeyPlayerFirst && object.playerNo <= kDrawKeyPlayerLast)
        query.drawKey |= uint32_t(object.playerNo) << 8;
}

void BoxQuery_SetFrame(BoxQuery& query, int32_t action, int32_t frame) {
    query.frame = query.motions ? Kdx6PatternList_GetFrame(query.motions, action, frame) : nullptr;
}

void BoxQuery_SetWindow(BoxQuery& query, int32_t index, int32_t count, int32_t kind) {
    int32_t first = 0;
    int32_t size = 0;
    switch (kind) {
        case kBoxWindowHurt:
            query.list = kBoxListHurt;
            first = kHurtWindowFirst;
            size = kHurtWindowSize;
            break;
        case kBoxWindowOther:
            query.list = kBoxListHurt;
            first = kOtherWindowFirst;
            size = kOtherWindowSize;
            break;
        case kBoxWindowAttack:
            query.list = kBoxListAttack;
            size = kAttackWindowSize;
            break;
        default:
            query.list = kBoxListHurt;
            // An index of 0 or more gives start 0 and count 1. A negative one widens the window up
            // to box 0: index -2 gives start -2 and count 3, where the first two reads return 0
            // and the third reaches the body box.
            query.start = std::min(index, 0);
            query.count = 1 - query.start;
            return;
    }
    // The index is corrected first because the count limit depends on it. In the hurt window,
    // index 6 with count 5 leaves room for 2, so start becomes 7 and the window covers boxes 7 and
    // 8.
    if (index < 0 || index >= size) index = 0;
    if (count <= 0 || count > size - index) count = size - index;
    query.start = first + index;
    query.count = count;
}

int32_t BoxQuery_Get(const BoxQuery& query, int32_t i, ContactRect& out, bool mirror) {
    // A 0 can also mean a gap inside the window, so it does not show that later boxes are missing.
    // The output rectangle is left as it was on every 0.
    if (i < 0 || i >= query.count) return 0;
    const Kdx6Box* box = BoxAt(query.frame, query.list, query.start + i);
    if (!box) return 0;
    // Mirroring swaps the two sides as well as their signs, so left stays below right: 10 to 30
    // becomes -30 to -10.
    out = mirror ? ContactRect{-box->right, box->top, -box->left, box->bottom}
                 : ContactRect{box->left, box->top, box->right, box->bottom};
    return 1;
}

int32_t BoxQuery_GetScaled(const BoxQuery& query, int32_t i, ContactRect& out, bool useFacing) {
    if (!BoxQuery_Get(query, i, out, useFacing && query.muki)) return 0;
    // Box sides are 16-bit pixels, so the product stays within about 4.2 million and fits 32 bits.
    out = {out.left * 128, out.top * 128, out.right * 128, out.bottom * 128};
    return 1;
}

void BoxQuery_ToWorld(const BoxQuery& query, ContactRect& rect) {
    if (!query.object) return;
    const uint32_t x = uint32_t(BoxVisibleX(*query.object));
    const uint32_t y = uint32_t(BoxVisibleY(*query.object));
    rect = {int32_t(uint32_t(rect.left) + x), int32_t(uint32_t(rect.top) + y), int32_t(uint32_t(rect.right) + x),
            int32_t(uint32_t(rect.bottom) + y)};
}

int32_t Rect_OverlapDepth(const ContactRect& a, const ContactRect& b) {
    // The comparisons are strict, so rectangles that merely share an edge do not overlap.
    if (!(a.top < b.bottom && b.left < a.right && b.top < a.bottom && a.left < b.right)) return 0;
    // The differences are taken in 64 bits so that distant sides cannot overflow. For a from 0 to
    // 10 and b from 6 to 20 they are 4 and 20, and the depth is 4.
    return int32_t(std::min<int64_t>(int64_t(a.right) - b.left, int64_t(b.right) - a.left));
}

int32_t Rect_Intersect(const ContactRect& a, const ContactRect& b, ContactRect* out) {
    if (Rect_OverlapDepth(a, b) <= 0) return 0;
    if (out)
        *out = {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom)};
    return 1;
}

int32_t Chara_GetHurtBoxUnion(const CHARA_DATA& object, ContactRect& out) {
    if (!object.frameRecord) return 0;
    ContactRect rect;
    // Unusable boxes are skipped, and a frame without a single usable one still succeeds, unlike
    // the attack union.
    for (int32_t i = kHurtWindowFirst; i <= kUnionHurtLast; ++i)
        if (const Kdx6Box* box = BoxAt(object.frameRecord, kBoxListHurt, i)) Widen(rect, *box);
    object.ToWorldBox(rect);
    out = rect;
    return 1;
}

int32_t Chara_GetAttackBoxUnion(const CHARA_DATA& object, ContactRect& out) {
    if (!object.frameRecord) return 0;
    ContactRect rect;
    // The rectangle alone cannot tell whether a box was added, so a flag records it; without one
    // the output stays untouched.
    bool any = false;
    for (int32_t i = 0; i < int32_t(object.frameRecord->attackBoxes.size()); ++i) {
        if (const Kdx6Box* box = BoxAt(object.frameRecord, kBoxListAttack, i)) {
            Widen(rect, *box);
            any = true;
        }
    }
    if (!any) return 0;
    object.ToWorldBox(rect);
    out = rect;
    return 1;
}

int32_t GetThrowInvul(const CHARA_DATA& object) {
    return Invulnerability(object, kInvulThrow, kMutekiThrow, kMutekiThrowX);
}

int32_t GetStrikeInvul(const CHARA_DATA& object) {
    return Invulnerability(object, kInvulStrike, kMutekiStrike, kMutekiStrikeX);
}

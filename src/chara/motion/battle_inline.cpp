/*
 * Answers small questions about a battle object and the shared battle data, mostly without
 * changing them. A timed slot that runs overrides what the current frame says, so posture and
 * cancel state can differ from the frame's own data. Contact prediction takes two steps:
 * IsApproachingAttack filters the candidates, then FramesUntilContact moves the attack box ahead
 * frame by frame. Sums of positions, speeds, life and score are taken in 64 bits and clamped
 * before they are narrowed or scaled.
 */
#include "chara/motion/battle_inline.h"

#include <algorithm>
#include <cstring>

#include "chara/motion/fighter_queries.h"
#include "chara/objects/frame_attributes.h"
#include "chara/objects/object_boxes.h"
#include "chara/objects/update_list.h"

namespace {

constexpr int32_t kLifeWhenNoStatus = 10000;
constexpr uint32_t kExistNoApproach = 0x400;
constexpr int32_t kApproachMinSpeedX = 100;
constexpr int32_t kApproachMaxSpeedY = 2000;
constexpr int32_t kContactFrames = 60;
constexpr int32_t kBoxNotPlaced = -45000;
constexpr int64_t kScoreMax = 999999999;
constexpr int32_t kSubScoreMax = 99;

int64_t Abs64(int64_t value) { return value < 0 ? -value : value; }

bool AnyAttackBox(const Kdx6FrameRecord& frame) {
    return std::any_of(frame.attackBoxes.begin(), frame.attackBoxes.end(),
                       [](const auto& box) { return Kdx6Box_IsValid(box.get()); });
}

}  // namespace

int32_t CHARA_DATA::GetMoveKind() const {
    if (asPosStatusFlag.Runs()) return asPosStatusFlag.value;
    return frameData ? FrameAttr_Posture(*frameData) : kPostureStand;
}

// Without a frame the answer is 0 even while a slot runs. With one, moveableFlag wins over
// moveableFlagB, and the frame's cancel value counts only when neither runs.
uint8_t CHARA_DATA::GetActiveSlotFlag() const {
    if (!frameData) return 0;
    if (moveableFlag.Runs()) return moveableFlag.value;
    if (moveableFlagB.Runs()) return moveableFlagB.value;
    return FrameAttr_Cancel(*frameData);
}

int32_t CHARA_DATA::GetLifeMax() {
    const CharaStatusData* status = GetStatusRecord();
    if (!status) return kLifeWhenNoStatus;
    // The parts are added in 64 bits so that large values cannot wrap; a negative total becomes 0.
    int64_t sum = status->reservedZero;
    for (int32_t part : status->HpDivValue) sum += part;
    return int32_t(std::clamp<int64_t>(sum, 0, INT32_MAX));
}

// The hint is tried before the search, so with duplicate names a matching hint wins over a lower
// index. A wrong or negative hint only costs the full scan. Empty pattern slots are skipped.
int32_t CHARA_DATA::FindMotionIndex(const char* name, int32_t hint) const {
    if (!name || !*name || !motionList) return -1;
    const auto& patterns = motionList->patterns;
    auto named = [&](int32_t index) { return patterns[size_t(index)] && patterns[size_t(index)]->name == name; };
    if (hint >= 0 && hint < kKdx6MaxPatterns && named(hint)) return hint;
    for (int32_t index = 0; index < kKdx6MaxPatterns; ++index)
        if (named(index)) return index;
    return -1;
}

bool CHARA_DATA::IsMoveName(const char* name) const { return name && move.mvName == name; }

void CHARA_DATA::ToWorldBox(ContactRect& box) const {
    const int64_t x = int64_t(posX) + originX;
    const int64_t y = int64_t(posY) + originY;
    // Box edges are in whole units and positions in 1/128 of them. A set muki mirrors x: at x 0,
    // edges 10 and 30 become -1280 and -3840, so left and right have to change places afterwards.
    const int64_t s = muki ? -128 : 128;
    auto clamp = [](int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
    box = {clamp(x + s * box.left), clamp(y + 128 * int64_t(box.top)), clamp(x + s * box.right),
           clamp(y + 128 * int64_t(box.bottom))};
    if (box.bottom < box.top) {
        std::swap(box.top, box.bottom);
    } else if (box.right < box.left) {
        std::swap(box.left, box.right);
    }
}

bool CHARA_DATA::IsApproachingAttack(const CHARA_DATA& other) const {
    if (other.objectType == kObjectTypeFighter || other.side == side) return false;
    if (other.attackSerialTimer == 0 || other.hitStop != 0 || !Chara_IsInPlay(other)) return false;
    if ((other.existFlags & kExistNoApproach) || !other.frameRecord || !AnyAttackBox(*other.frameRecord)) return false;
    // This is the speed of the coming frame, the same start value FramesUntilContact uses. The
    // horizontal limit is exclusive and the vertical one inclusive: a speed of exactly 100 across
    // does not count, one of 2000 up or down does.
    const int64_t speedX = int64_t(other.speed.x) + other.accelVector.x;
    const int64_t speedY = int64_t(other.speed.y) + other.accelVector.y;
    return Abs64(speedX) > kApproachMinSpeedX && Abs64(speedY) <= kApproachMaxSpeedY;
}

// Only this object's box moves; the target stays where it is for the whole prediction. Answers the
// first frame of contact from 1 to 60, 0 when there is none in that time and -1 for an unplaced
// box, so callers must test for a value above 0.
int32_t CHARA_DATA::FramesUntilContact(const ContactRect& box, const ContactRect& target) const {
    if (std::min({box.left, box.top, box.right, box.bottom}) < kBoxNotPlaced) return -1;
    int64_t dx = 0, dy = 0;
    int64_t vx = int64_t(speed.x) + accelVector.x;
    int64_t vy = int64_t(speed.y) + accelVector.y;
    for (int32_t frame = 1; frame <= kContactFrames; ++frame) {
        // The box moves before the speed grows. With a speed of 100 and an xAdd of 10 the offsets
        // are 100, 210 and 330 after three frames.
        dx += vx;
        dy += vy;
        vx += speed.xAdd;
        vy += speed.yAdd;
        const ContactRect moved = {int32_t(std::clamp<int64_t>(box.left + dx, INT32_MIN, INT32_MAX)),
                                   int32_t(std::clamp<int64_t>(box.top + dy, INT32_MIN, INT32_MAX)),
                                   int32_t(std::clamp<int64_t>(box.right + dx, INT32_MIN, INT32_MAX)),
                                   int32_t(std::clamp<int64_t>(box.bottom + dy, INT32_MIN, INT32_MAX))};
        if (Rect_Intersect(moved, target, nullptr)) return frame;
    }
    return 0;
}

const Kdx6Box* FrameRecord_GetBox(const Kdx6FrameRecord& frame, int32_t index) {
    if (index < 0 || size_t(index) >= frame.hurtBoxes.size()) return nullptr;
    return frame.hurtBoxes[size_t(index)].get();
}

void ReactionRecord_Clear(ReactionRecord& record) { record = ReactionRecord{}; }

const InputHistoryEntry& InputHistory_EntryAt(const InputHistory& history, int32_t frames) {
    const int32_t size = int32_t(history.entries.size());
    // The entries form a ring. The second modulo brings a negative cursor into range: with 120
    // entries, -1 becomes 119.
    const int32_t newest = size > 0 ? ((history.cursor % size) + size) % size : 0;
    const InputHistoryEntry* entry = &history.entries[size_t(newest)];
    if (frames <= 0) return *entry;
    int64_t covered = 0;
    for (int32_t back = 0; back < size; ++back) {
        entry = &history.entries[size_t((newest - back + size) % size)];
        covered += entry->duration;
        // The comparison is strict because an entry of duration 5 covers the moments 0 to 4. With
        // durations 5 and 3 from the newest back, 4 frames ago is the newest entry and 5 frames
        // ago the one before it.
        if (covered > frames) break;
    }
    return *entry;
}

// The count is read again at each step, so entries appended during a walk are still reached. The
// cursor moves on before the test, which lets the next call resume behind the returned object.
CHARA_DATA* BtlObjIter_NextLive(int32_t& cursor) {
    while (cursor < g_BtlCharaUpdateList.count) {
        CHARA_DATA* object = BtlCharaUpdateList_LiveAt(cursor++);
        if (object) return object;
    }
    return nullptr;
}

int64_t BtlScore_GetTotal(int64_t score, int64_t bonus, int32_t subScore) {
    int64_t sum = 0;
    // A sum can overflow only when both parts have the same sign, so the sign of the score alone
    // tells which end to saturate to.
    if (__builtin_add_overflow(score, bonus, &sum)) sum = score > 0 ? INT64_MAX : INT64_MIN;
    const int64_t total = std::clamp<int64_t>(sum, 0, kScoreMax) * 100;
    // A score of 1234 with a bonus of 66 and a sub-score of 7 gives 130007. A sub-score of 120 or
    // -1 counts as 99.
    return total + (subScore >= 0 && subScore <= kSubScoreMax ? subScore : kSubScoreMax);
}

/*
 * Turns a vector set and step number into the object's current reaction, replacing the one it had.
 * The step comes from the current vector table, and the victim's status record may shorten its
 * time.
 */
#include "chara/motion/vector_start.h"

#include "chara/motion/battle_inline.h"
#include "chara/motion/vector_table.h"
#include "chara/state/life_level.h"

namespace {

constexpr uint32_t kKeptOptions = kVecStartMirror | kVecStartOption2 | kVecStartKeep8000 | kVecStartFullTime;

}  // namespace

int32_t BtlVector_ScaleTime(const CHARA_DATA& object, int32_t kind, int32_t time, int32_t index) {
    if (time < 1) return time;
    CharaStatusData* status = const_cast<CHARA_DATA&>(object).GetStatusRecord();
    if (!status) return time;
    const auto& table = kind == kReactionNamedStep ? status->CP_VecMinus_AirBound : status->CP_VecMinus_Ground;
    const int32_t scaled = time - StatusRecord_MinusForCount(table, index);
    // The floor is the integer half: time 20 less 15 gives 5, so 10 is used, while 15 less 2 gives
    // 13.
    return std::max(scaled, time / 2);
}

bool BtlVector_Start(const BtlVectorStartRecord& record, CHARA_DATA& object, int32_t decayIndex) {
    const BtlVectorStep* step = BtlVectorTable_GetStep(record.vector, record.step);
    if (!step) return false;
    ReactionRecord& r = object.boundPending;
    ReactionRecord_Clear(r);
    r.active = 1;
    r.kind = step->vectorType != 0 ? kReactionNamedStep : kReactionPlain;
    int32_t time = step->vectorTime;
    // The kind must be set by now, since it picks the decay table.
    if (!(record.options & kVecStartFullTime)) time = BtlVector_ScaleTime(object, r.kind, time, decayIndex);
    r.framesLeft = r.stepFrames = time;
    r.vectorSet = record.vector;
    r.step = record.step;
    r.flip = record.facing;
    r.hitFlags = int32_t(record.options & kKeptOptions);
    object.reactionSecond = 0;
    return true;
}

bool BtlVector_StartMirrored(const BtlVectorStartRecord& record, CHARA_DATA& object, int32_t decayIndex) {
    BtlVectorStartRecord mirrored = record;
    // Any non-zero facing becomes 0, and 0 becomes 1.
    mirrored.facing = record.facing ? 0 : 1;
    return BtlVector_Start(mirrored, object, decayIndex);
}

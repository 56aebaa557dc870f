/*
 * Stores an element's plays under slot numbers that stay fixed until Delete, and compares a stored
 * play with a new request. Clear empties both vectors together, because a freed number left behind
 * would point into a pool that no longer has that slot.
 */
#include "sound/se_play_record.h"

SePlayRecord::Result SePlayRecord::Compare(const SePlayRecord& request, int32_t currentFrame) const {
    // Tested first, so an echo is never reported as a match, even with equal keys and frame.
    if (echo) return kEcho;
    if (frame != currentFrame) return kOtherFrame;
    if (key0 != request.key0) return kKey0;
    if (key1 != request.key1) return kKey1;
    if (key2 != request.key2) return kKey2;
    if (key3 != request.key3) return kKey3;
    if (key4 != request.key4) return kKey4;
    return kMatch;
}

SePlayRecord* SePlayHistory::Add(const SePlayRecord& record, int32_t frame) {
    int32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = int32_t(records_.size());
        records_.emplace_back();
    }
    auto stored = std::make_unique<SePlayRecord>(record);
    stored->frame = frame;
    stored->poolIndex = slot;
    records_[size_t(slot)] = std::move(stored);
    return records_[size_t(slot)].get();
}

void SePlayHistory::Delete(int32_t poolIndex) {
    // Testing for an already empty slot keeps its number from entering freeSlots_ twice, which
    // would later give one slot to two records.
    if (poolIndex < 0 || size_t(poolIndex) >= records_.size() || !records_[size_t(poolIndex)]) return;
    records_[size_t(poolIndex)].reset();
    freeSlots_.push_back(poolIndex);
}

void SePlayHistory::Clear() {
    records_.clear();
    freeSlots_.clear();
}

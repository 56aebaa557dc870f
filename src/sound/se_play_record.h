// The play record of a sound-effect request, and the records an element
// keeps of its plays for rollback (sound/sound_history.h decides with them).
//
// A caller that wants its plays to survive a rollback passes a record whose
// five keys say what caused the play (key0 the kind of cause, the others its
// identifiers). The history stores a copy stamped with the frame it happened
// in; a re-simulated frame that asks for the same play with the same keys
// finds it and does not play it again.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

struct SePlayRecord {
    int32_t key0 = -1;
    int32_t key1 = 0;
    int32_t key2 = 0;
    int32_t key3 = 0;
    int32_t key4 = 0;
    int32_t frame = -1;  // re-simulation frame while re-simulating, else the live frame
    uint8_t active = 0;  // 1 while the record is expected to be replayed
    uint8_t echo = 0;    // 1 for the copy made when a replayed request matched
    int32_t listIndex = -1;
    int32_t elementIndex = -1;
    int32_t poolIndex = -1;  // slot of the record in its element's pool
    int32_t expectCount = 0;
    int32_t matchCount = 0;
    int32_t lastResult = 0;
    int32_t echoResult = 0;
    int32_t matchedIndex = -1;  // in an echo, the pool index of the matched record
    uint8_t hasSlot = 0;        // 1 when the play went to a duplicate slot
    int32_t slot = -1;

    // How a stored record compares with a new request in the current frame;
    // the first difference in this order decides.
    enum Result : int32_t {
        kEcho = 1,
        kOtherFrame = 8,
        kKey0 = 2,
        kKey1 = 3,
        kKey2 = 4,
        kKey3 = 5,
        kKey4 = 6,
        kMatch = 9,
    };
    Result Compare(const SePlayRecord& request, int32_t currentFrame) const;
};

// The records of one element's plays in a pool: slots may be empty, and
// freed slots are reused (last freed first) before the pool grows.
class SePlayHistory {
public:
    // Stores a copy of record stamped with frame; returns the stored record.
    SePlayRecord* Add(const SePlayRecord& record, int32_t frame);
    void Delete(int32_t poolIndex);
    void Clear();

    SePlayRecord* At(size_t poolIndex) const { return records_[poolIndex].get(); }
    size_t Size() const { return records_.size(); }

private:
    std::vector<std::unique_ptr<SePlayRecord>> records_;
    std::vector<int32_t> freeSlots_;
};

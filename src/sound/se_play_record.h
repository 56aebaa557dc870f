// The play record of a sound-effect request: the five keys a caller gives to
// identify the cause of a play, and what the rollback play history stores
// about it. The history that matches re-simulated plays against these
// records registers itself with SoundEffect_SetPlayHistoryHook.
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
    int32_t frame = -1;
    uint8_t active = 0;
    uint8_t echo = 0;
    int32_t listIndex = -1;
    int32_t elementIndex = -1;
    int32_t poolIndex = -1;
    int32_t expectCount = 0;
    int32_t matchCount = 0;
    int32_t lastResult = 0;
    int32_t echoResult = 0;
    int32_t matchedIndex = -1;
    uint8_t hasSlot = 0;
    int32_t slot = -1;
    SePlayRecord* self = nullptr;
};

// The records an element's plays left.
struct SePlayHistory {
    std::vector<std::unique_ptr<SePlayRecord>> records;
};

class CSoundEffect_Element;

// Decides a play request that carries a parameter record: answers true when
// the play already happened in the frame being re-simulated (it is then not
// played again); otherwise sets record to the history record the play goes
// with, or null.
using SePlayHistoryHook = bool (*)(CSoundEffect_Element* element, int32_t listIndex, int32_t elementIndex,
                                   const SePlayRecord& params, SePlayRecord** record);
// Null (the default) plays every request without a history record.
void SoundEffect_SetPlayHistoryHook(SePlayHistoryHook hook);
SePlayHistoryHook SoundEffect_GetPlayHistoryHook();

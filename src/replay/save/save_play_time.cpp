#include "replay/save/save_play_time.h"

#include "files/byte_order.h"
#include "replay/save/save_records.h"

PlayTimeStatistics g_SavePlayTime;

namespace {
int32_t PlayTimeStatistics::*const kFields[] = {
    &PlayTimeStatistics::totalTime, &PlayTimeStatistics::playCount, &PlayTimeStatistics::playTime,
    &PlayTimeStatistics::vsCount, &PlayTimeStatistics::vsTime,
};
constexpr uint32_t kFirstField = 4;

// A record is written only once it was read: the start-up clears the
// players' entries (which counts as a play stopping) before the record files
// are loaded, and a write then would put the counts of a fresh record over
// the player's.
void WriteOne(SaveRecordId id, DiskFileSync sync = DiskFileSync::Full) {
    if (SaveRecord_IsAttached(id)) SaveRecord_Write(id, sync);
}
}  // namespace

void SavePlayTime_FromBlock(const uint8_t* block) {
    uint32_t offset = kFirstField;
    for (auto field : kFields) {
        g_SavePlayTime.*field = Le_ReadI32(block + offset);
        offset += 4;
    }
}

void SavePlayTime_ToBlock(uint8_t* block) {
    uint32_t offset = kFirstField;
    for (auto field : kFields) {
        Le_WriteU32(block + offset, uint32_t(g_SavePlayTime.*field));
        offset += 4;
    }
}

PlayTimeSaveHooks SavePlayTime_Hooks() {
    PlayTimeSaveHooks hooks;
    hooks.record = [] { return &g_SavePlayTime; };
    hooks.recordReady = [] { return SaveRecord_IsAttached(kSaveRecordPlayTime); };
    hooks.writePlayTime = [] { WriteOne(kSaveRecordPlayTime); };
    hooks.writePlayTimePeriodic = [] { WriteOne(kSaveRecordPlayTime, DiskFileSync::NoSync); };
    hooks.writeScoreRank = [] { WriteOne(kSaveRecordScoreRank); };
    hooks.writeVsWinRank = [] { WriteOne(kSaveRecordVsWinRank); };
    hooks.writeCharaResult = [] { WriteOne(kSaveRecordCharaResult); };
    return hooks;
}

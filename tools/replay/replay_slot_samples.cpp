#include "replay_slot_samples.h"

#include "replay/replay_file.h"
#include "replay/save/system_save.h"
#include "replay_synthetic.h"

namespace {
constexpr uint8_t kSampleKinds[] = {kReplayKindOffline, kReplayKindRanked, kReplayKindCasual, kReplayKindBoard,
                                    kReplayKindRoom};

SystemTime SampleTime(int32_t index) {
    SystemTime t;
    t.year = 2024;
    t.month = 3;
    t.day = 5;
    t.dayOfWeek = 2;
    t.hour = uint16_t(7 + (9 + index) / 60);
    t.minute = uint16_t((9 + index) % 60);
    return t;
}
}  // namespace

void ReplaySlotSample_Fill(ReplaySlots& slots, const ReplaySlotSampleOptions& options) {
    slots.Clear();
    for (int32_t i = 0; i < options.used && i < kReplaySlotCount; ++i) {
        ReplaySyntheticOptions synthetic;
        synthetic.framesPerRound = options.framesPerRound;
        synthetic.seed = uint32_t(i + 1);
        const CReplayFile replay = ReplaySynthetic_Make(synthetic);
        const std::vector<uint8_t> data = ReplaySlot_ReplayBytes(replay);
        const SystemTime when = SampleTime(i);
        std::vector<uint8_t> header = ReplaySlot_BuildHeader(replay, when, data.size());
        if (i == options.oldSlot) header[kSlotVersionAt] = uint8_t(kReplaySlotOldVersion);
        if (i == options.newerSlot) header[kSlotVersionAt] = uint8_t(kReplaySlotVersion + 1);
        if (options.onlineKinds) {
            const uint8_t kind = kSampleKinds[size_t(i) % std::size(kSampleKinds)];
            header[kSlotKindAt] = kind;
            header[kSlotSideFlagAt] = kind == kReplayKindOffline ? 0 : 1;
        }
        uint8_t* slot = slots.Slot(i);
        ReplaySlot_Fill(slot, header.data(), data.data(), data.size(), when);
        ReplaySlot_SetLocked(slot, i < options.locked);
    }
}

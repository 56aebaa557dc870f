/*
 * Turns generated matches into filled replay slots. Each sample's index decides its seed, save
 * time and, with onlineKinds, its match kind and player details, so slots differ from one another
 * in a repeatable way. The header is built from the finished replay first and single fields are
 * then overwritten in it, so the patches must stay after the build. Filling clears the slots,
 * copies the samples in from slot 0 and sets each lock last.
 */
#include "replay_slot_samples.h"

#include <iterator>

#include "files/byte_order.h"
#include "net/platform_icon.h"
#include "replay/replay_file.h"
#include "replay/save/system_save.h"
#include "replay_synthetic.h"

namespace {
constexpr uint8_t kSampleKinds[] = {kReplayKindOffline, kReplayKindRanked, kReplayKindCasual, kReplayKindBoard,
                                    kReplayKindRoom};

// Points from every colour row of the points numbers, and small ones.
constexpr uint32_t kSamplePoints[] = {320, 12800, 498000, 760500, 1234567, 1600000, 2150000};

// An online match's players: their platform marks and points.
void FillOnlinePlayers(uint8_t* header, int32_t index) {
    for (int32_t side = 0; side < 2; ++side) {
        uint8_t* block = header + kSlotPlayerAt[side];
        Le_WriteU16(block + kSlotPlayerIconAt, uint16_t((index + 3 * side) % kNetPlatformKinds));
        Le_WriteU16(block + kSlotPlayerIconVariantAt, uint16_t((index + side) % kNetPlatformTypes));
        // The factor 2 keeps the two sides' points apart: index 6 gives entry 6, 2150000, to the
        // first side and entry 8 % 7 = 1, 12800, to the second.
        Le_WriteU32(block + kSlotPlayerPointsAt, kSamplePoints[size_t(index + 2 * side) % std::size(kSamplePoints)]);
    }
}

SystemTime SampleTime(int32_t index) {
    SystemTime t;
    t.year = 2024;
    t.month = 3;
    t.day = 5;
    t.dayOfWeek = 2;
    // Minutes past 59 carry into the hour: index 51 makes 60, so 08:00. The date stays fixed,
    // which holds up to index 1010, at 23:59.
    t.hour = uint16_t(7 + (9 + index) / 60);
    t.minute = uint16_t((9 + index) % 60);
    return t;
}
}  // namespace

ReplaySlotSample ReplaySlotSample_Make(int32_t index, const ReplaySlotSampleOptions& options) {
    ReplaySyntheticOptions synthetic;
    synthetic.framesPerRound = options.framesPerRound;
    synthetic.seed = uint32_t(index + 1);
    const CReplayFile replay = ReplaySynthetic_Make(synthetic);
    ReplaySlotSample sample;
    sample.data = ReplaySlot_ReplayBytes(replay);
    sample.when = SampleTime(index);
    std::vector<uint8_t>& header = sample.header;
    header = ReplaySlot_BuildHeader(replay, sample.when, sample.data.size());
    // An index is never negative here, so the default of -1 matches no slot.
    if (index == options.oldSlot) header[kSlotVersionAt] = uint8_t(kReplaySlotOldVersion);
    if (index == options.newerSlot) header[kSlotVersionAt] = uint8_t(kReplaySlotVersion + 1);
    if (options.onlineKinds) {
        const uint8_t kind = kSampleKinds[size_t(index) % std::size(kSampleKinds)];
        header[kSlotKindAt] = kind;
        header[kSlotSideFlagAt] = kind == kReplayKindOffline ? 0 : 1;
        if (kind != kReplayKindOffline) FillOnlinePlayers(header.data(), index);
    }
    return sample;
}

void ReplaySlotSample_Fill(ReplaySlots& slots, const ReplaySlotSampleOptions& options) {
    slots.Clear();
    // A used count above kReplaySlotCount is cut to the slots there are.
    for (int32_t i = 0; i < options.used && i < kReplaySlotCount; ++i) {
        const ReplaySlotSample sample = ReplaySlotSample_Make(i, options);
        uint8_t* slot = slots.Slot(i);
        ReplaySlot_Fill(slot, sample.header.data(), sample.data.data(), sample.data.size(), sample.when);
        ReplaySlot_SetLocked(slot, i < options.locked);
    }
}

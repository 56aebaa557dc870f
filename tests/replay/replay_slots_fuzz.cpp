// Feeds the replay slot readers whatever a damaged or forged REP-DATA could
// hold: the input is the start of the slot file (the rest zero), and its
// first slot is copied to the last as well, so the slot taking and deletion
// move forged slots too. Each used slot is then read the way the list and
// its playback read it, from a copy of exactly one slot, so a field read
// past its slot is seen; its replay goes through the bounded reader.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "replay/replay_file.h"
#include "replay/replay_slots.h"

namespace {
const std::vector<int32_t> kFuzzCharaOrder = {0, 1, 2};

void ReadLikeTheList(const uint8_t* source) {
    const std::vector<uint8_t> slot(source, source + kReplaySlotBytes);
    const uint8_t* s = slot.data();
    if (ReplaySlot_IsEmpty(s)) return;
    (void)ReplaySlot_DateText(s);
    for (int32_t side = 0; side < 2; ++side) {
        if (ReplaySlot_PlayerName(s, side).size() > kSlotPlayerNameBytes) std::abort();
        (void)ReplaySlot_Chara(s, side);
        (void)ReplaySlot_Points(s, side);
    }
    const uint32_t length = ReplaySlot_DataLength(s);
    if (length > kReplaySlotDataBytes) std::abort();
    if (length == 0) return;
    // The replay in a buffer of its own length, as the playback reads it.
    const std::vector<uint8_t> data(ReplaySlot_Data(s), ReplaySlot_Data(s) + length);
    CReplayFile replay;
    replay.ReadAll(data.data(), data.size());
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ReplaySlots slots;
    std::memcpy(slots.Data(), data, std::min(size, kReplaySlotFileBytes));
    std::memcpy(slots.Slot(kReplaySlotCount - 1), slots.Slot(0), kReplaySlotBytes);
    (void)ReplaySlots_HoldNewer(slots);
    if (ReplaySlots_LockedCount(slots) > kReplaySlotCount) std::abort();
    std::vector<int32_t> view;
    for (int32_t filter = 0; filter < ReplayView_FilterCount(kFuzzCharaOrder); ++filter) {
        ReplayView_Build(slots, filter, kFuzzCharaOrder, view);
        for (int32_t index : view) {
            if (index < 0 || index >= kReplaySlotCount) std::abort();
            ReadLikeTheList(slots.Slot(index));
        }
    }
    const int32_t taken = ReplaySlots_TakeSlot(slots);
    if (taken < 0 || taken >= kReplaySlotCount || !ReplaySlot_IsEmpty(slots.Slot(taken))) std::abort();
    ReplaySlots_Compact(slots, size > 0 ? data[0] % kReplaySlotCount : 0);
    return 0;
}

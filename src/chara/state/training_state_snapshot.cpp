/*
 * Saves and loads the training block through one visitor, so both directions share a single field
 * order. A field added or moved there changes the layout for both.
 */
#include <type_traits>

#include "chara/state/training_state.h"
#include "files/snapshot_archive.h"

namespace {

constexpr auto kVisitTrainingState = [](auto& ar, auto& settings, auto& pick) {
    ar.Int(settings.setting);
    ar.Int(settings.frameValue);
    ar.Ints(settings.countdowns);
    ar.Int(pick.mode);
    ar.Int(pick.current);
    size_t count = pick.records.size();
    ar.Count(count, sizeof(BtlReplayPickRecord::answers));
    // The resize must come before the loop, which only fills records that already exist.
    if constexpr (std::remove_cvref_t<decltype(ar)>::kReading) pick.records.resize(count);
    for (auto& record : pick.records) ar.Ints(record.answers);
};

}  // namespace

size_t BtlTrainingState_Save(uint8_t* out, size_t room) {
    return Snap_Save(out, room, kVisitTrainingState, g_BtlTrainingSettings, g_BtlReplayPick);
}
size_t BtlTrainingState_Load(const uint8_t* in, size_t size) {
    return Snap_Load(in, size, kVisitTrainingState, g_BtlTrainingSettings, g_BtlReplayPick);
}

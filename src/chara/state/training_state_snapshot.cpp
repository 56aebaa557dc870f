#include <type_traits>
#include <utility>

#include "chara/objects/object_snapshot_archive.h"
#include "chara/state/training_state.h"

namespace {

struct TrainingStateRecord {
    BtlTrainingSettings settings;
    BtlReplayPick pick;
};

constexpr auto kVisitTrainingState = [](auto& ar, auto& state) {
    ar.Int(state.settings.setting);
    ar.Int(state.settings.frameValue);
    ar.Ints(state.settings.countdowns);
    ar.Int(state.pick.mode);
    ar.Int(state.pick.current);
    size_t count = state.pick.records.size();
    ar.Count(count, sizeof(BtlReplayPickRecord::answers));
    if constexpr (std::remove_cvref_t<decltype(ar)>::kReading) state.pick.records.resize(count);
    for (auto& record : state.pick.records) ar.Ints(record.answers);
};

}  // namespace

size_t BtlTrainingState_Save(uint8_t* out, size_t room) {
    return Snap_Save(TrainingStateRecord{g_BtlTrainingSettings, g_BtlReplayPick}, out, room, kVisitTrainingState);
}

size_t BtlTrainingState_Load(const uint8_t* in, size_t size) {
    TrainingStateRecord state{g_BtlTrainingSettings, g_BtlReplayPick};
    const size_t used = Snap_Load(state, in, size, kVisitTrainingState);
    if (used == 0) return 0;
    g_BtlTrainingSettings = state.settings;
    g_BtlReplayPick = std::move(state.pick);
    return used;
}

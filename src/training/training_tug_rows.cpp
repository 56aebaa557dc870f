/*
 * Applies the training menu's TUG rows to both sides' gauge records. TrainingTug_Upkeep reads the
 * settings and detects the round's first fighting frame; TrainingTug_Apply sets the flags on each
 * call but fills the start gauges only on that frame, so it has to run every frame.
 */
#include "training/training_tug_rows.h"

#include <algorithm>

#include "battle/records/tug_judge.h"
#include "chara/state/battle_flow_state.h"
#include "training/training_settings.h"

namespace {

// A whole track's points, negated, so that a single add outweighs whatever a side holds.
constexpr int32_t kEmptyTrack = -kTugCells * kTugCellPoints;

void Empty(BtlTugRecord& record) { BtlTug_AddValue(record, kEmptyTrack, false); }

}  // namespace

int32_t TrainingTug_OutSide(int32_t mode) {
    switch (mode) {
    case kTrainingTugOut2P:
    case kTrainingTugPlayerSurge:
    case kTrainingTugPlayerAstral: return 1;
    case kTrainingTugOut1P:
    case kTrainingTugDummySurge:
    case kTrainingTugDummyAstral: return 0;
    default: return -1;
    }
}

void TrainingTug_Apply(const TrainingTugRows& rows, bool roundFirstFrame) {
    const int32_t out = TrainingTug_OutSide(rows.mode);
    for (int32_t side = 0; side < 2; ++side) {
        BtlTugRecord& record = g_BtlTugSides[side];
        // Written every frame, so a mode changed back to normal lets go.
        record.disabled = side == out ? 1 : 0;
        record.winsHold = out >= 0 ? 1 : 0;
        // With mode 1, side 1 is drained on every call, while side 0 is emptied only on the first
        // frame, before it gets its start cells.
        if (side == out || roundFirstFrame) Empty(record);
    }
    // Both emptied before either fills: the shared track then cuts only a
    // pair of starts that together pass its 12 cells.
    if (!roundFirstFrame) return;
    for (int32_t side = 0; side < 2; ++side)
        if (side != out)
            BtlTug_AddValue(g_BtlTugSides[side],
                            std::clamp(rows.startCells[size_t(side)], 0, kTugCells) * kTugCellPoints, false);
}

void TrainingTug_Upkeep() {
    TrainingTugRows rows;
    rows.mode = TrainingSettings_Get(kTrainingTugModeOffset);
    rows.startCells = {TrainingSettings_Get(kTrainingTugStart1POffset), TrainingSettings_Get(kTrainingTugStart2POffset)};
    const BtlModeInfo& mode = g_BtlModeInfo;
    // Testing frameAdvanced as well keeps a pass that advances no frame from refilling the gauges
    // while the counter reads 1.
    TrainingTug_Apply(rows, mode.frameAdvanced != 0 && mode.fightFrameCounter == 1);
}

#include "training/battle_input_display.h"

#include "chara/objects/object_pools.h"
#include "chara/state/battle_flow_state.h"
#include "chara/state/battle_side_record.h"
#include "chara/state/replay_state.h"
#include "training/training_settings.h"

BtlInputDisp g_BtlInputHistoryDisp;

namespace {

bool DisplayWanted() {
    if (g_BtlReplayState.playback) return g_BtlReplayState.inputDisplay != 0;
    return g_BtlModeInfo.IsTrainingBattle() && TrainingSettings_Get(kTrainingInputDispOffset) != 0;
}

const PLAYER_DATA* ActiveFighter(int32_t side) {
    const int32_t slot = BtlSide_ActiveSlot(side);
    return slot >= 0 && slot < kBtlPlayerCount ? &g_BtlPlayerPool[slot] : nullptr;
}

}  // namespace

void BattleInputDisp_Setup(const DxTexHandle* icons) {
    BtlInputDisp_Init(g_BtlInputHistoryDisp, nullptr);
    for (BtlInputDispSide& side : g_BtlInputHistoryDisp.sides) side.icons = icons;
}

void BattleInputDisp_Overlay(bool update) {
    BtlInputDisp& disp = g_BtlInputHistoryDisp;
    if (!disp.enabled) return;
    // The sides' fighters and modes change with the update only: a draw
    // pass reads.
    if (update) {
        const int32_t mode = DisplayWanted() ? kInputDispOn : kInputDispOff;
        for (int32_t side = 0; side < kInputDispSides; ++side) {
            disp.sides[side].object = ActiveFighter(side);
            disp.sides[side].mode = mode;
        }
        BtlInputDisp_Update(disp);
    }
    BtlInputDisp_Draw(disp, nullptr);
}

size_t BattleInputDisp_Save(uint8_t* out, size_t room) {
    return BtlInputDisp_Serialize(g_BtlInputHistoryDisp, out, room);
}
size_t BattleInputDisp_Load(const uint8_t* in, size_t size) {
    return BtlInputDisp_Deserialize(g_BtlInputHistoryDisp, in, size);
}

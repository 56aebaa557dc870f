#include "training/battle_input_display.h"

#include "chara/objects/object_pools.h"
#include "chara/state/battle_flow_state.h"
#include "chara/state/battle_side_record.h"
#include "battle/input/dummy_recording.h"
#include "battle/records/net_session_state.h"
#include "chara/state/replay_state.h"
#include "input/player_pad.h"
#include "training/dummy_recorder.h"
#include "training/training_settings.h"

BtlInputDisp g_BtlInputHistoryDisp;

namespace {

// In a replay both sides show when its setting says so. In training, with
// the setting on, a recording (or the wait before one) shows what the dummy
// is given and keeps the player's history as it stood; otherwise a side
// shows while a pad drives it, and the dummy also while it plays back.
int32_t SideMode(int32_t side) {
    if (g_BtlReplayState.playback) return g_BtlReplayState.inputDisplay != 0 ? kInputDispOn : kInputDispOff;
    if (!g_BtlModeInfo.IsTrainingBattle() || TrainingSettings_Get(kTrainingInputDispOffset) == 0) return kInputDispOff;
    const bool dummy = side != g_BtlModeInfo.side;
    if (DummyRec_State() == kDummyRecording || g_DummyButtons.quick == kQuickStandby)
        return dummy ? kInputDispOn : kInputDispFrozen;
    if (PlayerPad_Get(side) != kNoPad) return kInputDispOn;
    return dummy && DummyRec_State() == kDummyPlaying ? kInputDispOn : kInputDispOff;
}

const PLAYER_DATA* ActiveFighter(int32_t side) {
    const int32_t slot = BtlSide_ActiveSlot(side);
    return slot >= 0 && slot < kBtlPlayerCount ? &g_BtlPlayerPool[slot] : nullptr;
}

// The columns start under the combo count and its damage line, which share
// the screen's upper corners with them, and end above the gauges.
constexpr int32_t kColumnTop = 300;
constexpr int32_t kColumnRows = 11;

}  // namespace

void BattleInputDisp_Setup(const DxTexHandle* icons) {
    BtlInputDisp_Init(g_BtlInputHistoryDisp, nullptr);
    for (BtlInputDispSide& side : g_BtlInputHistoryDisp.sides) {
        side.icons = icons;
        side.topY = kColumnTop;
        side.rows = kColumnRows;
    }
}

void BattleInputDisp_Overlay(bool update) {
    BtlInputDisp& disp = g_BtlInputHistoryDisp;
    // An online battle's display is the online one: it records and draws it.
    if (!disp.enabled || g_NetSession.onlineBattle != 0) return;
    // The sides' fighters and modes change with the update only: a draw
    // pass reads.
    if (update) {
        for (int32_t side = 0; side < kInputDispSides; ++side) {
            disp.sides[side].object = ActiveFighter(side);
            disp.sides[side].mode = SideMode(side);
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

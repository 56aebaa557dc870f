#include "training/training_chara_change.h"

#include <cstring>

#include "battle/records/chara_table.h"
#include "chara/state/battle_flow_state.h"
#include "chara/state/battle_side_record.h"
#include "charaselect/colour_rules.h"
#include "charaselect/select_records.h"
#include "sound/bgm_table.h"
#include "stage/stage_list.h"
#include "training/dummy_recorder.h"
#include "training/training_menu_values.h"
#include "training/training_settings.h"

namespace {

constexpr int32_t kChosenStage = kTrainingCharaRowsOffset + 8;
constexpr int32_t kChosenMusic = kTrainingCharaRowsOffset + 12;
// The side whose music choice the battle plays.
constexpr int32_t kMusicSide = 0;

int32_t ChosenChara(int32_t side) {
    const int32_t chosen = TrainingSettings_Get(kTrainingCharaRowsOffset + 4 * side);
    return BtlCharaTbl_IsSelectable(chosen) ? chosen : g_BtlPlayerRecords[side].chara;
}

// The side takes the character in its record's colour, as the select
// layer resolves it against the other side's choice; the battle record
// follows the selection slot.
void TakeChara(int32_t side, int32_t chara) {
    BTL_PLAYER_RECORD& record = g_BtlPlayerRecords[side];
    CharaSel_ApplyColor(side, chara, record.color);
    record.chara = record.selChara = chara;
    record.color = record.selColor = g_BtlSelectSlots[side].color;
}

void ClearBoundRecoveryMoves() {
    for (int32_t row = 0; row < kTrainingBoundRows; ++row) {
        TrainingSettings_Set(kSetBoundMove + 4 * row, 0);
        std::memset(g_TrainingSettings.moveNames[row], 0, kTrainingMoveNameBytes);
    }
}

}  // namespace

void TrainingMode_ApplyCharaChange() {
    const int32_t player = g_BtlModeInfo.side & 1;
    const int32_t dummy = 1 - player;
    const int32_t chara[2] = {ChosenChara(0), ChosenChara(1)};
    const bool changed = chara[0] != g_BtlPlayerRecords[0].chara || chara[1] != g_BtlPlayerRecords[1].chara;
    // The dummy gives up its choice for a moment, so that nothing stands
    // against the player's colour; an unchanged dummy keeps its variation.
    const int32_t dummyOption = g_BtlSelectSlots[dummy].option;
    CharaSel_ResetSide(dummy);
    if (chara[dummy] == g_BtlPlayerRecords[dummy].chara) g_BtlSelectSlots[dummy].option = dummyOption;
    TakeChara(player, chara[player]);
    TakeChara(dummy, chara[dummy]);
    if (changed) ClearBoundRecoveryMoves();

    const int32_t stage = TrainingSettings_Get(kChosenStage);
    if (BtlBg_StageExists(stage)) g_CharaSelWords.stage = stage;
    const int32_t music = TrainingSettings_Get(kChosenMusic);
    if (Bgm_IsValidNo(music)) {
        BtlSelectSlot& slot = g_BtlSelectSlots[kMusicSide];
        BTL_PLAYER_RECORD& record = g_BtlPlayerRecords[kMusicSide];
        slot.musicSet = record.musicSet = 1;
        slot.musicNo = record.musicNo = music;
    }
}

#include "flow/arcade_course.h"

#include "battle/records/chara_table.h"
#include "chara/state/battle_flow_state.h"
#include "charaselect/colour_rules.h"
#include "charaselect/select_records.h"

int32_t ArcadeRouteVariant = -1;

const BtlStageEntry* BtlCourse_GetCurrentEntry() {
    const BtlModeInfo& mode = g_BtlModeInfo;
    if (mode.playKind != kPlayKindSingle || mode.IsArcadeTraining()) return nullptr;
    const BTL_PLAYER_RECORD& record = g_BtlPlayerRecords[mode.side != 0 ? 1 : 0];
    if (!record.stageTableLoaded) return nullptr;
    const int32_t index = mode.IsSurvival() ? 0 : record.stageIndex;
    const int32_t count = record.stageCount < kBtlStageTableSize ? record.stageCount : kBtlStageTableSize;
    if (index < 0 || index >= count) return nullptr;
    return &record.stageTable[index];
}

int32_t ArcadeCourse_OpponentSide() { return g_BtlModeInfo.side != 0 ? 0 : 1; }

bool ArcadeCourse_SetOpponent() {
    const BtlStageEntry* entry = BtlCourse_GetCurrentEntry();
    if (!entry || entry->opponent < 0) return false;
    const int32_t side = ArcadeCourse_OpponentSide();
    g_BtlSelectSlots[side].control = 1;
    g_BtlSelectSlots[side].option = 0;
    g_CharaSelSides[side].isCpu = 1;
    CharaSel_ApplyColor(side, entry->opponent, entry->color < 0 ? 0 : entry->color);
    // The side's battle record names the new opponent from here on too:
    // until the VS screen's load rewrites the records, the screens between
    // (and the VS screen's first frames) would otherwise pair the player with
    // the opponent of the fight before.
    BTL_PLAYER_RECORD& record = g_BtlPlayerRecords[side];
    record.chara = g_BtlSelectSlots[side].chara;
    record.color = g_BtlSelectSlots[side].color;
    return true;
}

bool ArcadeCourse_StageAndMusic(int32_t* stage, int32_t* music) {
    const BtlStageEntry* entry = BtlCourse_GetCurrentEntry();
    if (!entry) return false;
    *stage = entry->background;
    *music = entry->music >= 0 ? entry->music : CharaTable_GetAttribute132(entry->opponent);
    return true;
}

int32_t CharaTable_GetAttribute132(int32_t chara) {
    const int32_t music = BtlCharaTbl_GetMusic(chara);
    return music < 0 ? 0 : music;
}

void ArcadeCourse_Reset() { ArcadeRouteVariant = -1; }

#include "flow/arcade_course.h"

#include "battle/records/chara_table.h"
#include "chara/state/battle_flow_state.h"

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

int32_t CharaTable_GetAttribute132(int32_t chara) {
    const int32_t music = BtlCharaTbl_GetMusic(chara);
    return music < 0 ? 0 : music;
}

void ArcadeCourse_Reset() { ArcadeRouteVariant = -1; }

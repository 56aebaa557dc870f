#include "demo/demo_battle.h"

#include "battle/chara_table.h"
#include "battle/mode_info.h"
#include "chara/battle_flow_state.h"
#include "chara/battle_side_record.h"
#include "charaselect/select_records.h"
#include "platform/os/log.h"
#include "shell/scene_state.h"

namespace {
enum class Visit { Resting, Selecting, InBattle, Done };
Visit g_visit = Visit::Resting;
int32_t g_restFrames = 0;

void EnterSelect() {
    BtlModeInfo_Reset();
    g_BtlModeInfo.playKind = kPlayKindVersusPlayers;
    g_BtlModeInfo.subMode = kSubModeCpuBattle;
    g_BtlModeInfo.musicNumber = -1;
    CharaSel_ResetRecords();
    for (int32_t side = 0; side < kCharaSelSides; ++side) g_BtlSelectSlots[side].control = 1;
    Log_Line("demo: entering character select");
    Scene_Change(kSceneCharaSelect);
}
}  // namespace

void DemoBattle_Step() {
    switch (g_visit) {
    case Visit::Resting:
        if (g_SceneState.scene != kSceneBoot || ++g_restFrames < kDemoBattleRestFrames) return;
        EnterSelect();
        g_visit = Visit::Selecting;
        return;
    case Visit::Selecting:
        if (g_SceneState.scene == kSceneCharaSelect) return;
        if (g_SceneState.scene != kSceneBattle) {
            Log_Line("demo: character select did not lead to the battle");
            g_visit = Visit::Done;
            return;
        }
        Log_Line("demo: character select chose %s and %s; entering the battle",
                 BtlCharaTbl_GetNameShortText(g_BtlPlayerRecords[0].chara).c_str(),
                 BtlCharaTbl_GetNameShortText(g_BtlPlayerRecords[1].chara).c_str());
        g_visit = Visit::InBattle;
        return;
    case Visit::InBattle:
        if (g_SceneState.scene != kSceneBattle) {
            g_visit = Visit::Done;
            return;
        }
        if (g_BtlModeInfo.frameCounter < kDemoBattleFrames) return;
        Log_Line("demo: the battle ran %d frames", g_BtlModeInfo.frameCounter);
        // Leaving scene 1 for another scene releases the battle.
        Scene_Change(kSceneBoot, 0);
        g_visit = Visit::Done;
        return;
    case Visit::Done: return;
    }
}

bool DemoBattle_IsDone() { return g_visit == Visit::Done; }

void DemoBattle_Reset() {
    g_visit = Visit::Resting;
    g_restFrames = 0;
}

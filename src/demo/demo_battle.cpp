#include "demo/demo_battle.h"

#include "battle/mode_info.h"
#include "chara/battle_flow_state.h"
#include "platform/os/log.h"
#include "shell/scene_state.h"

namespace {
enum class Visit { Resting, InBattle, Done };
Visit g_visit = Visit::Resting;
int32_t g_restFrames = 0;
}  // namespace

void DemoBattle_Step() {
    switch (g_visit) {
    case Visit::Resting:
        if (g_SceneState.scene != kSceneBoot || ++g_restFrames < kDemoBattleRestFrames) return;
        BtlModeInfo_Reset();
        g_BtlModeInfo.playKind = kPlayKindVersusPlayers;
        g_BtlModeInfo.subMode = kSubModeCpuBattle;
        g_BtlModeInfo.musicNumber = -1;
        Log_Line("demo: entering an empty battle");
        Scene_Change(kSceneBattle);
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

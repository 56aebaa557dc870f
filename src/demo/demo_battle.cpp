/*
 * Waits while the game rests in the boot scene, then sets up a match once and enters character
 * select. From then on each step only watches the scene number: a change is logged, and a change
 * to the VS screen also picks the battle's music from the side records. The step and reset
 * functions share the static state, and resetting it lets the whole sequence run again.
 */
#include "demo/demo_battle.h"

#include "battle/records/chara_table.h"
#include "battle/records/mode_info.h"
#include "chara/state/battle_flow_state.h"
#include "chara/state/battle_side_record.h"
#include "charaselect/music_select.h"
#include "charaselect/select_records.h"
#include "platform/gpu/window.h"
#include "platform/input/scripted_input.h"
#include "platform/os/log.h"
#include "shell/scene_state.h"
#include "sound/bgm_player.h"

namespace {
bool g_started = false;
int32_t g_restFrames = 0;
// The scene seen by the previous step, so that a scene is logged on entry and not on every frame.
int32_t g_lastScene = kSceneNone;

// The music of the coming battle, as a mode's set-up chooses it: the piece
// side 0 chose in character select, or else the music of the opponent's home
// stage; "Silence" plays none.
int32_t BattleMusic() {
    const BTL_PLAYER_RECORD& chooser = g_BtlPlayerRecords[0];
    if (chooser.musicSet && chooser.musicNo == kMusicSelectMute) return -1;
    // A set flag with a negative number other than the mute one falls through to side 1's
    // character, just as an unset flag does.
    if (chooser.musicSet && chooser.musicNo >= 0) return chooser.musicNo;
    return BtlCharaTbl_GetMusic(g_BtlPlayerRecords[1].chara);
}

// People at the keys: one at a window, or the input script's players.
int32_t Humans() {
    // A script takes precedence over the headless test, and counts as one person even when it has
    // fewer than two pads.
    if (ScriptedInput_Active()) return ScriptedInput_PadCount() >= 2 ? 2 : 1;
    return GpuVideo_IsHeadless() ? 0 : 1;
}

void LogSceneChange(int32_t scene) {
    switch (scene) {
    case kSceneCharaSelect: Log_Trace("demo: character select"); return;
    case kSceneVsScreen:
        Log_Trace("demo: %s against %s; the VS screen",
                  BtlCharaTbl_GetNameShortText(g_BtlPlayerRecords[0].chara).c_str(),
                  BtlCharaTbl_GetNameShortText(g_BtlPlayerRecords[1].chara).c_str());
        return;
    case kSceneBattle: Log_Trace("demo: entering the battle"); return;
    case kSceneWinDemo: Log_Trace("demo: the battle is decided; the winner demo"); return;
    default: Log_Trace("demo: scene %d", scene); return;
    }
}
}  // namespace

void DemoBattle_SetupPlay(int32_t humans) {
    BtlModeInfo_Reset();
    // With 0 people the kind is still the one for two players; it is the slots' control words
    // below that make both sides CPU.
    g_BtlModeInfo.playKind = humans == 1 ? kPlayKindVersusCpu : kPlayKindVersusPlayers;
    g_BtlModeInfo.humanSide = 0;
    g_BtlModeInfo.subMode = kSubModeCpuBattle;
    g_BtlModeInfo.musicNumber = -1;
    CharaSel_ResetRecords();
    for (int32_t side = 0; side < kCharaSelSides; ++side)
        g_BtlSelectSlots[side].control = side < humans ? 0 : 1;
}

void DemoBattle_Step() {
    if (g_started) {
        if (g_SceneState.scene != g_lastScene) {
            if (g_SceneState.scene == kSceneVsScreen) Bgm_SetBattleNo(BattleMusic());
            LogSceneChange(g_SceneState.scene);
        }
        g_lastScene = g_SceneState.scene;
        return;
    }
    // The counter advances only on steps that find the boot scene, because the first test
    // short-circuits. Steps 1 to 89 return here and the 90th goes on.
    if (g_SceneState.scene != kSceneBoot || ++g_restFrames < kDemoBattleRestFrames) return;
    const int32_t humans = Humans();
    DemoBattle_SetupPlay(humans);
    static const char* const kPlay[] = {"CPU against CPU", "1P against the CPU", "1P against 2P"};
    Log_Trace("demo: entering character select (%s)", kPlay[humans]);
    Scene_Change(kSceneCharaSelect);
    // Marks character select as already seen, so a next step that finds it current does not log it
    // again.
    g_lastScene = kSceneCharaSelect;
    g_started = true;
}

bool DemoBattle_Started() { return g_started; }

void DemoBattle_Reset() {
    g_started = false;
    g_restFrames = 0;
    g_lastScene = kSceneNone;
}

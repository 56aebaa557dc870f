#include "battle/loop/pre_talk.h"

#include <cstdint>

#include "battle/records/mode_queries.h"
#include "boot/scene_requests.h"
#include "battle/records/net_session_state.h"
#include "battle/records/win_marks.h"
#include "chara/state/battle_flow_state.h"
#include "chara/state/battle_side_record.h"
#include "files/dx_file.h"
#include "stage/stage_list.h"
#include "stage/stage_load.h"
#include "stage/stage_presentation.h"
#include "shell/hook_call.h"
#include "platform/os/log.h"
#include "shell/scene_state.h"
#include "talk/talk_engine.h"
#include "talk/talk_entry.h"
#include "talk/talk_keys.h"
#include "talk/talk_services.h"

namespace {

constexpr int32_t kTalkNumberByPosition = 50;
constexpr int32_t kTalkNumberByValue = 51;
constexpr int32_t kPreTalkKindCode = 2;
// The battle stays under black until the talk has set its scene (hidden
// the fighters, placed its actors): the script lifts it with "@TALK_IN@",
// and at the latest it goes when the first page shows.
constexpr uint32_t kPreTalkCover = 0xFF000000u;

// The script of the talk: number 50 for the stage's place in the course,
// else 51 for the stage's talk value. False when neither exists.
bool FindScript(char* path, size_t capacity) {
    const int32_t talkValue = Hook_Ask(Talk_Services().stageTalkValue, -1);
    return (Talk_BuildArcadePath(kTalkNumberByPosition, GameMode_GetStageNumber(), path, capacity) &&
            DxFile_Exists(path)) ||
           (Talk_BuildArcadePath(kTalkNumberByValue, talkValue, path, capacity) && DxFile_Exists(path));
}

// The fight takes the stage the talk showed last, when it named another
// than the one loaded. A stage the list lacks leaves the loaded one.
void ChangeToTalkStage(int32_t stage) {
    if (stage <= 0 || stage == BtlBg_GetCurrentStage()) return;
    if (!BtlBg_GetStageEntry(stage)) {
        Log_Line("battle: the talk named stage %d, which the stage list lacks; the fight keeps its stage", stage);
        return;
    }
    BtlBg_ReleaseStage();
    BtlBg_LoadStage(stage);
    BtlBg_ReleaseAll();
    BtlBg_InitRenderTargets();
}

}  // namespace

bool BtlRoundFlow_NeedsPreTalk() {
    if (!g_BtlModeInfo.IsNormalBattle() || g_NetSession.onlineBattle || g_BtlModeInfo.demoMode) return false;
    // Later rounds of the stage open without it.
    if (g_BtlWinMarks.roundWords[kWinWordRoundIndex] != 0 || g_BtlWinMarks.roundWords[kWinWordRetry]) return false;
    char path[kTalkPathCapacity];
    return FindScript(path, sizeof path);
}

bool BtlPreTalk_Start() {
    char path[kTalkPathCapacity];
    if (!FindScript(path, sizeof path)) return false;
    Talk_Start(Talk_IsTalkScene(g_SceneState.scene));
    TalkEngine* engine = Talk_Engine();
    engine->SetTalkKind(path, kPreTalkKindCode);
    if (!engine->SetScriptFile(path)) {
        Talk_Release();
        return false;
    }
    engine->Begin();
    Talk_SetOverlay(kPreTalkCover);
    return true;
}

bool BtlPreTalk_Skipped() {
    const TalkEngine* engine = Talk_Engine();
    return engine && engine->skipMode;
}

bool BtlPreTalk_Step() {
    const TalkEngine* engine = Talk_Engine();
    if (!engine) return true;
    const bool ended = Talk_Update() != 0 || Talk_IsLoadError() != 0;
    if (engine->state == kTalkShow || engine->state == kTalkKeyWait) Talk_ClearOverlay();
    if (!ended) return false;
    const int32_t stage = engine->stage;
    const int32_t result = engine->Result();
    // A talk the player left through its pause menu for character select or
    // the main menu goes there instead of into the fight, as does one whose
    // result skips the fight; the battle is released as its scene is left.
    const bool left = Talk_ApplyEndingChoice() != 0 || BtlPreTalk_ApplyResult(result);
    Talk_Release();
    if (!left) ChangeToTalkStage(stage);
    return true;
}

bool BtlPreTalk_ApplyResult(int32_t result) {
    switch (result) {
    case kPreTalkStageWon:
        BtlRecord_GetPlayerSide().cleared = 1;
        break;
    case kPreTalkToVsScreen: Talk_MarkVsReachedFromTalk(); break;
    case kPreTalkToNextVs: break;
    case kPreTalkToEnding:
        Scene_Change(kSceneEnding, kPreTalkEndingEntry);
        return true;
    default: return false;
    }
    SceneReq_VsScreen(0, 0);
    return true;
}

void BtlPreTalk_Draw() { Talk_Draw(); }

void BtlPreTalk_StopSounds() {
    if (TalkEngine* engine = Talk_Engine()) engine->StopSounds(true);
}

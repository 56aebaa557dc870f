/*
 * Runs the win demos, arcade menu, interlude, tutorial start, main menu and credit set-up one
 * frame per call. Each procedure does its start work when g_SceneEntered is set and clears that
 * flag, and the longer ones then step and draw through the hooks in g_BootServices. The win demo,
 * interlude and tutorial start also ask SceneProc_ReturnToTitleCheck, and when it reports a return
 * they make no scene request of their own. Every procedure returns 1, so a change of scene comes
 * from a request and not from the result.
 */
#include "boot/single_play_scenes.h"

#include "boot/boot_services.h"
#include "boot/global_resources.h"
#include "boot/mode_start.h"
#include "boot/scene_requests.h"
#include "boot/voice_player.h"
#include "chara/state/battle_flow_state.h"
#include "chara/state/battle_name_plates.h"
#include "chara/state/battle_side_record.h"
#include "gfx/draw_list.h"
#include "gfx/screen_target.h"
#include "input/player_pad.h"
#include "scene/interlude.h"
#include "scene/pad_join_check.h"
#include "shell/hook_call.h"
#include "shell/scene_state.h"
#include "sound/bgm_player.h"
#include "sound/sound_effect_manager.h"

namespace {
constexpr int32_t kWinDemoScoreCounter = 8;
constexpr int32_t kTutorialResultBattle = 1;
constexpr int32_t kTutorialResultTitle = 2;
constexpr int32_t kTutorialTitleEntered = 2;

int32_t g_mainMenuIdle = 0;

// Gives null for a side outside the record array, so callers must test the pointer before reading
// it.
const BTL_PLAYER_RECORD* SideRecord(int32_t side) {
    return side >= 0 && side < kBtlSideCount ? &g_BtlPlayerRecords[side] : nullptr;
}

// Scene 7 shows a won single battle, 8 the last one before the run's end, 9
// a cleared run.
int32_t WinDemoKind(int32_t scene) {
    if (scene == kSceneSingleWinDemoA) return 1;
    return scene == kSceneSingleWinDemoC ? 2 : 0;
}

// The run's last demo goes to game clear whatever the record says. The other two need a nonzero
// cleared word, so a side of -1, which has no record, ends in game over.
void LeaveWinDemo(int32_t scene) {
    const BTL_PLAYER_RECORD* record = SideRecord(g_BtlModeInfo.side);
    if (scene == kSceneSingleWinDemoC || (record && record->cleared != 0)) WinDemo_GoGameClear();
    else WinDemo_GoGameOver();
}
}  // namespace

void WinDemo_GoGameClear() {
    Hook_Call(g_BootServices.credit.restartContinue, g_BtlModeInfo.side);
    // A cleared course ends through its fighter's ending (the ending talk,
    // the staff roll and the last pictures), which then hands over to game
    // clear with the side's character.
    SceneReq_Ending(true);
}

void WinDemo_GoGameOver() {
    Hook_Call(g_BootServices.credit.restartContinue, g_BtlModeInfo.side);
    Scene_Change(kSceneGameOver);
}

int32_t SceneProc_WinDemoSingle() {
    const BootFlowServices& flow = g_BootServices.flow;
    const int32_t scene = g_SceneState.scene;
    if (g_SceneEntered != 0) {
        Hook_Call(flow.winDemoStart, WinDemoKind(scene));
        // The last-battle and cleared-run demos add their score on entry. The plain win demo waits
        // for its counter to reach 8, tested below after the update.
        if (scene != kSceneSingleWinDemoA) Hook_Call(flow.winDemoAddScore);
        g_SceneEntered = 0;
    }
    Hook_Call(flow.winDemoUpdate);
    Hook_Call(flow.winDemoDraw);
    if (scene == kSceneSingleWinDemoA && Hook_Ask(flow.winDemoCounter, 0) == kWinDemoScoreCounter)
        Hook_Call(flow.winDemoAddScore);
    const bool leaving = SceneProc_ReturnToTitleCheck();
    // A forced return finishes the demo even before it is done, but skips LeaveWinDemo, whose
    // scene request would compete with the return to the title.
    if (!leaving && !Hook_Ask(flow.winDemoDone, true)) return 1;
    Hook_Call(flow.winDemoFinish);
    if (!leaving) LeaveWinDemo(scene);
    return 1;
}

int32_t SceneProc_ArcadeMenu() {
    const BootFlowServices& flow = g_BootServices.flow;
    if (g_SceneEntered != 0) {
        g_SceneEntered = 0;
        Hook_Call(flow.arcadeMenuStart);
    }
    const bool done = Hook_Ask(flow.arcadeMenuStep, true);
    const bool leaving = SceneProc_ReturnToTitleCheck();
    if (!done && !leaving) return 1;
    // Reached both when the menu is done and on a forced return, so the music and the menu are let
    // go on either way out.
    if (!Hook_Ask(g_BootServices.sound.keepMusic, false)) Bgm_Unload();
    Hook_Call(flow.arcadeMenuRelease);
    return 1;
}

void SceneReq_Interlude(int32_t mode) {
    // Stored before the change because the interlude's entry frame reads the mode from here.
    g_Interlude.requestedMode = mode;
    Scene_Change(kSceneInterlude);
}

int32_t SceneProc_Interlude() {
    if (g_SceneEntered != 0) {
        g_SceneEntered = 0;
        VoicePlayer_Get().Stop();
        Interlude_Start(g_Interlude.requestedMode);
        Hook_Call(g_BootServices.credit.setEntryMode, 1);
    }
    const bool over = Interlude_Step();
    VoicePlayer_Get().Update();
    DrawList_AddSolidRect(nullptr, 0, 0, kScreenTargetWidth, kScreenTargetHeight, 0xFF000000u, 0, 0);
    const bool leaving = SceneProc_ReturnToTitleCheck();
    // Waits for the interlude to be over, and leaves the request out when the title return has
    // already been taken.
    if (over && !leaving) SceneReq_VsScreen(0, 0);
    return 1;
}

int32_t SceneProc_TutorialStart() {
    const BootTutorialServices& tutorial = g_BootServices.tutorial;
    if (g_SceneEntered != 0) {
        Hook_Call(tutorial.loaderBegin);
        g_NowLoading.Restart();
        g_SceneEntered = 0;
    }
    // The step runs before the title check, so a result that arrives in the same frame as a forced
    // return is dropped.
    const int32_t result = Hook_Ask(tutorial.loaderStep, 0);
    // A forced return to the title lets go of the loader (its worker
    // joined) and every lesson set.
    if (SceneProc_ReturnToTitleCheck()) {
        Hook_Call(tutorial.loaderRelease, 1);
        return 1;
    }
    Hook_Call(tutorial.loaderDraw);
    const int32_t phase = Hook_Ask(tutorial.loaderPhase, 0);
    // Phases 1 to 3 show the now-loading picture. Any other, such as 0 or 4, fills the screen with
    // the flat colour.
    if (phase >= 1 && phase <= 3) {
        g_NowLoading.Update();
        g_NowLoading.Draw();
    } else {
        DrawList_AddSolidRect(nullptr, 0, 0, kScreenTargetWidth, kScreenTargetHeight, kTutorialStartColour, 0, 0);
    }
    // Result 0 keeps the scene running and a nonzero one releases the loader. The release argument
    // is 1 on the ways back to the title, where the lesson sets go too, and 0 otherwise.
    if (result == kTutorialResultBattle) {
        Hook_Call(tutorial.applySelection);
        SceneReq_VsScreen(1, 0);
        for (int32_t side = 0; side < 2; ++side) Hook_Call(g_BootServices.credit.markEntered, side);
        BtlPlayerName_ClearAll();
        Hook_Call(tutorial.loaderRelease, 0);
    } else if (result == kTutorialResultTitle) {
        SceneReq_TitleReturn(kTutorialTitleEntered);
        Hook_Call(tutorial.exitStep);
        Hook_Call(tutorial.loaderRelease, 1);
    } else if (result != 0) {
        Hook_Call(tutorial.loaderRelease, 0);
    }
    return 1;
}

int32_t SceneProc_MainMenu() {
    const BootMenuServices& menu = g_BootServices.menu;
    if (g_SceneEntered != 0) {
        Hook_Call(menu.mainMenuStart);
        g_NowLoading.Restart();
        g_PlayerPadTable = PlayerPadTable{};
        PadJoinCheck_Get().mode = 0;
        // Entering the menu uses up a pending request of 1 only; other values stay for whoever
        // reads them next.
        if (g_SceneState.pendingStartRequest == 1) g_SceneState.pendingStartRequest = 0;
        g_SceneEntered = 0;
        // The entry frame counts as 1, so 600 frames later the counter is 601 and the frame after
        // that plays the sound. The reset to 0 then needs 601 counting frames, which makes the
        // next sound come 602 frames later.
        g_mainMenuIdle = 1;
    } else if (g_mainMenuIdle > kMainMenuIdleFrames) {
        SoundEffect_GetManager().Play("normal_se", kMainMenuIdleSe);
        g_mainMenuIdle = 0;
    } else {
        ++g_mainMenuIdle;
    }
    const int32_t result = Hook_Ask(menu.mainMenuUpdate, 0);
    Hook_Call(menu.mainMenuDraw);
    if (result == -1) Hook_Call(menu.mainMenuExit);
    return 1;
}

int32_t SceneProc_ArcadeCreditSetupScene() {
    // The set-up runs once, in the entry frame; later frames do nothing.
    if (g_SceneEntered == 0) return 1;
    g_SceneEntered = 0;
    SceneProc_ArcadeCreditSetup();
    return 1;
}

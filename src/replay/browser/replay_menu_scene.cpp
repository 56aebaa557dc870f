/*
 * Runs the scene in which the player picks a replay. Each frame its step reads the pads into the
 * browser, opens or updates it, draws it, and then advances a fade whose phases decide when input
 * counts and when the scene ends. The browser's result is taken as the fade-out begins; once the
 * screen is black, the scene either starts playback or changes to the title. A separate frame step
 * watches a playback started here and, when it ends in the win demo scene, releases the battle
 * data and comes back to this scene.
 */
#include "replay/browser/replay_menu_scene.h"

#include <algorithm>

#include "battle/loop/battle_loop.h"
#include "charaselect/battle_data_load.h"
#include "flow/vs_load_thread.h"
#include "gfx/draw_list.h"
#include "input/pad_state.h"
#include "platform/os/log.h"
#include "replay/replay_controller.h"
#include "shell/scene_state.h"
#include "shell/scene_switcher.h"
#include "sound/bgm_player.h"

namespace {

constexpr int32_t kScreenW = 1280;
constexpr int32_t kScreenH = 720;
constexpr int32_t kBackgroundLayer = 0;
constexpr int32_t kFadeLayer = 100;
constexpr const char* kReplayBrowserRoot = "./Replay";

// Null while the scene is not up. ReplayMenu_Scene hands out this raw pointer, which dies at the
// finish, a reset or the next entry.
std::unique_ptr<CSceneReplayVSMenu> g_replayMenu;
// A playback started from this scene, until it is over or has gone elsewhere.
bool g_menuPlayback = false;

void Create(CSceneReplayVSMenu& scene) {
    Bgm_Stop();
    scene.browser = std::make_unique<CReplayFilerLayer>();
    scene.browser->layer = kReplayMenuLayer;
    scene.browser->rootPath = ".";
    scene.browser->currentPath = kReplayBrowserRoot;
    scene.browser->state = kFilerOpenAsked;
    scene.frames = 0;
    scene.fade = kMenuFadeStart;
}

// The pads' direction and action for the browser: the first pad with a new
// direction (with key repeat), cancel before decide.
void ReadPads(CReplayFilerLayer& browser) {
    browser.direction = 0;
    browser.action = kFilerActionNone;
    for (int32_t pad = 0; pad < 4; ++pad) {
        PadState view;
        PadState_GetPad(view, pad, 0);
        if (browser.direction == 0 && view.dir.Changed() && view.dir.newDir != 0) browser.direction = view.dir.newDir;
        if (browser.action == kFilerActionNone && PadState_CheckCancel(view, kPadTestPressed))
            browser.action = kFilerActionCancel;
    }
    // Decide gets its own pass, so a cancel on pad 3 beats a decide on pad 0 in the same frame.
    if (browser.action != kFilerActionNone) return;
    for (int32_t pad = 0; pad < 4; ++pad) {
        PadState view;
        PadState_GetPad(view, pad, 0);
        if (PadState_CheckDecide(view, kPadTestPressed)) {
            browser.action = kFilerActionDecide;
            return;
        }
    }
}

void StepFade(CSceneReplayVSMenu& scene) {
    switch (scene.fade) {
    case kMenuFadeStart:
        scene.alpha = 1.0f;
        scene.fade = kMenuFadeIn;
        break;
    case kMenuFadeIn:
        scene.alpha = std::max(scene.alpha - kReplayMenuFadeStep, 0.0f);
        if (scene.alpha <= 0.0f) scene.fade = kMenuShown;
        break;
    case kMenuShown:
        // The path is copied out now because the browser must still exist to give it; an empty
        // path stands for a cancel.
        if (scene.browser->state == kFilerChosen) {
            scene.chosenPath = scene.browser->SelectedPath();
            scene.fade = kMenuFadeOut;
        } else if (scene.browser->state == kFilerCancelled) {
            scene.chosenPath.clear();
            scene.fade = kMenuFadeOut;
        }
        break;
    case kMenuFadeOut:
        scene.alpha = std::min(scene.alpha + kReplayMenuFadeStep, 1.0f);
        if (scene.alpha >= 1.0f) scene.fade = kMenuFadeDone;
        break;
    default: break;
    }
    // The alpha goes in the top byte over black: 0.5 gives 127, so the colour is 0x7F000000.
    const uint32_t fadeAlpha = uint32_t(std::clamp(scene.alpha, 0.0f, 1.0f) * 255.0f);
    DrawList_AddSolidRect(nullptr, 0, 0, kScreenW, kScreenH, fadeAlpha << 24, kFadeLayer, 0);
    DrawList_AddSolidRect(nullptr, 0, 0, kScreenW, kScreenH, kReplayMenuBackground, kBackgroundLayer, 0);
}

void Finish(CSceneReplayVSMenu& scene) {
    // A cancel skips the load; a load or playback start that fails also ends at the title.
    const bool chosen = scene.browser->state == kFilerChosen && !scene.chosenPath.empty();
    if (!chosen || !SceneReplayVSMenu_LoadSelected(scene)) Scene_Change(kSceneTitle, kEnteredJust);
    scene.browser->Close();
    scene.browser.reset();
}

}  // namespace

bool SceneReplayVSMenu_LoadSelected(CSceneReplayVSMenu& scene) {
    CReplayFile& replay = g_ReplayCtl.replay;
    if (replay.LoadFile(scene.chosenPath.c_str()) != 1) {
        Log_Line("replay menu: %s was not loaded: %s", scene.chosenPath.c_str(), replay.errorText.c_str());
        return false;
    }
    if (!ReplayCtl_StartPlayback()) return false;
    // Set after both steps succeed, so a failed attempt leaves ReplayMenu_FrameStep idle.
    g_menuPlayback = true;
    Log_Line("replay menu: playing %s", scene.chosenPath.c_str());
    return true;
}

int32_t SceneReplayVSMenu_Step() {
    if (g_SceneEntered != kEnteredNone) {
        g_SceneEntered = kEnteredNone;
        g_replayMenu = std::make_unique<CSceneReplayVSMenu>();
        Create(*g_replayMenu);
        g_ReplayCtl.flagA = 0;
    }
    if (!g_replayMenu || !g_replayMenu->browser) return 1;
    CSceneReplayVSMenu& scene = *g_replayMenu;
    CReplayFilerLayer& browser = *scene.browser;
    ReadPads(browser);
    // Opening happens on the entry frame, but navigation waits for the fade-in to end, and presses
    // before that are not acted on.
    if (browser.state == kFilerOpenAsked) browser.Open();
    else if (browser.state == kFilerBrowsing && scene.fade == kMenuShown) browser.Update();
    browser.Draw();
    StepFade(scene);
    // Finish needs the scene alive, and the reset leaves the local references dangling, hence the
    // return before the frame count.
    if (SceneProc_ReplayMenuStateIs4()) {
        Finish(scene);
        g_replayMenu.reset();
        return 1;
    }
    ++scene.frames;
    return 1;
}

void ReplayMenu_RegisterScene() { SceneProc_Register(kSceneReplayVsMenu, SceneReplayVSMenu_Step); }

CSceneReplayVSMenu* ReplayMenu_Scene() { return g_replayMenu.get(); }

bool SceneProc_ReplayMenuStateIs4() { return g_replayMenu && g_replayMenu->fade == kMenuFadeDone; }

void ReplayMenu_FrameStep() {
    if (!g_menuPlayback) return;
    const int32_t scene = g_SceneState.scene;
    // A playback quit on the way (from the pause menu) has gone elsewhere.
    if (scene != kSceneVsScreen && scene != kSceneBattle && scene != kSceneWinDemo) {
        g_menuPlayback = false;
        return;
    }
    // The battle scenes pass through here untouched; the return waits for the win demo and a
    // result other than Running.
    if (scene != kSceneWinDemo || ReplayCtl_PlayResult() == ReplayPlayResult::Running) return;
    Log_Line("replay menu: the playback is over; back to the replay files");
    g_menuPlayback = false;
    BtlProc_ReleaseResources(true, 0);
    BtlComboPattern_Release();
    CharaSel_ReleaseBattleData();
    Scene_Change(kSceneReplayVsMenu, kEnteredJust);
}

// Drops the menu and forgets its playback without changing scene.
void ReplayMenu_Reset() {
    g_replayMenu.reset();
    g_menuPlayback = false;
}

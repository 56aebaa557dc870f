/*
 * Takes the game from start-up to its first real scene. The entry frame starts the loader thread,
 * later frames draw the now-loading screen until it stops, and then the game thread joins it,
 * finishes the data, loads the system save and requests the next scene. The finished and loaded
 * words in g_WakeupScene keep each of these stages from running twice.
 */
#include "boot/wakeup_scene.h"

#include "boot/boot_services.h"
#include "boot/global_resources.h"
#include "boot/scene_requests.h"
#include "files/lang_path.h"
#include "platform/os/log.h"
#include "shell/hook_call.h"
#include "shell/play_time.h"
#include "shell/scene_state.h"
#include "shell/settings_file.h"

WakeupScene g_WakeupScene;

void CWakeupResourceThread::Body() {
    WakeupData_Load();
    Hook_Call(g_BootServices.battle.setupRules);
    Hook_Call(g_BootServices.data.loadCommandDefine);
    // Written last, so status 1 means that all the steps above have ended.
    status = 1;
}

void WakeupData_Reset() {
    PlayTime_RestartTotal();
    PlayTime_ResetCounters();
    // The base is set after the clock's restart; with no record it is left as the restart made it.
    if (PlayTimeStatistics* record = Hook_Ask(g_PlayTimeSaveHooks.record, static_cast<PlayTimeStatistics*>(nullptr)))
        PlayTime_SetTotalBase(record->totalTime);
}

void WakeupScene_JoinLoader() {
    SceneResourceThread_Join(&g_WakeupScene.loader);
    g_WakeupScene.finished = 1;
}

bool WakeupScene_HandLobbyReturn() {
    const WakeupScene& scene = g_WakeupScene;
    if (!scene.finished || scene.lobbyReturn == 0) return false;
    if (Hook_Ask(g_BootServices.data.storeHasLobby, false)) return false;
    // The byte is not cleared, so later calls copy it again as long as the conditions hold.
    g_SceneState.pendingStartRequest = scene.lobbyReturn;
    return true;
}

namespace {
int32_t WakeUpStep() {
    WakeupScene& scene = g_WakeupScene;
    Hook_Call(g_BootServices.credit.setDisplayMode, 1);
    if (g_SceneEntered != 0) {
        g_SceneEntered = 0;
        scene.finished = 0;
        scene.loaded = 0;
        WakeupData_Reset();
        g_NowLoading.Restart();
        SceneResourceThread_Start(&scene.loader);
    }
    if (scene.finished) return 1;
    if (SceneResourceThread_IsRunning(&scene.loader)) {
        g_NowLoading.Update();
        g_NowLoading.Draw();
        return 1;
    }
    // The save step below can take several frames, and this word keeps the join and the finish to
    // the first of them.
    if (!scene.loaded) {
        SceneResourceThread_Join(&scene.loader);
        WakeupData_Finish();
        scene.loaded = 1;
        Log_Trace("wake-up: the start-up data is loaded");
    }
    // The system save loads on the game thread, where its dialog can ask.
    if (Hook_Ask(g_BootServices.data.startupSaveLoad, false)) return 1;
    WakeupScene_JoinLoader();
    if (g_DisplaySettings.Language == StoreLanguage_ToLanguageType()) SceneReq_BootSequence();
    else SceneReq_Loading(1);
    return 1;
}
}  // namespace

int32_t SceneProc_WakeUp() {
    const int32_t result = WakeUpStep();
    // Comes after the step, so the frame that finishes the loader also hands the return over.
    WakeupScene_HandLobbyReturn();
    return result;
}

/*
 * Tears down the scenes in a fixed order. Loaders are stopped before the data they may be reading
 * is freed, and the script finalisers run before SceneVm_Release, because they call into that VM.
 */
#include "boot/scene_release_all.h"

#include "boot/boot_services.h"
#include "boot/debug_chara_set.h"
#include "boot/global_resources.h"
#include "boot/scene_continue.h"
#include "boot/scene_game_end.h"
#include "boot/voice_player.h"
#include "gfx/debug_text.h"
#include "scene/scene_resource_thread.h"
#include "script/scene_vm.h"
#include "shell/file_use_hooks.h"
#include "shell/hook_call.h"
#include "sound/bgm_player.h"

void SceneProc_JoinLoaders() {
    // The flag is raised before the join so the loader can give up early, and lowered afterwards
    // so that later loads are not cut short.
    g_SceneLoaderStop = 1;
    if (CSceneResourceThread* loader = SceneResourceThread_Current()) SceneResourceThread_Join(loader);
    g_SceneLoaderStop = 0;
}

namespace {
// Every loader gives up early and is waited for; later loads start afresh.
void StopLoaders() {
    SceneProc_JoinLoaders();
    // Joins the end scenes' own loaders too and finalises their scripts.
    SceneGameEnd_Reset();
}
}  // namespace

void SceneProc_ReleaseAll() {
    const BootServices& s = g_BootServices;
    Hook_Call(s.menu.deleteRanking);
    Bgm_Stop();
    StopLoaders();
    Hook_Call(s.battle.endBattle);
    Hook_Call(s.flow.releasePostMatch);
    Hook_Call(s.data.releaseCharaSelect);
    Hook_Call(s.data.releaseTalk);
    Hook_Call(s.battle.endBattle);
    Hook_Call(s.battle.releaseTexts);
    FileUse_Release();
    Hook_Call(s.flow.winDemoFinish);
    VoicePlayer_Get().Stop();
    Bgm_Stop();
    Hook_Call(s.menu.releaseModeList);
    SceneContinue_Finalize();
    DebugDrawList_Release();
    DebugCharaSet_Release();
    SceneVm_Release();
    // The shared voice outlives SceneContinue_Finalize, so it is stopped separately.
    SceneVoice_StopCurrent();
    Hook_Call(s.data.resetNameEntry);
    Hook_Call(s.data.releaseTraining);
    Hook_Call(s.data.releaseStage);
    Hook_Call(s.battle.releaseCharacterResources);
}

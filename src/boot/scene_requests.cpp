/*
 * Turns requests for a scene into a Scene_Change call, after storing the values the scene will
 * read in g_SceneStartWords. The words are written before the change so that they are in place
 * when the scene starts. They keep their values until another request or SceneStartWords_Reset
 * overwrites them.
 */
#include "boot/scene_requests.h"

#include "boot/boot_services.h"
#include "chara/state/battle_flow_state.h"
#include "shell/scene_state.h"

SceneStartWords g_SceneStartWords;

namespace {
void TitleWith(int32_t entered, int32_t titleReturn) {
    // Both sides' return marks are cleared; titleReturnValue alone tells a return (1) from a plain
    // title request (0).
    g_BtlModeInfo.titleReturn[0] = g_BtlModeInfo.titleReturn[1] = 0;
    g_SceneState.titleReturnValue = titleReturn;
    Scene_Change(kSceneTitle, entered);
}
}  // namespace

void SceneReq_TitleReturn(int32_t entered) { TitleWith(entered, 1); }
void SceneReq_Title(int32_t entered) { TitleWith(entered, 0); }

void SceneReq_BootSequence() {
    if (g_BootServices.menu.startBootSequence) g_BootServices.menu.startBootSequence();
    else Scene_Change(kSceneBoot);
}

void SceneReq_UnlockNotice(int32_t entered) {
    // The scene requested is kSceneBoot, with this word set; kSceneUnlockNotice is not entered
    // from here.
    g_SceneStartWords.unlockNotice = 1;
    Scene_Change(kSceneBoot, entered);
}

void SceneReq_Ending(bool goGameClear) {
    // With false, the word keeps its earlier value.
    if (goGameClear) g_SceneStartWords.afterEnding = kSceneGameClear;
    Scene_Change(kSceneEnding);
}

void SceneReq_Scene12(bool setStart) {
    if (setStart) g_SceneStartWords.scene12Start = 1;
    Scene_Change(kSceneWinDemo);
}

void SceneReq_VsScreen(int32_t first, int32_t second) {
    g_SceneStartWords.vsScreen[0] = first;
    g_SceneStartWords.vsScreen[1] = second;
    Scene_Change(kSceneVsScreen);
}

void SceneReq_Ranking(int32_t argument) {
    // Any argument but 1 goes to the title instead.
    if (argument != 1) return SceneReq_TitleReturn();
    g_SceneStartWords.ranking = 1;
    Scene_Change(kSceneRanking);
}

void SceneReq_GameClear(int32_t param) {
    // Kind 0 makes the game clear run its presentation; the parameter picks the character whose
    // voice it loads.
    g_SceneStartWords.gameClearKind = 0;
    g_SceneStartWords.gameClearParam = param;
    Scene_Change(kSceneGameClear);
}

void SceneReq_ReplayMenu() {
    g_SceneStartWords.replayViewer = 1;
    Scene_Change(kSceneReplayVsMenu);
}

void SceneReq_CharaSelect(int32_t argument) {
    g_SceneStartWords.charaSelStart = 0;
    Scene_Change(kSceneCharaSelect, argument == 1 ? kEnteredCharaSelectRepeat : kEnteredJust);
}

void SceneReq_StorySelect(int32_t first, int32_t second, int32_t third) {
    g_SceneStartWords.storySelect[0] = first;
    // Stored as a plain 0 or 1: a second of 5 becomes 1.
    g_SceneStartWords.storySelect[1] = second != 0 ? 1 : 0;
    g_SceneStartWords.storySelect[2] = third;
    Scene_Change(kSceneStorySelect);
}

// Setting bit 0 keeps the entered value from being zero: 0 becomes 1 and 4 becomes 5.
void SceneReq_DebugMenu(int32_t entered) { Scene_Change(kSceneDebugMenu, entered | 1); }

void SceneReq_VsScript() {
    g_SceneStartWords.vsScreen[0] = g_SceneStartWords.vsScreen[1] = 0;
    Scene_Change(kSceneVsScript);
}

void SceneReq_Loading(int32_t argument) {
    Scene_Change(kSceneLoading, argument == 1 ? kEnteredLoadingThenBoot : kEnteredJust);
}

void SceneReq_Customize(int32_t start) {
    g_SceneStartWords.customize = start;
    Scene_Change(kSceneCustomize);
}

void SceneReq_Scene47(int32_t entered) { Scene_Change(kSceneSingleMenu, entered | 1); }

void SceneReq_Online(int32_t entry) {
    // An entry of -1 keeps the one stored before.
    if (entry != -1) g_SceneStartWords.onlineEntry = entry;
    Scene_Change(kSceneOnlineMenu);
}

void SceneReq_Exit() { Scene_Change(kSceneExit, kEnteredExit); }

void SceneStartWords_Reset() { g_SceneStartWords = SceneStartWords{}; }

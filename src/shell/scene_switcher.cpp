/*
 * Runs one scene function per call, chosen by the scene number in g_SceneState, with optional
 * hooks around it. A quit request is turned into a change to the exit scene, whose result 0 ends
 * the game. The previous number is remembered so that leaving the battle is noticed on the
 * following call.
 */
#include "shell/scene_switcher.h"

#include "shell/scene_state.h"

SceneSwitcherHooks g_SceneSwitcherHooks;

namespace {
SceneFunc g_scenes[kSceneLast + 1] = {};
int32_t g_previousScene = kSceneNone;

bool IsSceneNumber(int32_t scene) { return scene >= kSceneFirst && scene <= kSceneLast; }

// The exit scene ends the game; every other scene runs what was registered.
int32_t RunScene(int32_t scene) {
    if (scene == kSceneExit) return 0;
    // Answers 1 so that an unregistered or out-of-range number idles instead of ending the game.
    if (!IsSceneNumber(scene) || !g_scenes[scene]) return 1;
    return g_scenes[scene]();
}
}  // namespace

void SceneProc_Register(int32_t scene, SceneFunc func) {
    if (IsSceneNumber(scene)) g_scenes[scene] = func;
}

void SceneProc_UnregisterAll() {
    for (SceneFunc& func : g_scenes) func = nullptr;
}

int32_t SceneProc_PreviousScene() { return g_previousScene; }

void SceneProc_Reset() {
    g_previousScene = kSceneNone;
    g_SceneSwitcherHooks = SceneSwitcherHooks{};
    SceneProc_UnregisterAll();
}

int32_t SceneProc_Dispatch(int32_t continueFlag) {
    if (continueFlag == 0) {
        // Checked before Scene_Change overwrites the scene number.
        if (g_SceneState.scene == kSceneWakeUp && g_SceneSwitcherHooks.joinWakeUpLoader)
            g_SceneSwitcherHooks.joinWakeUpLoader();
        Scene_Change(kSceneExit, kEnteredExit);
    }

    if (g_previousScene == kSceneNone) g_previousScene = g_SceneState.scene;
    if (g_SceneState.scene != g_previousScene && g_previousScene == kSceneBattle &&
        g_SceneState.scene != kSceneWinDemo && g_SceneSwitcherHooks.releaseBattleResources)
        g_SceneSwitcherHooks.releaseBattleResources();
    // Stored before the scene runs, so a battle that asks for scene 5 is noticed on the next call
    // as 1 to 5.
    g_previousScene = g_SceneState.scene;

    if (g_SceneSwitcherHooks.beforeScene) g_SceneSwitcherHooks.beforeScene();
    if (g_SceneSwitcherHooks.pausePoll) g_SceneSwitcherHooks.pausePoll();
    const int32_t result = RunScene(g_SceneState.scene);
    if (g_SceneSwitcherHooks.afterScene) g_SceneSwitcherHooks.afterScene();
    return result;
}

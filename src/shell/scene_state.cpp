/*
 * Holds shared scene state; Scene_Change only stores the request, and the new scene runs once
 * SceneProc_Dispatch next reads the scene number.
 */
#include "shell/scene_state.h"

#include "shell/play_modes.h"

SceneState g_SceneState;
int32_t g_SceneEntered = kEnteredNone;
CpuVersusCpuAuto g_CpuVersusCpuAuto;

void Scene_Change(int32_t scene, int32_t entered) {
    g_SceneState.scene = scene;
    g_SceneEntered = entered;
}

SceneState& SceneState_Init() {
    g_SceneState = SceneState{};
    return g_SceneState;
}

void SceneState_Reset() {
    SceneState_Init();
    g_SceneEntered = kEnteredNone;
}

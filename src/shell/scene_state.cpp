#include "shell/scene_state.h"

#include "files/byte_order.h"

SceneState g_SceneState;
int32_t g_SceneEntered = kEnteredNone;

void Scene_Change(int32_t scene, int32_t entered) {
    g_SceneState.scene = scene;
    g_SceneEntered = entered;
}

void SceneState_Reset() {
    g_SceneState = SceneState{};
    g_SceneEntered = kEnteredNone;
}

SceneState& SceneState_Init() {
    g_SceneState = SceneState{};  // scene 1, the rest 0
    return g_SceneState;
}

int32_t SceneState_SaveEntry(uint8_t* cell) {
    Be_WriteU32(cell, uint32_t(g_SceneEntered));
    return 4;
}

int32_t SceneState_LoadEntry(const uint8_t* cell) {
    g_SceneEntered = int32_t(Be_ReadU32(cell));
    return 4;
}

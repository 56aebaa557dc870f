// Runs the current scene once per frame. Scenes are registered by number by
// the subsystems that own them; a number nobody registered runs nothing.
#pragma once
#include <cstdint>

// One frame of a scene. Answers 1 to keep the game running, 0 to end it.
using SceneFunc = int32_t (*)();

void SceneProc_Register(int32_t scene, SceneFunc func);
void SceneProc_UnregisterAll();

// Work around every scene that belongs to other subsystems; unset ones do nothing.
struct SceneSwitcherHooks {
    // A quit arrived while the wake-up scene runs: join its loader first.
    void (*joinWakeUpLoader)() = nullptr;
    // The battle was left for a scene other than the winner demo.
    void (*releaseBattleResources)() = nullptr;
    // Before the scene: the side overlay and a pending battle pause.
    void (*beforeScene)() = nullptr;
    // After the scene: the sound tail and the mode-start countdown.
    void (*afterScene)() = nullptr;
};
extern SceneSwitcherHooks g_SceneSwitcherHooks;

// One frame of the current scene; continueFlag 0 means a quit was requested.
int32_t SceneProc_Dispatch(int32_t continueFlag);
// The scene seen on the previous call (kSceneNone before the first).
int32_t SceneProc_PreviousScene();
void SceneProc_Reset();

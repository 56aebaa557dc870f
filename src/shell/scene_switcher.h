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
    // Before the scene: the front end's own steps.
    void (*beforeScene)() = nullptr;
    // Then a pause asked for from outside the battle (Scene_PausePoll).
    void (*pausePoll)() = nullptr;
    // After the scene: the sound tail and the mode-start countdown.
    void (*afterScene)() = nullptr;

    // What the debug menu's result needs (SceneProc_DebugMenuResult).
    // The two extra mode words of the battle's mode record become 0.
    void (*clearExtraModeWords)() = nullptr;
    // The customize menu is told it was entered from the debug menu.
    void (*markCustomizeDebugEntry)() = nullptr;
    // The kind the debug menu's list chose (1-5).
    int32_t (*debugMenuKind)() = nullptr;
    // A play of the play kind for the debug menu's side (made 0 or 1): the
    // player names cleared, the music volume re-applied, the side's credit
    // entry cleared and the credit put in entry mode, the play kind set and
    // the rules set up; play kind 5 also resets the character select's mode.
    void (*prepareDebugPlay)(int32_t playKind) = nullptr;
    // The game-mode start for the debug menu's side.
    void (*startMode)(int32_t subMode, int32_t players) = nullptr;
};
extern SceneSwitcherHooks g_SceneSwitcherHooks;

// One frame of the current scene; continueFlag 0 means a quit was requested.
int32_t SceneProc_Dispatch(int32_t continueFlag);
// Applies what the debug menu (scene 31) answered: a scene to go to, or the
// play its list chose.
void SceneProc_DebugMenuResult(int32_t result);
// The scene seen on the previous call (kSceneNone before the first).
int32_t SceneProc_PreviousScene();
void SceneProc_Reset();

// The scene-state record every scene reads and writes to switch scenes.
#pragma once
#include <cstdint>

// Scene numbers. A scene asks for another by writing its number into
// SceneState::scene and a nonzero entered value.
enum SceneId : int32_t {
    kSceneBattle = 1,
    kSceneWakeUp = 2,
    kSceneTitle = 3,
    kSceneDebugSceneList = 4,
    kSceneMainMenu = 5,
    kSceneArcadeMenu = 6,
    kSceneSingleWinDemoA = 7,
    kSceneSingleWinDemoB = 8,
    kSceneSingleWinDemoC = 9,
    kSceneBoot = 10,
    kSceneEnding = 11,
    kSceneWinDemo = 12,
    kSceneContinue = 13,
    kSceneVsScreen = 15,
    kSceneInterlude = 16,
    kSceneRanking = 17,
    kSceneGameOver = 18,
    kSceneGameClear = 19,
    kSceneUnlockNotice = 20,
    kSceneTestScreen = 21,
    kSceneOptions = 22,
    kSceneReplayVsMenu = 23,
    kSceneCharaSelect = 24,
    kSceneStorySelect = 25,
    kSceneArcadeMapFirst = 26,
    kSceneArcadeMapLast = 30,
    kSceneDebugMenu = 31,
    kSceneVsScript = 32,
    kSceneNotice = 34,
    kSceneExit = 38,
    kSceneTutorialStart = 40,
    kSceneLoading = 41,
    kSceneArcadeLoading = 42,
    kSceneGallery = 44,
    kSceneCustomize = 45,
    kSceneReplayList = 46,
    kSceneSingleMenu = 47,
    kSceneMemoryEpisode = 48,
    kSceneOnlineMenu = 49,
    kSceneRoomWait = 50,
    kSceneArcadeCreditSetup = 53,
    kSceneFirst = 1,
    kSceneLast = 53,
    kSceneNone = 55,
};

// Entered values with a meaning of their own.
enum SceneEnteredValue : int32_t {
    kEnteredNone = 0,
    kEnteredJust = 1,
    kEnteredExit = 101,
};

struct SceneState {
    int32_t demoPlay = 0;
    int32_t scene = kSceneBattle;
    // What the title does on its next entry: a nonzero return value passes
    // straight on to the main menu (10 also keeps the music); a pending
    // start request 2 starts training at once, 3 goes to the online menus.
    int32_t pendingStartRequest = 0;
    int32_t titleReturnValue = 0;
};

extern SceneState g_SceneState;
// Nonzero right after a scene change: 1, or an entry argument for the new scene.
extern int32_t g_SceneEntered;

// Switches to a scene with an entered value.
void Scene_Change(int32_t scene, int32_t entered = kEnteredJust);
// The record's start values: scene 1, every other word 0; the entered value
// is left alone.
SceneState& SceneState_Init();
// The record's start values and no entered value (process start; tests).
void SceneState_Reset();

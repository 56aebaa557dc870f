// Scene 3, the title: on entry it puts the game back into its resting state,
// then runs the title script ("./grpdat/Title/title.txt", the table
// "Scene_TitleFunc" in the scene VM, drawing through "tPAni"), shows the key
// guide, waits for decide or START (the main menu) or SELECT (the game
// closes), and hands over to the next scene from a small result code after a
// 16-frame fade to black. TitleReturnValue and PendingStartRequest
// (shell/scene_state.h) make it pass straight on without showing itself.
#pragma once
#include <cstdint>

#include "script/scene_script.h"

enum TitleStateId : int32_t {
    kTitleIdle = 0,
    kTitleStart = 1,
    kTitleLoading = 2,
    kTitleRunning = 3,
    kTitleLeaving = 4,
};

enum TitleResult : int32_t {
    kTitleResultNone = 0,
    kTitleResultDebugList = 1,
    kTitleResultMainMenu = 2,
    kTitleResultVersus = 3,
    kTitleResultAttract = 4,
    kTitleResultReplays = 5,
    kTitleResultSingleMenu = 6,
    kTitleResultSingle = 7,
    kTitleResultTraining = 8,
    kTitleResultClose = 9,
};

constexpr int32_t kTitleLeaveFrames = 16;
constexpr int32_t kTitleIdleLimit = 1800;
constexpr int32_t kTitleCallFrame = 30;
constexpr int32_t kTitleStartSe = 168;
// Entered values that leave at once: the replay list or online menus, and
// the single-player menu.
constexpr int32_t kTitleEnteredReplays = 100;
constexpr int32_t kTitleEnteredSingleMenu = 10000;
constexpr int32_t kTitleEnteredKeepMusic = 2;
constexpr int32_t kTitleReturnKeepMusic = 10;
// The key guide ends at x 1240 on y 688, over the script's picture.
constexpr int32_t kTitleGuideRight = 1240;
constexpr int32_t kTitleGuideY = 688;
constexpr int32_t kTitleGuideLayer = 21;

struct TitleSceneState {
    int32_t state = kTitleIdle;
    int32_t stateFrames = 0;
    int32_t scriptLoaded = 0;
    int32_t finalized = 1;
    int32_t result = kTitleResultNone;
    int32_t idleFrames = 0;
    int32_t leaveFrames = 0;
    SqSceneScript script;
};
extern TitleSceneState g_TitleScene;

// Scene 3's function. Always 1.
int32_t TitleScene_Step();
void Title_SetResult(int32_t result, bool withSound);
// The key guide's text in a language (0-8).
const char* Title_KeyGuide(int32_t language);
// Ends the title run: the script's "Finalize" and its release (once).
void Title_Finalize();

void TitleScene_Register();
// Start values (tests).
void TitleScene_Reset();
// The developer's way into the scene list (scene 4): the next dispatch of
// the title, whatever the player chose, takes the debug-list result once.
void TitleScene_RequestDebugList(bool request);

// The other scene procedures of single play and the menus: the win demos
// after single play (scenes 7, 8, 9) that choose between game over and game
// clear, the arcade menu (6), the interlude before the VS screen (16), the
// tutorial start (40), the main menu (5) and the arcade credit set-up (53). The objects they run belong to the flow
// scenes, the tutorial and the menus (boot/boot_services.h).
#pragma once
#include <cstdint>

int32_t SceneProc_WinDemoSingle();
// The win demo's hand-overs: the side's credit continue data restarted,
// then the ending and game clear with the side's character, or game over.
void WinDemo_GoGameClear();
void WinDemo_GoGameOver();
int32_t SceneProc_ArcadeMenu();
// Scene 16: black, with the interlude's sound, until more than two and a
// half seconds have passed; then the VS screen (start words 0, 0).
int32_t SceneProc_Interlude();
// Enters scene 16, which starts the interlude with `mode` (0 or 1).
void SceneReq_Interlude(int32_t mode);
// The interlude's start before a fight of a single-play run.
constexpr int32_t kInterludeFight = 1;
int32_t SceneProc_TutorialStart();
int32_t SceneProc_MainMenu();
int32_t SceneProc_ArcadeCreditSetupScene();

// The colour of the tutorial start's screen outside its loading phases.
constexpr uint32_t kTutorialStartColour = 0xFF008C40u;
// The main menu plays its idle sound, element 280 of "normal_se", once its
// counter passed this: 601 frames after the menu's entry, then every 602.
constexpr int32_t kMainMenuIdleFrames = 600;
constexpr int32_t kMainMenuIdleSe = 280;

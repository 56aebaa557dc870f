// The demo run (--demo, the default of a headless run): the game walks the
// player's road by itself. Where a player may skip (a logo past its
// skip-from frame, the running title) it presses decide on pad 0 of the
// menu pads, and at rest in the main menu it starts CPU against CPU through
// the mode list's "VersusCvC_Auto", over and over: the winner demo's menu
// picks by itself when nobody plays. It acts before each frame's scene.
#pragma once
#include <cstdint>

// Frames the demo lets the title and the main menu show before it moves on.
constexpr int32_t kMenuDemoTitleFrames = 60;
constexpr int32_t kMenuDemoMainMenuFrames = 60;
constexpr const char* kMenuDemoModeKey = "VersusCvC_Auto";
// Frames between the demo's presses in character select.
constexpr int32_t kMenuDemoSelectFrames = 30;

void MenuDemo_SetEnabled(bool enabled);
// The mode the demo starts from the main menu in place of kMenuDemoModeKey
// (a key text of the mode list; null: that one). With pickFighters the demo
// also presses decide in character select, so the mode's first fighter and
// colour are taken without a player.
void MenuDemo_SetModeKey(const char* key, bool pickFighters);
bool MenuDemo_Enabled();
// Once a frame, before the scene runs.
void MenuDemo_BeforeScene();
// Start values (tests).
void MenuDemo_Reset();

// Part of the stand-in demo (demo/demo_shell_hooks.h): the sample menu piece
// played over the demo picture until the menu scenes exist,
// "grpdat/Menu/menu_sample.pat" with four animations (a panel that opens,
// items that slide in, a pulsing cursor and a turning ring), updated and
// queued once per drawn frame.
#pragma once
#include "sprite/pani_anime.h"

constexpr const char* kDemoMenuFile = "grpdat/Menu/menu_sample";
// Where the piece's centre is placed on the 1280 x 720 screen.
constexpr int32_t kDemoMenuX = 640;
constexpr int32_t kDemoMenuY = 250;
// The "normal_se" sounds played as the panel opens and as the items arrive.
constexpr int32_t kDemoMenuOpenSe = 156;
constexpr int32_t kDemoMenuItemsSe = 0;

// The four animations over data, named "panel", "items", "cursor", "ring".
void DemoMenu_Build(CPaniData* data, CPaniData_AnimeManager* manager);

// Loads the piece on first use (once), steps its animations and queues them.
void DemoMenu_Draw();
// Drops the piece and the blur hooks it installed (while the device exists).
void DemoMenu_Release();

// Options decided at start-up that the frame step reads.
#pragma once
#include <cstdint>

struct AppOptions {
    // Arcade cabinet presentation: set by "/T" and by the arcade credit set-up.
    uint8_t arcadeFlag = 0;
};

// Created zero-filled at start-up, freed at shutdown.
extern AppOptions* g_AppOptions;
// "/T" at the start of the command line: no scene ever runs.
extern int32_t g_ToolMode;

bool AppOptions_ArcadeFlag();
// Nobody sits at the game: a headless run, or a demo in a window. Questions
// then answer themselves after a moment, as a player would.
void AppOptions_SetUnattended(bool unattended);
bool AppOptions_Unattended();

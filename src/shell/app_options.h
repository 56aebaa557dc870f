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

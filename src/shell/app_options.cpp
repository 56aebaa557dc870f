/*
 * Holds the start-up option globals; the arcade query answers false while the options pointer is
 * null.
 */
#include "shell/app_options.h"

AppOptions* g_AppOptions = nullptr;
int32_t g_ToolMode = 0;

namespace {
bool g_appUnattended = false;
}

bool AppOptions_ArcadeFlag() { return g_AppOptions && g_AppOptions->arcadeFlag != 0; }
void AppOptions_SetUnattended(bool unattended) { g_appUnattended = unattended; }
bool AppOptions_Unattended() { return g_appUnattended; }

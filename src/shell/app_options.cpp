#include "shell/app_options.h"

AppOptions* g_AppOptions = nullptr;
int32_t g_ToolMode = 0;

bool AppOptions_ArcadeFlag() { return g_AppOptions && g_AppOptions->arcadeFlag != 0; }

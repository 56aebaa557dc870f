/*
 * Keeps a loaded flag apart from the sheet count, so a load that yielded zero sheets is not
 * repeated before a release.
 */
#include "scene/scene_dlg_pictures.h"

#include "scene/sys_window.h"

namespace {
bool g_loaded = false;
int32_t g_sheetCount = 0;
}  // namespace

int32_t SceneDlgPictures_Load() {
    if (!g_loaded) {
        g_sheetCount = SysWinSkin_Load();
        g_loaded = true;
    }
    return g_sheetCount;
}

void SceneDlgPictures_Release() {
    SysWinSkin_Release();
    g_loaded = false;
    g_sheetCount = 0;
}

bool SceneDlgPictures_Loaded() {
    return g_loaded;
}

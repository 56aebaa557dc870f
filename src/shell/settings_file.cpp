#include "shell/settings_file.h"

#include "platform/gpu/display.h"

DisplaySettings g_DisplaySettings;

void Settings_Read() {}

void Settings_Write() {}

void Settings_Reset() { g_DisplaySettings = DisplaySettings{}; }

ResolutionSize Settings_ResolutionSize(int32_t resolutionType) {
    static const ResolutionSize kTable[9] = {
        {1280, 720}, {1280, 768}, {1366, 768}, {1440, 864}, {1600, 900},
        {1920, 1080}, {1920, 1152}, {2560, 1440}, {3840, 2160},
    };
    if (resolutionType < 0 || resolutionType > 8) return kTable[0];
    return kTable[resolutionType];
}

ResolutionSize Settings_WindowSize() {
    if (g_DisplaySettings.FullScreen == 1 || g_DisplaySettings.FullScreen == 2) {
        const GpuDisplayMode desktop = Gpu_DesktopMode();
        return {desktop.width, desktop.height};
    }
    return Settings_ResolutionSize(g_DisplaySettings.ResolutionType);
}

int32_t Settings_PosX() { return g_DisplaySettings.FullScreen == 2 ? 0 : g_DisplaySettings.PosX; }
int32_t Settings_PosY() { return g_DisplaySettings.FullScreen == 2 ? 0 : g_DisplaySettings.PosY; }

std::string SaveFolder_GetPath(bool) { return "Save"; }
bool SaveFolder_Ensure() { return false; }
std::string SaveFolder_FilePath(bool perUser, const std::string& fileName) {
    return SaveFolder_GetPath(perUser) + "\\" + fileName;
}

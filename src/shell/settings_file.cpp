#include "shell/settings_file.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "files/disk_path.h"
#include "files/dx_file.h"
#include "files/ini_file.h"
#include "files/lang_path.h"
#include "platform/gpu/display.h"
#include "platform/store/store_user.h"

DisplaySettings g_DisplaySettings;

namespace {

// Loads the file and then, switched to write mode on the same path, stays
// alive for the run as the settings writer.
CIniFile g_settingsIni;

constexpr const char* kSettingsFileName = "zevor.ini";

const char* const kLanguageNames[9] = {"Japanese", "English", "Chinese", "ChineseS", "Korean",
                                       "French",   "Italian", "German",  "Spanish"};

struct NumberKey {
    const char* section;
    const char* key;
    int32_t DisplaySettings::*field;
};

// Every number key in the order the file lists them.
const NumberKey kNumberKeys[] = {
    {"System", "UseVSync", &DisplaySettings::UseVSync},
    {"Display", "PosX", &DisplaySettings::PosX},
    {"Display", "PosY", &DisplaySettings::PosY},
    {"Display", "ResolutionType", &DisplaySettings::ResolutionType},
    {"Display", "FullScreen", &DisplaySettings::FullScreen},
    {"Display", "Antialias", &DisplaySettings::Antialias},
    {"Display", "Brightness", &DisplaySettings::Brightness},
    {"Display", "AspectRatio", &DisplaySettings::AspectRatio},
    {"Display", "CharacterQualityUp", &DisplaySettings::CharacterQualityUp},
};

int32_t LanguageFromName(const char* name) {
    for (int32_t i = 0; i < 9; ++i)
        if (std::strcmp(kLanguageNames[i], name) == 0) return i;
    return 1;
}

}  // namespace

void Settings_Read() {
    const std::string path = SaveFolder_FilePath(false, kSettingsFileName);
    // A first run has no file yet: that is no failed load to log.
    if (DxFile_Exists(path.c_str()) && g_settingsIni.Load(path.c_str())) {
        DisplaySettings read;
        char language[32];
        g_settingsIni.GetString("System", "Language", language, sizeof(language));
        read.Language = LanguageFromName(language);
        // A file that exists sets every key it lacks to 0, not to its start value.
        for (const NumberKey& number : kNumberKeys)
            read.*number.field = g_settingsIni.GetInt(number.section, number.key, 0);
        // The display code knows only windowed, exclusive and full-screen window.
        if (read.FullScreen < 0 || read.FullScreen > 2) read.FullScreen = 0;
        g_DisplaySettings = read;
    }
    g_settingsIni.OpenForWrite(path.c_str());
}

void Settings_Write() {
    SaveFolder_Ensure();
    if (!g_settingsIni.IsWriteMode()) return;
    const int32_t language = g_DisplaySettings.Language;
    g_settingsIni.WriteString("System", "Language", kLanguageNames[(language >= 0 && language <= 8) ? language : 1]);
    for (const NumberKey& number : kNumberKeys)
        g_settingsIni.WriteInt(number.section, number.key, g_DisplaySettings.*number.field);
    const time_t now = time_t(StoreUser_ServerTime());
    struct tm local {};
    localtime_r(&now, &local);
    char stamp[32];
    std::snprintf(stamp, sizeof(stamp), "%04d%02d%02d%02d%02d%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    g_settingsIni.WriteString("Other", "UpdateTime", stamp);
}

void Settings_Reset() {
    g_DisplaySettings = DisplaySettings{};
    g_settingsIni.Clear();
}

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

void LangPath_SelectSettingLanguage() { LangPath_SelectLanguage(g_DisplaySettings.Language); }

std::string SaveFolder_GetPath(bool perUser) {
    if (!perUser) return "Save";
    char folder[48];
    std::snprintf(folder, sizeof(folder), "Save\\{%" PRIu64 "}", StoreUser_Id());
    return folder;
}

bool SaveFolder_Ensure() {
    const std::string folder = SaveFolder_GetPath(true);
    if (DiskPath_Kind(DiskPath_Locate(folder, DiskPathUse::Write)) == DiskEntryKind::Directory) return false;
    DxFile_MakeDirectories(folder.c_str());
    return true;
}
std::string SaveFolder_FilePath(bool perUser, const std::string& fileName) {
    return SaveFolder_GetPath(perUser) + "\\" + fileName;
}

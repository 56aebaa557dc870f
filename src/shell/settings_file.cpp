#include "shell/settings_file.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "files/disk_file.h"
#include "files/disk_path.h"
#include "files/dx_file.h"
#include "files/ini_file.h"
#include "files/lang_path.h"
#include "platform/gpu/display.h"
#include "platform/os/file_io.h"
#include "platform/os/log.h"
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
    int32_t low, high;
};

// A window may sit partly off the desktop, but never so far that the window
// code's sums overflow.
constexpr int32_t kPositionLimit = 32767;

// Every number key in the order the file lists them, with the values its
// page offers. A hand-edited file can hold anything; the display code and
// the present pass index and multiply with these values, so each is held to
// its range on reading and written back so.
const NumberKey kNumberKeys[] = {
    {"System", "UseVSync", &DisplaySettings::UseVSync, 0, 1},
    {"Display", "PosX", &DisplaySettings::PosX, -kPositionLimit, kPositionLimit},
    {"Display", "PosY", &DisplaySettings::PosY, -kPositionLimit, kPositionLimit},
    {"Display", "ResolutionType", &DisplaySettings::ResolutionType, 0, 8},
    {"Display", "FullScreen", &DisplaySettings::FullScreen, 0, 2},
    {"Display", "Antialias", &DisplaySettings::Antialias, 0, 3},
    {"Display", "Brightness", &DisplaySettings::Brightness, 0, 9},
    {"Display", "AspectRatio", &DisplaySettings::AspectRatio, 0, 3},
    {"Display", "CharacterQualityUp", &DisplaySettings::CharacterQualityUp, 0, 1},
};

// The display code knows only windowed, exclusive and full-screen window:
// any other full-screen value opens a window. The rest keep to their ranges.
int32_t Held(const NumberKey& number, int32_t value) {
    if (number.field == &DisplaySettings::FullScreen && (value < number.low || value > number.high)) return 0;
    return std::clamp(value, number.low, number.high);
}

int32_t LanguageFromName(const char* name) {
    for (int32_t i = 0; i < 9; ++i)
        if (std::strcmp(kLanguageNames[i], name) == 0) return i;
    return 1;
}

}  // namespace

namespace {
// A settings file is text: a byte that is no text (a control character other
// than tab, CR and LF) means the file is damaged, not edited. Such a file is
// kept as a .bak and taken away, so that the writer starts a fresh one
// instead of keeping the damage between the keys it writes. "" when the
// file is text (or cannot be read at all).
std::string SetDamagedFileAside(const std::string& gamePath) {
    const std::string disk = DiskPath_Locate(gamePath, DiskPathUse::Write);
    std::string content;
    if (!DiskFile_ReadWhole(disk, content)) return "";
    for (size_t i = 0; i < content.size(); ++i) {
        const uint8_t b = uint8_t(content[i]);
        if (b >= 0x20 || b == '\t' || b == '\r' || b == '\n') continue;
        char why[96];
        std::snprintf(why, sizeof why, "byte %zu is 0x%02X, which no settings file holds", i, b);
        if (!DiskFile_KeepCopy(disk, disk + ".bak")) return why;
        Os_RemoveFile(disk);
        return std::string(why) + "; it is kept as " + kSettingsFileName + ".bak";
    }
    return "";
}
}  // namespace

void Settings_Read() {
    const std::string path = SaveFolder_FilePath(false, kSettingsFileName);
    // A first run has no file yet: that is no failed load to log.
    if (DxFile_Exists(path.c_str())) {
        if (const std::string damage = SetDamagedFileAside(path); !damage.empty()) {
            Log_Line("talvorin: the settings file %s is damaged (%s); the start values are used", path.c_str(),
                     damage.c_str());
        } else if (g_settingsIni.Load(path.c_str())) {
            DisplaySettings read;
            char language[32];
            g_settingsIni.GetString("System", "Language", language, sizeof(language));
            read.Language = LanguageFromName(language);
            // A key the file lacks keeps the value a fresh file would have.
            for (const NumberKey& number : kNumberKeys)
                read.*number.field = Held(number, g_settingsIni.GetInt(number.section, number.key, read.*number.field));
            g_DisplaySettings = read;
        }
    }
    g_settingsIni.OpenForWrite(path.c_str());
}

bool Settings_Write() {
    SaveFolder_Ensure();
    if (!g_settingsIni.IsWriteMode()) return true;
    const int32_t language = g_DisplaySettings.Language;
    int written = g_settingsIni.WriteString("System", "Language", kLanguageNames[(language >= 0 && language <= 8) ? language : 1]);
    for (const NumberKey& number : kNumberKeys)
        written &= g_settingsIni.WriteInt(number.section, number.key, Held(number, g_DisplaySettings.*number.field));
    const time_t now = time_t(StoreUser_ServerTime());
    struct tm local {};
    localtime_r(&now, &local);
    char stamp[32];
    std::snprintf(stamp, sizeof(stamp), "%04d%02d%02d%02d%02d%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    written &= g_settingsIni.WriteString("Other", "UpdateTime", stamp);
    if (!written) {
        Log_Line("The settings could not be saved: \"%s\" cannot be written (is the save folder read-only or full?). "
                 "The previous settings file is kept.",
                 g_settingsIni.GetPath().c_str());
    }
    return written != 0;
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
    std::snprintf(folder, sizeof(folder), "Save/{%" PRIu64 "}", StoreUser_Id());
    return folder;
}

bool SaveFolder_Ensure() {
    const std::string folder = SaveFolder_GetPath(true);
    if (DiskPath_Kind(DiskPath_Locate(folder, DiskPathUse::Write)) == DiskEntryKind::Directory) return false;
    DxFile_MakeDirectories(folder.c_str());
    return true;
}
std::string SaveFolder_FilePath(bool perUser, const std::string& fileName) {
    return SaveFolder_GetPath(perUser) + "/" + fileName;
}

#include "shell/launcher.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "files/dx_file.h"
#include "files/system_info.h"
#include "shell/command_line.h"

LauncherSettings g_LauncherSettings;

namespace {
constexpr int32_t kDefaultWidth = 1280;
constexpr int32_t kDefaultHeight = 720;
constexpr int32_t kMinWidth = 640;
constexpr int32_t kMinHeight = 480;
constexpr const char* kWindowOnlyMessage =
    "選択された解像度は Fullscreen Mode では起動できません、Window Mode で開始します。";
constexpr const char* kSysinfoPath = "./_Sysinfo.txt";

// The settings exist before anything reads them, as the dialog's defaults.
const bool g_defaultsSet = (Launcher_SetDefaults(), true);

bool ReadInt(const std::string& text, int64_t* out) {
    if (text.empty()) return false;
    char* end = nullptr;
    *out = std::strtoll(text.c_str(), &end, 10);
    return *end == '\0';
}

void AddLine(std::string& report, const char* label, bool (*getter)(char*)) {
    char text[kSystemInfoTextSize] = "";
    getter(text);
    report += label;
    report += text;
    report += "\r\n";
}
}  // namespace

void Launcher_SetDefaults() {
    LauncherSettings& s = g_LauncherSettings;
    s.displayWidth = kDefaultWidth;
    s.displayHeight = kDefaultHeight;
    s.screenMode = 1;
    for (int32_t i = 0; i < kLauncherOptionCount; ++i) s.options[i] = kLauncherOptionIds[i] == 1085 ? 1 : 0;
    s.radioWord = 0;
    s.value1081 = kLauncherValueMax;
}

int32_t Launcher_OptionIndex(int32_t id) {
    for (int32_t i = 0; i < kLauncherOptionCount; ++i)
        if (kLauncherOptionIds[i] == id) return i;
    return -1;
}

int32_t Launcher_ClampValue(int64_t value) {
    return value >= 1 && value <= kLauncherValueMax ? int32_t(value) : kLauncherValueMax;
}

std::string Launcher_Title() {
    char title[128];
    std::snprintf(title, sizeof title, "%s %s 起動メニュー", "Talvorin", "Ver.0.10.0");
    return title;
}

const LauncherPage kLauncherPages[3] = {
    {101, "IDD_T_MAINDLG", "MainSetting"},
    {104, "IDD_T_MAINDLG", "PadConfig"},
    {0, nullptr, nullptr},
};

LauncherModeList Launcher_FillDisplayModes(const std::vector<GpuDisplayMode>& adapterModes) {
    LauncherModeList list;
    bool haveDefault = false;
    float bestDistance = 0.0f;
    for (const GpuDisplayMode& mode : adapterModes) {
        if (mode.width < kMinWidth || mode.height < kMinHeight) continue;
        bool listed = false;
        for (const GpuDisplayMode& seen : list.modes)
            listed = listed || (seen.width == mode.width && seen.height == mode.height);
        if (listed) continue;
        const bool isDefault = mode.width == kDefaultWidth && mode.height == kDefaultHeight;
        char label[64];
        std::snprintf(label, sizeof label, "%d x %d%s", mode.width, mode.height, isDefault ? " (default)" : "");
        haveDefault = haveDefault || isDefault;
        const float distance =
            std::fabs((float(mode.height) / 720.0f + float(mode.width) / 1280.0f) / 2.0f - 1.0f);
        if (list.modes.empty() || distance < bestDistance) {
            bestDistance = distance;
            list.defaultIndex = int32_t(list.modes.size());
        }
        list.labels.push_back(label);
        list.modes.push_back({mode.width, mode.height, mode.refreshRate});
        list.windowOnly.push_back(false);
    }
    if (!haveDefault) {
        char label[64];
        std::snprintf(label, sizeof label, "%d x %d (Window Mode only)", kDefaultWidth, kDefaultHeight);
        list.labels.push_back(label);
        list.modes.push_back({kDefaultWidth, kDefaultHeight, 0});
        list.windowOnly.push_back(true);
    }
    list.selected = list.defaultIndex;
    for (size_t i = 0; i < list.modes.size(); ++i)
        if (list.modes[i].width == g_LauncherSettings.displayWidth &&
            list.modes[i].height == g_LauncherSettings.displayHeight) {
            list.selected = int32_t(i);
            break;
        }
    return list;
}

std::string Launcher_AcceptMode(const LauncherModeList& list, int32_t entry) {
    if (entry < 0 || size_t(entry) >= list.modes.size()) return "";
    g_LauncherSettings.displayWidth = list.modes[size_t(entry)].width;
    g_LauncherSettings.displayHeight = list.modes[size_t(entry)].height;
    if (g_LauncherSettings.screenMode != 0 || !list.windowOnly[size_t(entry)]) return "";
    g_LauncherSettings.screenMode = 1;
    return kWindowOnlyMessage;
}

std::string Launcher_SystemInfoReport() {
    std::string report = "- SystemInformation -\r\n";
    DxDiagInfo_Init();
    AddLine(report, "", DxDiagInfo_GetSystemManufacturer);
    AddLine(report, "", DxDiagInfo_GetSystemModel);
    AddLine(report, "", DxDiagInfo_GetOSVersion);
    report += "\r\n";
    AddLine(report, "CPU : ", DxDiagInfo_GetProcessor);
    AddLine(report, "RAM : ", DxDiagInfo_GetPhysicalMemory);
    report += "\r\n";
    AddLine(report, "DisplayMode : ", DxDiagInfo_GetDisplayMode);
    AddLine(report, "DirectX Version : ", DxDiagInfo_GetDirectXVersion);
    AddLine(report, "VRAM : ", DxDiagInfo_GetDisplayMemory);
    AddLine(report, "Driver Version : ", DxDiagInfo_GetDriverVersion);
    DxDiagInfo_Release();
    return report;
}

bool Launcher_WriteSystemInfo() {
    const std::string report = Launcher_SystemInfoReport();
    CDxFile file;
    if (!file.OpenWrite(kSysinfoPath)) return false;
    const bool written = file.Write(report.data(), uint32_t(report.size())) == 1;
    file.Close();
    return written;
}

bool Launcher_ApplySetting(const std::string& setting) {
    const size_t equals = setting.find('=');
    if (equals == std::string::npos) return false;
    const std::string name = setting.substr(0, equals), value = setting.substr(equals + 1);
    LauncherSettings& s = g_LauncherSettings;
    int64_t number = 0;
    if (name == "display") {
        int width = 0, height = 0;
        char tail = 0;
        if (std::sscanf(value.c_str(), "%dx%d%c", &width, &height, &tail) != 2 || width < kMinWidth ||
            height < kMinHeight)
            return false;
        s.displayWidth = width;
        s.displayHeight = height;
        return true;
    }
    if (!ReadInt(value, &number)) return false;
    if (name == "screen" && number >= 0 && number <= 2) {
        s.screenMode = int32_t(number);
    } else if (name == "radio" && (number == 0 || number == 1)) {
        s.radioWord = int32_t(number);
    } else if (name == "value") {
        s.value1081 = Launcher_ClampValue(number);
    } else if (name.compare(0, 6, "option") == 0 && (number == 0 || number == 1)) {
        int64_t id = 0;
        const int32_t index = ReadInt(name.substr(6), &id) ? Launcher_OptionIndex(int32_t(id)) : -1;
        if (index < 0) return false;
        s.options[index] = int32_t(number);
    } else {
        return false;
    }
    return true;
}

std::string Launcher_Describe() {
    const LauncherSettings& s = g_LauncherSettings;
    char line[96];
    std::string text = Launcher_Title() + "\n";
    std::snprintf(line, sizeof line, "display=%dx%d\nscreen=%d\n", s.displayWidth, s.displayHeight, s.screenMode);
    text += line;
    for (int32_t i = 0; i < kLauncherOptionCount; ++i) {
        std::snprintf(line, sizeof line, "option%d=%d\n", kLauncherOptionIds[i], s.options[i]);
        text += line;
    }
    std::snprintf(line, sizeof line, "radio=%d\nvalue=%d\n", s.radioWord, s.value1081);
    return text + line;
}

bool Launcher_RunFromCommandLine(const CommandLine& commandLine) {
    for (const std::string& setting : commandLine.launcherSettings)
        if (!Launcher_ApplySetting(setting))
            std::fprintf(stderr, "talvorin: ignoring launcher setting %s (see --help)\n", setting.c_str());
    if (!commandLine.launcher) return false;
    std::fputs(Launcher_Describe().c_str(), stdout);
    if (!Launcher_WriteSystemInfo()) std::fprintf(stderr, "talvorin: cannot write %s\n", kSysinfoPath);
    return true;
}

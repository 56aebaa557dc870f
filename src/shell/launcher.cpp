/*
 * Keeps the start-up settings in g_LauncherSettings, checks each change to them and gathers a
 * system report. Launcher_RunFromCommandLine drives the command-line path: every given setting
 * goes through Launcher_ApplySetting, which stores a checked value or gives the reason for
 * refusing it; when the launcher itself is asked for, the values are then printed and the report
 * is built and written. The display-mode functions form a second path: Launcher_FillDisplayModes
 * builds a list, and the entry number given to Launcher_AcceptMode must come from that same list.
 * Both paths meet in the shared settings, which are read and written here without a lock.
 */
#include "shell/launcher.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "files/disk_path.h"
#include "files/dx_file.h"
#include "files/system_info.h"
#include "platform/os/folders.h"
#include "platform/os/log.h"
#include "shell/command_line.h"
#include "shell/direct3d_startup.h"
#include "shell/hook_call.h"
#include "shell/key_config_page.h"

// Static storage starts as zeros; the initializer of g_defaultsSet below then writes the defaults
// during the program's static initialization.
LauncherSettings g_LauncherSettings;

namespace {
constexpr int32_t kDefaultWidth = 1280;
constexpr int32_t kDefaultHeight = 720;
constexpr int32_t kMinWidth = 640;
constexpr int32_t kMinHeight = 480;
// The largest display mode a setting may name: beyond any display's size.
constexpr int32_t kMaxDisplaySide = 16384;
// The launcher speaks the game's terminal language, English, whatever the
// language of the game's texts.
constexpr const char* kWindowOnlyMessage =
    "The chosen resolution cannot start in Fullscreen Mode; the game starts in Window Mode.";
constexpr const char* kSysinfoPath = "./_Sysinfo.txt";
constexpr const char* kReportFrameMark = "※";
constexpr const char* kOldShaderLine = "The video card supports less than Shader Model 3.0.";

// The settings exist before anything reads them, as the dialog's defaults.
const bool g_defaultsSet = (Launcher_SetDefaults(), true);

// Takes a whole decimal number and nothing after it: "12" passes, "12a" fails because strtoll
// stops at the a. Empty text is refused first, since strtoll would leave end at the terminator and
// it would pass as 0. A number too large for 64 bits comes back as the nearest limit, so callers
// must still check the range. The output may be written even when the answer is false.
bool ReadInt(const std::string& text, int64_t* out) {
    if (text.empty()) return false;
    char* end = nullptr;
    *out = std::strtoll(text.c_str(), &end, 10);
    return *end == '\0';
}

// "WxH" with both sides in range.
bool ReadDisplay(const std::string& text, int32_t* width, int32_t* height) {
    // The split is at the first x, so "1920x1080" gives 1920 and 1080, while "1920x1080x2" fails
    // on its second part "1080x2".
    const size_t x = text.find('x');
    int64_t w = 0, h = 0;
    if (x == std::string::npos || !ReadInt(text.substr(0, x), &w) || !ReadInt(text.substr(x + 1), &h)) return false;
    // The sides are compared as 64-bit numbers before they are narrowed, and the outputs are
    // written only after this test, so a refused size leaves the caller's settings as they were.
    if (w < kMinWidth || w > kMaxDisplaySide || h < kMinHeight || h > kMaxDisplaySide) return false;
    *width = int32_t(w);
    *height = int32_t(h);
    return true;
}

// Always answers false, so a caller can refuse and give its reason in one return statement; the
// problem pointer may be null.
bool RefuseLaunch(std::string* problem, const char* text) {
    if (problem) *problem = text;
    return false;
}

// The getter's answer is not looked at: the buffer starts empty, so a getter that writes nothing
// still leaves a line with its label alone. A getter must keep its text within
// kSystemInfoTextSize, terminator included.
void AddLine(std::string& report, const char* label, bool (*getter)(char*)) {
    char text[kSystemInfoTextSize] = "";
    getter(text);
    report += label;
    report += text;
    report += "\r\n";
}

// The format may use one or two %d; with one, the surplus b is ignored. Text beyond 95 characters
// is cut.
void AddFormattedLine(std::string& report, const char* format, int32_t a, int32_t b = 0) {
    char line[96];
    std::snprintf(line, sizeof line, format, a, b);
    report += line;
}

// The device's limits; a card whose programs stay below version 3 is named
// as one the game was not made for.
void AddCapabilityLines(std::string& report, const SystemDisplayCaps& caps) {
    if (caps.shaderMajor <= 2) {
        // The mark takes several bytes in UTF-8, so the row is built by appending strings rather
        // than by repeating a single char.
        std::string marks;
        for (int i = 0; i < 23; ++i) marks += kReportFrameMark;
        report += marks + "\r\n" + kOldShaderLine + "\r\n" + marks + "\r\n";
    }
    AddFormattedLine(report, "VertexShader %d.%d\r\n", caps.shaderMajor, caps.shaderMinor);
    AddFormattedLine(report, "PixelShader %d.%d\r\n", caps.shaderMajor, caps.shaderMinor);
    AddFormattedLine(report, "MaxTextureSize : %dx%d\r\n", caps.maxTextureWidth, caps.maxTextureHeight);
    AddFormattedLine(report, "MaxTextureBlendStages : %d\r\n", caps.maxTextureStages);
    AddFormattedLine(report, "MaxPointSize : %d\r\n", caps.maxPointSize);
    AddFormattedLine(report, "MaxPrimitiveCount : %d\r\n", caps.maxPrimitiveCount);
}
}  // namespace

void Launcher_SetDefaults() {
    LauncherSettings& s = g_LauncherSettings;
    s.displayWidth = kDefaultWidth;
    s.displayHeight = kDefaultHeight;
    s.screenMode = 1;
    // Only check box 1085 starts ticked; it sits at index 6 of the id table, not in numeric order,
    // which is why the test is on the id.
    for (int32_t i = 0; i < kLauncherOptionCount; ++i) s.options[i] = kLauncherOptionIds[i] == 1085 ? 1 : 0;
    s.radioWord = 0;
    s.value1081 = kLauncherValueMax;
}

// The table is neither sorted nor without gaps (1086 is at index 5, 1085 at 6), so the index has
// to be searched for and cannot be computed from the id.
int32_t Launcher_OptionIndex(int32_t id) {
    for (int32_t i = 0; i < kLauncherOptionCount; ++i)
        if (kLauncherOptionIds[i] == id) return i;
    return -1;
}

// Takes 64 bits so that a huge number is judged before it is narrowed. Numbers that are too small
// also go to the top: 0 and -5 become 300, not 1.
int32_t Launcher_ClampValue(int64_t value) {
    return value >= 1 && value <= kLauncherValueMax ? int32_t(value) : kLauncherValueMax;
}

std::string Launcher_Title() {
    char title[128];
    std::snprintf(title, sizeof title, "%s %s Launcher", "Talvorin", "Ver.0.10.0");
    return title;
}

const LauncherPage kLauncherPages[3] = {
    {101, "IDD_T_MAINDLG", "MainSetting"},
    {104, "IDD_T_MAINDLG", "PadConfig"},
    {0, nullptr, nullptr},
};

// Keeps the adapter's order and fills labels, modes and windowOnly in step, so one index serves
// all three.
LauncherModeList Launcher_FillDisplayModes(const std::vector<GpuDisplayMode>& adapterModes) {
    LauncherModeList list;
    bool haveDefault = false;
    float bestDistance = 0.0f;
    for (const GpuDisplayMode& mode : adapterModes) {
        // One side below the minimum is enough to drop a mode: 1280 x 400 is left out for its
        // height.
        if (mode.width < kMinWidth || mode.height < kMinHeight) continue;
        bool listed = false;
        for (const GpuDisplayMode& seen : list.modes)
            listed = listed || (seen.width == mode.width && seen.height == mode.height);
        // Adapters report a size once per refresh rate; the first one seen supplies the rate that
        // is kept.
        if (listed) continue;
        const bool isDefault = mode.width == kDefaultWidth && mode.height == kDefaultHeight;
        char label[64];
        std::snprintf(label, sizeof label, "%d x %d%s", mode.width, mode.height, isDefault ? " (default)" : "");
        haveDefault = haveDefault || isDefault;
        // The distance is how far the mean of the two side ratios lies from 1. For 1920 x 1080 it
        // is (1.5 + 1.5) / 2 - 1 = 0.5, for 640 x 480 it is |(0.667 + 0.5) / 2 - 1| = 0.417, so
        // 640 x 480 counts as nearer.
        const float distance =
            std::fabs((float(mode.height) / 720.0f + float(mode.width) / 1280.0f) / 2.0f - 1.0f);
        // The strict comparison lets the earlier of two equally near modes stay the default. The
        // size of modes is the new entry's index only because this runs before the push.
        if (list.modes.empty() || distance < bestDistance) {
            bestDistance = distance;
            list.defaultIndex = int32_t(list.modes.size());
        }
        list.labels.push_back(label);
        list.modes.push_back({mode.width, mode.height, mode.refreshRate});
        list.windowOnly.push_back(false);
    }
    // The added entry goes last and does not take over defaultIndex, which stays on the nearest
    // real mode. With no usable adapter mode it is the only entry, and the initial index 0 then
    // points at it.
    if (!haveDefault) {
        char label[64];
        std::snprintf(label, sizeof label, "%d x %d (Window Mode only)", kDefaultWidth, kDefaultHeight);
        list.labels.push_back(label);
        list.modes.push_back({kDefaultWidth, kDefaultHeight, 0});
        list.windowOnly.push_back(true);
    }
    // The default is only a fallback: the first entry with the size held in the settings wins.
    // With the settings at 1280 x 720 and no such adapter mode, the window-only entry is selected
    // although another entry is the default.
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
    // An entry outside the list changes nothing and gives no message, so an empty answer does not
    // prove that a size was stored.
    if (entry < 0 || size_t(entry) >= list.modes.size()) return "";
    g_LauncherSettings.displayWidth = list.modes[size_t(entry)].width;
    g_LauncherSettings.displayHeight = list.modes[size_t(entry)].height;
    // The size is already stored here, also for a window-only entry. Only screen mode 0 is turned
    // into 1; modes 1 and 2 stay as chosen.
    if (g_LauncherSettings.screenMode != 0 || !list.windowOnly[size_t(entry)]) return "";
    g_LauncherSettings.screenMode = 1;
    return kWindowOnlyMessage;
}

std::string Launcher_SystemInfoReport() {
    std::string report = "- SystemInformation -\r\n";
    // The DxDiagInfo getters below, the capability query included, run between this call and
    // DxDiagInfo_Release; a new line that uses one belongs inside that span.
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
    report += "\r\n";
    // When the capabilities cannot be read, their whole block is left out, its blank line too.
    if (SystemDisplayCaps caps; DxDiagInfo_GetDisplayCaps(&caps)) {
        AddCapabilityLines(report, caps);
        report += "\r\n";
    }
    DxDiagInfo_Release();
    // The hook receives the report's address, so what it adds lands after everything gathered
    // above.
    Hook_Call(g_Direct3DStartHooks.appendTextureFormats, &report);
    return report;
}

bool Launcher_WriteSystemInfo() {
    const std::string report = Launcher_SystemInfoReport();
    // The report goes to the user folder, which a first run has yet to make.
    Os_MakeFolders(Os_UserFolder());
    CDxFile file;
    if (!file.OpenWrite(kSysinfoPath)) return false;
    const bool written = file.Write(report.data(), uint32_t(report.size())) == 1;
    // CommitWrite stands first so that it is called even after a failed Write; success needs both.
    return file.CommitWrite() && written;
}

bool Launcher_ApplySetting(const std::string& setting, std::string* problem) {
    // Key settings are sorted out first because they change the key configuration file and not
    // g_LauncherSettings.
    if (KeyConfigPage_IsSetting(setting)) return KeyConfigPage_ApplySetting(setting, KeyConfigPage_Controllers(), problem);
    const size_t equals = setting.find('=');
    if (equals == std::string::npos) return RefuseLaunch(problem, "a setting is NAME=VALUE");
    // Only the first equals sign divides, so a later one stays in the value and fails the number
    // check.
    const std::string name = setting.substr(0, equals), value = setting.substr(equals + 1);
    LauncherSettings& s = g_LauncherSettings;
    int64_t number = 0;
    // The value is read as a number once for all branches. Failure is no error yet, since display
    // takes "1280x720", which is not a whole number.
    const bool whole = ReadInt(value, &number);
    const bool bit = whole && (number == 0 || number == 1);
    if (name == "display") {
        if (!ReadDisplay(value, &s.displayWidth, &s.displayHeight))
            return RefuseLaunch(problem, "display takes WxH from 640x480 to 16384x16384");
    } else if (name == "screen") {
        if (!whole || number < 0 || number > 2) return RefuseLaunch(problem, "screen takes 0, 1 or 2");
        s.screenMode = int32_t(number);
    } else if (name == "radio") {
        if (!bit) return RefuseLaunch(problem, "radio takes 0 or 1");
        s.radioWord = int32_t(number);
    } else if (name == "value") {
        // The edit box's own rule: a number outside 1-300 becomes 300.
        if (!whole) return RefuseLaunch(problem, "value takes a whole number (1-300, anything else becomes 300)");
        s.value1081 = Launcher_ClampValue(number);
    } else if (name.compare(0, 6, "option") == 0) {
        int64_t id = 0;
        // A bare "option" leaves an empty id, which ReadInt refuses, so it ends at -1 like an
        // unknown id.
        const int32_t index = ReadInt(name.substr(6), &id) ? Launcher_OptionIndex(int32_t(id)) : -1;
        if (index < 0)
            return RefuseLaunch(problem, "the check boxes are option1060-1064, option1084-1086 and option1089");
        if (!bit) return RefuseLaunch(problem, "a check box takes 0 or 1");
        s.options[index] = int32_t(number);
    } else {
        return RefuseLaunch(problem, "the settings are display, screen, option<ID>, radio, value and key<P>...");
    }
    return true;
}

// The lines under the title use the names and forms that Launcher_ApplySetting takes, so they can
// be given back as settings; a renamed setting must change in both places.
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

// Goes through all settings even after a refusal, so one start reports every mistake. Settings
// accepted before or after a refused one stay applied; the caller must heed Refused and not start
// the game.
LauncherRun Launcher_RunFromCommandLine(const CommandLine& commandLine) {
    bool refused = false;
    for (const std::string& setting : commandLine.launcherSettings) {
        std::string problem;
        if (Launcher_ApplySetting(setting, &problem)) continue;
        Log_Line("talvorin: --launcher-set %s: %s", setting.c_str(), problem.c_str());
        refused = true;
    }
    if (refused) return LauncherRun::Refused;
    if (!commandLine.launcher) return LauncherRun::StartGame;
    std::fputs(Launcher_Describe().c_str(), stdout);
    std::fputs(KeyConfigPage_Describe(KeyConfigPage_Controllers()).c_str(), stdout);
    Hook_Call(g_Direct3DStartHooks.probeDisplay);
    // The path is worked out before the write because both the success and the failure message
    // name it.
    const std::string report = Os_AbsolutePath(DiskPath_Locate(kSysinfoPath, DiskPathUse::Write));
    if (Launcher_WriteSystemInfo())
        std::printf("system information: %s\n", report.c_str());
    else
        Log_Line("talvorin: cannot write the system information to %s", report.c_str());
    // A report that could not be written is logged but still ends as Done.
    return LauncherRun::Done;
}

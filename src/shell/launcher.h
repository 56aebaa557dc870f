// The launcher: the start-up settings a player may choose before the game
// starts (display mode, screen mode, nine options, a radio pair and a number)
// and the system information report "_Sysinfo.txt". In place of a dialog,
// "--launcher" prints the current values and writes the report, and the
// same settings are taken as command-line options.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gpu/display.h"

constexpr int32_t kLauncherOptionCount = 9;
// The check boxes in the order of LauncherSettings::options.
constexpr int32_t kLauncherOptionIds[kLauncherOptionCount] = {1060, 1061, 1062, 1063, 1084, 1086, 1085, 1064, 1089};
constexpr int32_t kLauncherValueMax = 300;

struct LauncherSettings {
    int32_t displayWidth;
    int32_t displayHeight;
    int32_t screenMode;  // 0 full screen, 1 window, 2 full-screen window
    int32_t options[kLauncherOptionCount];
    int32_t radioWord;
    int32_t value1081;
};
extern LauncherSettings g_LauncherSettings;

void Launcher_SetDefaults();
// Index of a check box id in options, or -1.
int32_t Launcher_OptionIndex(int32_t id);
// The edit box rule: 1-300, anything else becomes 300.
int32_t Launcher_ClampValue(int64_t value);

// "Talvorin Ver.0.10.0 Launcher".
std::string Launcher_Title();

struct LauncherPage {
    int32_t id;
    const char* templateName;
    const char* tabLabel;
};
// Ended by an entry with id 0.
extern const LauncherPage kLauncherPages[3];

// The display-mode list: each adapter mode of at least 640 x 480 once, 1280 x
// 720 marked " (default)", or added "(Window Mode only)" when the adapter has
// none; the default index is the mode nearest to 1280 x 720 in scale.
struct LauncherModeList {
    std::vector<std::string> labels;
    std::vector<GpuDisplayMode> modes;
    std::vector<bool> windowOnly;
    int32_t defaultIndex = 0;
    int32_t selected = 0;
};
LauncherModeList Launcher_FillDisplayModes(const std::vector<GpuDisplayMode>& adapterModes);
// The OK step for the chosen entry: display size from it, and a window-only
// mode turns full screen into window mode. The message to show, or "".
std::string Launcher_AcceptMode(const LauncherModeList& list, int32_t entry);

// The report's text (CR LF lines); written to "_Sysinfo.txt" in the user
// folder (made when missing) by Launcher_WriteSystemInfo, which answers false
// when the file cannot be written.
std::string Launcher_SystemInfoReport();
bool Launcher_WriteSystemInfo();

// One "name=value" launcher setting from the command line (display=WxH,
// screen=N, option<id>=0|1, radio=0|1, value=N). False, with the setting
// unchanged, when not understood or out of range; problem (when given) then
// says what the setting takes.
bool Launcher_ApplySetting(const std::string& setting, std::string* problem = nullptr);
// The current values, one per line.
std::string Launcher_Describe();

struct CommandLine;
enum class LauncherRun {
    StartGame,  // the settings are applied; the game starts
    Done,       // --launcher printed the values and wrote the report
    Refused,    // a setting was wrong (each one reported); the game does not start
};
// Applies the command line's launcher settings and, with --launcher, prints
// the values, writes the report and prints where it went.
LauncherRun Launcher_RunFromCommandLine(const CommandLine& commandLine);

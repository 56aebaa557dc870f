// Key configuration of the launcher: for each of four players, the
// controller they use and the controller input bound to each of 24 game
// inputs, kept in "./winsave/_KeyConfig.ini".
//
// Input codes: 0 none, 1-16 buttons, 17-20 the hat (up, down, left, right),
// 21-34 axis directions (X, Y, Z, Rx, Ry, Rz, slider; plus then minus).
#pragma once
#include <cstdint>
#include <string>

class CIniFile;

constexpr int32_t kKeyConfigPlayers = 4;
constexpr int32_t kKeyConfigRows = 24;
constexpr int32_t kKeyInputCodes = 35;
constexpr int32_t kKeyDeviceNameMax = 255;
constexpr const char* kKeyConfigPath = "./winsave/_KeyConfig.ini";
constexpr const char* kKeyConfigSection = "KeyConfig";

struct KeyConfigRecord {
    int32_t deviceNumber = -1;  // entry of the controller list (0 none); -1 when the file lacks it
    std::string deviceName;     // that entry's text when saved, at most 255 characters
    int32_t value[kKeyConfigRows] = {};  // input code per row; -1 when the file lacks it
};
extern KeyConfigRecord g_KeyConfig[kKeyConfigPlayers];

extern const int32_t kKeyConfigDefaults[kKeyConfigRows];

// A controller's state as press-to-bind reads it: buttons 0-31 as a mask and
// the axes X, Y, Z, Rx, Ry, Rz and slider on -1000..1000.
constexpr int32_t kKeyAxisCount = 7;
struct KeyDeviceState {
    uint32_t buttonMask = 0;
    int32_t axis[kKeyAxisCount] = {};
};

// All four records from / to the file; 0 for a null ini object, else 1.
// Reading uses a loaded ini; writing one opened for writing.
int32_t KeyConfig_Read(CIniFile* ini);
int32_t KeyConfig_Write(CIniFile* ini);
// Reads the four records from the file at path. No file yet (nothing was
// saved before, as on a first run) reads every record as unset without a
// word; a file without the KeyConfig section does the same and is logged.
void KeyConfig_Load(const char* path);
// The player's bindings become the defaults; 0 for a player above 3, else 1.
int32_t KeyConfig_SetDefaults(int32_t player);
// The name of a code as the row lists show it (every code 0-34).
const char* KeyConfig_ListName(int32_t code);
// The name the live label shows: code 0's name below 0, "- None -" above 32.
const char* KeyConfig_InputName(int32_t code);
// The input a controller gives now: the highest pressed button n gives n + 1;
// else the first axis beyond +-114 in the order X, Y, Z, Rx, Ry, Rz, slider
// gives its plus or minus code; else 0 (also for no state).
int32_t KeyConfig_DetectInput(const KeyDeviceState* state);

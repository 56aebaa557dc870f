/*
 * Holds the bindings of the four players in one global table, moves that table to and from an ini
 * file, and turns a controller's state into an input code. Reading and writing build their key
 * names with the same helper, so the two sides agree on the file's layout. Codes index a single
 * name table, which the row lists and the live label both draw on with different upper limits.
 */
#include "shell/key_config.h"

#include <bit>
#include <cstdio>

#include "files/dx_file.h"
#include "files/ini_file.h"
#include "platform/os/log.h"

KeyConfigRecord g_KeyConfig[kKeyConfigPlayers];

// Indexed by row, each value an input code: row 0 is 24, Axis_Y(-), and row 4 is 9, Button09. Rows
// 16-19 repeat the codes of rows 0-3.
const int32_t kKeyConfigDefaults[kKeyConfigRows] = {24, 23, 22, 21, 9, 10, 3, 2, 4, 1, 7, 8,
                                                     5,  6,  11, 12, 24, 23, 22, 21, 32, 31, 26, 25};

namespace {

const char* const kInputNames[kKeyInputCodes] = {
    "- None -",   "Button01",   "Button02",   "Button03",   "Button04",   "Button05",   "Button06",
    "Button07",   "Button08",   "Button09",   "Button10",   "Button11",   "Button12",   "Button13",
    "Button14",   "Button15",   "Button16",   "POV_0",      "POV_180",    "POV_270",    "POV_90",
    "Axis_X(+)",  "Axis_X(-)",  "Axis_Y(+)",  "Axis_Y(-)",  "Axis_Z(+)",  "Axis_Z(-)",  "Axis_RX(+)",
    "Axis_RX(-)", "Axis_RY(+)", "Axis_RY(-)", "Axis_RZ(+)", "Axis_RZ(-)", "Slider(+)",  "Slider(-)",
};
// The slider codes 33 and 34 lie above this, so the live label shows them as "- None -" although
// the row lists name them.
constexpr int32_t kLabelLastCode = 32;
constexpr int32_t kFirstAxisCode = 21;
constexpr int32_t kAxisThreshold = 114;

struct KeyNames {
    char num[16];
    char name[16];
    char value[kKeyConfigRows][16];
};

// Players count from 0 in the file: player 0, row 5 gives "P0_Val05".
KeyNames NamesOf(int32_t player) {
    KeyNames names;
    std::snprintf(names.num, sizeof names.num, "P%01d_Num", player);
    std::snprintf(names.name, sizeof names.name, "P%01d_Name", player);
    for (int32_t row = 0; row < kKeyConfigRows; ++row)
        std::snprintf(names.value[row], sizeof names.value[row], "P%01d_Val%02d", player, row);
    return names;
}

}  // namespace

int32_t KeyConfig_Read(CIniFile* ini) {
    if (!ini) return 0;
    for (int32_t player = 0; player < kKeyConfigPlayers; ++player) {
        const KeyNames names = NamesOf(player);
        KeyConfigRecord& record = g_KeyConfig[player];
        record.deviceNumber = ini->GetInt(kKeyConfigSection, names.num, -1);
        char name[kKeyDeviceNameMax + 1];
        ini->GetString(kKeyConfigSection, names.name, name, sizeof name);
        record.deviceName = name;
        for (int32_t row = 0; row < kKeyConfigRows; ++row)
            record.value[row] = ini->GetInt(kKeyConfigSection, names.value[row], -1);
    }
    return 1;
}

void KeyConfig_Load(const char* path) {
    CIniFile ini;
    // Only a file that exists and loads but lacks the section is logged; the read below runs in
    // every case and overwrites all four records.
    if (DxFile_Exists(path) && ini.Load(path) && !ini.HasSection(kKeyConfigSection))
        Log_Line("talvorin: the key configuration \"%s\" has no [%s] section; every binding reads as unset", path,
                 kKeyConfigSection);
    KeyConfig_Read(&ini);
}

int32_t KeyConfig_Write(CIniFile* ini) {
    if (!ini) return 0;
    for (int32_t player = 0; player < kKeyConfigPlayers; ++player) {
        const KeyNames names = NamesOf(player);
        const KeyConfigRecord& record = g_KeyConfig[player];
        ini->WriteInt(kKeyConfigSection, names.num, record.deviceNumber);
        // Cut to what the reader's buffer holds beside its terminator.
        ini->WriteString(kKeyConfigSection, names.name, record.deviceName.substr(0, kKeyDeviceNameMax).c_str());
        for (int32_t row = 0; row < kKeyConfigRows; ++row)
            ini->WriteInt(kKeyConfigSection, names.value[row], record.value[row]);
    }
    return 1;
}

int32_t KeyConfig_SetDefaults(int32_t player) {
    if (player < 0 || player >= kKeyConfigPlayers) return 0;
    // Only the bindings change; the player's controller number and name stay.
    for (int32_t row = 0; row < kKeyConfigRows; ++row) g_KeyConfig[player].value[row] = kKeyConfigDefaults[row];
    return 1;
}

const char* KeyConfig_ListName(int32_t code) {
    return code >= 0 && code < kKeyInputCodes ? kInputNames[code] : kInputNames[0];
}

const char* KeyConfig_InputName(int32_t code) {
    return code >= 0 && code <= kLabelLastCode ? kInputNames[code] : kInputNames[0];
}

int32_t KeyConfig_DetectInput(const KeyDeviceState* state) {
    if (!state) return 0;
    // The bit width is the highest set bit plus one: mask 0b101 gives 3, Button03. Bits 16-19 come
    // out as the hat codes 17-20.
    if (state->buttonMask) return int32_t(std::bit_width(state->buttonMask));
    for (int32_t axis = 0; axis < kKeyAxisCount; ++axis) {
        const int32_t value = state->axis[axis];
        // The first axis past the threshold wins, not the one pushed furthest. Y (axis 1) at -500
        // gives 21 + 2 + 1 = 24, Axis_Y(-).
        if (value > kAxisThreshold) return kFirstAxisCode + 2 * axis;
        if (value < -kAxisThreshold) return kFirstAxisCode + 2 * axis + 1;
    }
    return 0;
}

// The assignment tables the pad setting screen edits: one window per player
// (1 and 2), each with the 32-row game-button table, loaded from and saved
// to the pad setting file.
#pragma once
#include <cstdint>

#include "input/pad_setting_file.h"

class CPadSettingWindow {
public:
    // The table starts at the rows' defaults.
    CPadSettingWindow();
    // Both answer 32.
    int32_t SetTable(const int32_t table[kPadSettingEntries]);
    int32_t GetTable(int32_t table[kPadSettingEntries]) const;

    int32_t assignment[kPadSettingEntries];
};

class CPadSetting_Manager {
public:
    virtual ~CPadSetting_Manager() = default;

    // Reads the pad setting file into the two windows: a missing file keeps
    // their defaults, a short one gives 0 for the entries it lacks. 64.
    int32_t Load(const char* path = kPadSettingPath);
    // Writes both windows' tables; false when the file cannot be written.
    bool Save(const char* path = kPadSettingPath) const;
    // Window 0 or 1's table into `table`; 32, or 0 for another window.
    int32_t GetTable(int32_t window, int32_t table[kPadSettingEntries]) const;

    CPadSettingWindow windows[kPadSettingPlayers];
};

/*
 * Moves whole 32-entry tables between the two windows and one flat 64-entry array, in which window
 * p owns the entries from p * 32 on. Load splits that array and Save joins it, while the file
 * functions do the disk work.
 */
#include "input/pad_setting.h"

#include <algorithm>

#include "input/pad_config.h"

CPadSettingWindow::CPadSettingWindow() { PadConfig_CopyDefaults(assignment); }

int32_t CPadSettingWindow::SetTable(const int32_t table[kPadSettingEntries]) {
    std::copy_n(table, kPadSettingEntries, assignment);
    return kPadSettingEntries;
}

int32_t CPadSettingWindow::GetTable(int32_t table[kPadSettingEntries]) const {
    std::copy_n(assignment, kPadSettingEntries, table);
    return kPadSettingEntries;
}

int32_t CPadSetting_Manager::Load(const char* path) {
    int32_t entries[kPadSettingFileEntries];
    // A failed load leaves `entries` unset, so the windows may be filled only on true; the return
    // value is 64 either way.
    if (PadSettingFile_Load(path, entries))
        for (int32_t player = 0; player < kPadSettingPlayers; ++player)
            windows[player].SetTable(entries + player * kPadSettingEntries);
    return kPadSettingFileEntries;
}

bool CPadSetting_Manager::Save(const char* path) const {
    int32_t entries[kPadSettingFileEntries];
    for (int32_t player = 0; player < kPadSettingPlayers; ++player)
        windows[player].GetTable(entries + player * kPadSettingEntries);
    return PadSettingFile_Save(path, entries);
}

int32_t CPadSetting_Manager::GetTable(int32_t window, int32_t table[kPadSettingEntries]) const {
    if (window < 0 || window >= kPadSettingPlayers) return 0;
    return windows[window].GetTable(table);
}

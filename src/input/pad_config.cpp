/*
 * Keeps one assignment record per pad and turns the held or pressed buttons of a pad into game
 * bits through it. Init fills the records from the default table and the pad setting file;
 * PadConfig_ApplySettings later replaces them where the settings record has a row, so running Init
 * afterwards would undo that. Stored values are copied as they come and checked when they are
 * read, which is why the queries go through ValidButton.
 */
#include "input/pad_config.h"

#include <algorithm>

#include "input/pad_setting.h"
#include "input/pad_state.h"

// The row index ties this table to PadButtonConfig::assignment, so moving a row changes the
// meaning of stored assignments. Combination rows carry the OR of their attack bits: A+D is 1 | 8
// = 9.
const GameButtonRow g_GameButtonTable[kGameButtonRows] = {
    {0, 0, 1, "弱（Ａ）"},
    {0, 1, 2, "中（Ｂ）"},
    {0, 2, 4, "強（Ｃ）"},
    {0, 3, 8, "EX（Ｄ）"},
    {0, -1, 3, "Ａ+Ｂ"},
    {0, -1, 9, "Ａ+Ｄ"},
    {0, -1, 6, "Ｂ+Ｃ"},
    {0, -1, 7, "Ａ+Ｂ+Ｃ"},
    {0, -1, 15, "Ａ+Ｂ+Ｃ+Ｄ"},
    {1, 9, 0, "リスタート"},
    {1, 11, 0, "FN1"},
    {1, 10, 0, "FN2"},
    {0, -1, 0, ""}, {0, -1, 0, ""}, {0, -1, 0, ""}, {0, -1, 0, ""}, {0, -1, 0, ""},
    {0, -1, 0, ""}, {0, -1, 0, ""}, {0, -1, 0, ""}, {0, -1, 0, ""}, {0, -1, 0, ""},
    {0, -1, 0, ""}, {0, -1, 0, ""}, {0, -1, 0, ""}, {0, -1, 0, ""}, {0, -1, 0, ""},
    {0, -1, 0, ""}, {0, -1, 0, ""}, {0, -1, 0, ""}, {0, -1, 0, ""}, {0, -1, 0, ""},
};

namespace {

// Rows 0-3: the attack buttons A-D.
constexpr int32_t kAttackRows = 4;

CPadConfigSys g_padConfigSys;
PadButtonConfig g_padRecords[kPadCount];
PadConfigServices g_padConfigServices;

// The button a row sits on; -1 for values no pad button has, so a damaged
// file or record never indexes past the 32 button bytes.
int32_t ValidButton(int32_t value) { return value >= 0 && value < kPadButtonCount ? value : kUnassigned; }

// Both the held and the pressed queries run through this walk. The callback gets a button already
// checked to be 0-31, so it may index button bytes directly.
template <typename Counts>
int32_t CollectBits(const PadButtonConfig& config, int32_t rows, Counts&& counts) {
    int32_t bits = 0;
    for (int32_t row = 0; row < rows; ++row) {
        const int32_t button = ValidButton(config.assignment[row]);
        // The unassigned test must come first, or the callback would index with -1. Rows may share
        // a button: A and B both on button 5 give 1 | 2 = 3.
        if (button != kUnassigned && counts(row, button)) bits |= g_GameButtonTable[row].gameBits;
    }
    return bits;
}

}  // namespace

CPadConfigSys& PadConfigSys_Get() { return g_padConfigSys; }

// The pointer leads to the live record, so a write through it affects the next query.
PadButtonConfig* PadConfig_GetRecord(int32_t pad) {
    return pad >= 0 && pad < kPadCount ? &g_padRecords[pad] : nullptr;
}

int32_t PadConfig_GetAssignment(const PadButtonConfig& config, int32_t row) {
    return row >= 0 && row < kAssignedRows ? ValidButton(config.assignment[row]) : kUnassigned;
}

// Unlike PadConfig_FillDefaults, this keeps the defaults of rows 10 and 11, which are buttons 11
// and 10.
int32_t PadConfig_CopyDefaults(int32_t dst[kGameButtonRows]) {
    for (int32_t row = 0; row < kGameButtonRows; ++row) dst[row] = g_GameButtonTable[row].defaultButton;
    return kGameButtonRows;
}

void PadConfig_FillDefaults(PadButtonConfig& config) {
    for (int32_t row = 0; row < kGameButtonRows; ++row)
        config.assignment[row] = row < kAssignedRows ? g_GameButtonTable[row].defaultButton : kUnassigned;
}

void CPadConfigSys::Init() {
    // The defaults go in first, so a pad the setting file has no player for still has a full
    // assignment.
    for (PadButtonConfig& record : g_padRecords) PadConfig_FillDefaults(record);
    PadConfig_FillDefaults(defaults);
    CPadSetting_Manager manager;
    manager.Load();
    for (int32_t player = 0; player < kPadSettingPlayers; ++player) {
        int32_t table[kPadSettingEntries];
        manager.GetTable(player, table);
        PadButtonConfig& record = g_padRecords[player];
        for (int32_t row = 0; row < kGameButtonRows; ++row)
            record.assignment[row] = row < kAssignedRows ? table[row] : kUnassigned;
    }
}

int32_t CPadConfigSys::MapKeysToButtons(const PadButtonConfig& config, const uint8_t buttons[kPadButtonCount]) {
    // Row 9 is within the range but is hidden and has no game bits, so the result comes from rows
    // 0-8.
    return CollectBits(config, kAssignedRows, [&](int32_t row, int32_t button) {
        return !g_GameButtonTable[row].hidden && (buttons[button] & kPadHeld);
    });
}

int32_t GameButtons_Pressed(const PadButtonConfig& config, const PadState& view, int32_t exclude) {
    // Exclusion goes by pad button, not by row: if A and A+B sit on the same decide button, both
    // drop out.
    return CollectBits(config, kGameBitRows, [&](int32_t, int32_t button) {
        if ((exclude & kExcludeDecide) && PadState_IsDecideButton(view, button)) return false;
        if ((exclude & kExcludeCancel) && PadState_IsCancelButton(view, button)) return false;
        return (view.buttons[button] & kPadPressed) != 0;
    });
}

int32_t GameButtons_Held(const PadButtonConfig& config, const PadState& view) {
    return CollectBits(config, kGameBitRows,
                       [&](int32_t, int32_t button) { return (view.buttons[button] & kPadHeld) != 0; });
}

int32_t PadConfig_PadGameButtonsPressed(int32_t pad, const PadState& view) {
    const PadButtonConfig* record = PadConfig_GetRecord(pad);
    return record && view.source ? GameButtons_Pressed(*record, view, 0) : 0;
}

uint32_t PadConfig_ButtonsOfGameBits(const PadButtonConfig& config, int32_t gameBits) {
    uint32_t buttons = 0;
    for (int32_t row = 0; row < kAttackRows; ++row) {
        const int32_t button = PadConfig_GetAssignment(config, row);
        // A combination splits into its attack buttons: bits 3 with A on button 2 and B on button
        // 3 give 4 | 8 = 12.
        if (button != kUnassigned && (gameBits & g_GameButtonTable[row].gameBits)) buttons |= 1u << button;
    }
    return buttons;
}

bool PadConfig_AttackButtonsUnassigned(int32_t pad) {
    const PadButtonConfig* record = PadConfig_GetRecord(pad);
    // A pad without a record answers false, so it is not mistaken for one with its attack buttons
    // cleared. Combination rows are not looked at.
    if (!record) return false;
    for (int32_t row = 0; row < kAttackRows; ++row)
        if (PadConfig_GetAssignment(*record, row) != kUnassigned) return false;
    return true;
}

void PadConfig_SetServices(const PadConfigServices& services) { g_padConfigServices = services; }

void PadConfig_ApplySettings() {
    if (!g_padConfigServices.settingsPadRow) return;
    for (int32_t pad = 0; pad < kPadCount; ++pad) {
        const int8_t* row = g_padConfigServices.settingsPadRow(pad);
        if (!row) continue;
        PadButtonConfig& record = g_padRecords[pad];
        // The bytes are signed, so a stored -1 stays -1 when widened and reads as unassigned.
        for (int32_t i = 0; i < kGameButtonRows; ++i) record.assignment[i] = i < kSettingsRowButtons ? row[i] : kUnassigned;
    }
}

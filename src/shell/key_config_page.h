// The launcher's key configuration page as a model any front end can drive
// (the command line does; a drawn page would too): the controller list, the
// four player choices, 24 rows each with the list of input names, the live
// input label and press-to-bind.
//
// Press-to-bind: every 50 ms the front end calls Tick with the controllers'
// states. The label shows what the player's controller gives; once nothing
// is pressed the binder arms, and the next input binds the checked row (when
// it has the focus) and moves the check and the focus to the next row. One
// press binds one row: holding an input binds nothing more until everything
// is released.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "shell/key_config.h"

class KeyConfigPage {
public:
    // Opening: the list "- None -" then the controllers' names, player 1,
    // every row at entry 0 and row 0 checked; then the file is read and
    // player 1 shown.
    void Open(const std::vector<std::string>& controllers, const char* iniPath = kKeyConfigPath);
    // Closing: the shown player is stored and the file written; false when it
    // cannot be written.
    bool Close();

    // The front end's commands.
    void SelectController(int32_t entry);
    void SelectPlayer(int32_t player);
    void SetDefaults();
    // A row's list was used: its radio is checked.
    void SelectRowValue(int32_t row, int32_t code);
    void CheckRow(int32_t row) { checkedRow = row; }
    void FocusRow(int32_t row) { focusRow = row; }
    // The 50 ms timer; device n is list entry n + 1.
    void Tick(const std::vector<KeyDeviceState>& devices, bool visible);

    // Current player's record <- the controls; the controls <- a player's
    // record (-1: the current one).
    void StoreControls();
    void ShowPlayer(int32_t player);

    // Shown state.
    std::vector<std::string> controllerList;
    int32_t controllerSelection = 0;
    int32_t currentPlayer = 0;
    int32_t rowSelection[kKeyConfigRows] = {};  // -1 shows no selection
    bool rowEnabled[kKeyConfigRows] = {};
    int32_t checkedRow = 0;
    int32_t focusRow = -1;
    std::string liveLabel;
    bool armed = false;

private:
    int32_t NextEnabledRow(int32_t row) const;

    std::string iniPath;
};

// The page from the command line: settings "key<P>.<RR>=<code or name>",
// "key<P>.device=<entry>" and "key<P>=defaults" (P 1-4, RR 0-23) change the
// key configuration file. False, with nothing changed, when the setting is
// not understood; problem then says what it takes.
bool KeyConfigPage_IsSetting(const std::string& setting);
bool KeyConfigPage_ApplySetting(const std::string& setting, const std::vector<std::string>& controllers,
                                std::string* problem);
// The file's bindings, one line per player.
std::string KeyConfigPage_Describe(const std::vector<std::string>& controllers);
// The attached controllers' names, as the page lists them.
std::vector<std::string> KeyConfigPage_Controllers();

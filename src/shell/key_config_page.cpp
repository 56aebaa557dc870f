/*
 * Runs the key configuration page as plain state, without drawing it, and offers the same edits as
 * text settings. Opening loads the file into the global records and shows player 0; edits to rows
 * live in the page's controls until they are stored into the current player's record, which
 * happens on a change of controller or player and on closing. Closing then writes all the records
 * out. The text settings drive a temporary page through the same open, select and close steps, so
 * both ways of editing follow the same rules.
 */
#include "shell/key_config_page.h"

#include <cstring>

#include "files/dx_file.h"
#include "files/ini_file.h"
#include "platform/input/game_pads.h"

void KeyConfigPage::Open(const std::vector<std::string>& controllers, const char* path) {
    iniPath = path;
    currentPlayer = 0;
    // Entry 0 is "- None -", so the first controller passed in becomes entry 1. Device numbers in
    // the records count the same way.
    controllerList = {KeyConfig_ListName(0)};
    controllerList.insert(controllerList.end(), controllers.begin(), controllers.end());
    controllerSelection = 0;
    for (int32_t row = 0; row < kKeyConfigRows; ++row) {
        rowEnabled[row] = true;
        rowSelection[row] = 0;
    }
    // Starting from the last row wraps round to row 0, as every row has just been enabled.
    checkedRow = NextEnabledRow(kKeyConfigRows - 1);
    focusRow = -1;
    armed = false;
    liveLabel.clear();
    KeyConfig_Load(path);
    ShowPlayer(0);
}

bool KeyConfigPage::Close() {
    // The current player's edits may exist only in the controls, so they must reach the record
    // before the records are written.
    StoreControls();
    std::string folder;
    DxFile_GetDirectory(folder, iniPath.c_str());
    if (!folder.empty()) DxFile_MakeDirectories(folder.c_str());
    CIniFile ini;
    ini.OpenForWrite(iniPath.c_str());
    KeyConfig_Write(&ini);
    // Every key is written in one pass; reading the file back tells whether
    // they all arrived.
    CIniFile check;
    return check.Load(iniPath.c_str()) && check.HasSection(kKeyConfigSection);
}

void KeyConfigPage::StoreControls() {
    KeyConfigRecord& record = g_KeyConfig[currentPlayer];
    record.deviceNumber = controllerSelection;
    // Choosing no controller leaves the earlier name in the record; only the number becomes 0.
    if (controllerSelection != 0) record.deviceName = controllerList[size_t(controllerSelection)];
    // A disabled row is stored as 0 (no input), while an unset row keeps its -1.
    for (int32_t row = 0; row < kKeyConfigRows; ++row) record.value[row] = rowEnabled[row] ? rowSelection[row] : 0;
}

void KeyConfigPage::ShowPlayer(int32_t player) {
    // A negative player means the current one. Showing another player does not make it current, so
    // a later store would still go to the current player's record.
    if (player < 0) player = currentPlayer;
    const KeyConfigRecord& record = g_KeyConfig[player];
    int32_t entry = record.deviceNumber;
    if (entry < 0 || entry >= int32_t(controllerList.size())) {
        entry = 0;
    } else {
        // A controller that is no longer at its place in the list is not
        // the one the player chose.
        const std::string& text = controllerList[size_t(entry)];
        // The list text has to match the start of the saved name; otherwise the page falls back to
        // entry 0.
        if (record.deviceName.compare(0, text.size(), text) != 0) entry = 0;
    }
    controllerSelection = entry;
    for (int32_t row = 0; row < kKeyConfigRows; ++row)
        rowSelection[row] = record.value[row] >= 0 && record.value[row] < kKeyInputCodes ? record.value[row] : -1;
}

void KeyConfigPage::SelectController(int32_t entry) {
    if (entry < 0 || entry >= int32_t(controllerList.size())) return;
    controllerSelection = entry;
    // Stored at once because Tick reads the device number from the record, and because ShowPlayer
    // checks the record's name against the new entry.
    StoreControls();
    ShowPlayer(-1);
}

void KeyConfigPage::SelectPlayer(int32_t player) {
    if (player < 0 || player >= kKeyConfigPlayers) return;
    // Must come before the switch: the store writes to the current player, so afterwards it would
    // put the old player's controls into the new player's record.
    StoreControls();
    currentPlayer = player;
    ShowPlayer(player);
}

void KeyConfigPage::SetDefaults() {
    // The defaults go straight into the record and are then shown. Storing the controls in between
    // would overwrite them with the old rows.
    KeyConfig_SetDefaults(currentPlayer);
    ShowPlayer(-1);
}

void KeyConfigPage::SelectRowValue(int32_t row, int32_t code) {
    if (row < 0 || row >= kKeyConfigRows || !rowEnabled[row]) return;
    rowSelection[row] = code >= 0 && code < kKeyInputCodes ? code : -1;
    checkedRow = row;
}

// Searches forward with wrap-around, so 23 leads to 0. The last step tries the starting row
// itself, which is also the answer when no row is enabled.
int32_t KeyConfigPage::NextEnabledRow(int32_t row) const {
    for (int32_t step = 1; step <= kKeyConfigRows; ++step) {
        const int32_t next = (row + step) % kKeyConfigRows;
        if (rowEnabled[next]) return next;
    }
    return row;
}

void KeyConfigPage::Tick(const std::vector<KeyDeviceState>& devices, bool visible) {
    const int32_t device = g_KeyConfig[currentPlayer].deviceNumber;
    // The device number counts from 1, with 0 meaning none, hence the index of device - 1 below.
    // Leaving here keeps the last label and the armed state.
    if (device <= 0 || device > int32_t(devices.size()) || !visible) return;
    const int32_t code = KeyConfig_DetectInput(&devices[size_t(device - 1)]);
    liveLabel = KeyConfig_InputName(code);
    // A press counts only after the controller has been seen at rest. A button held while the page
    // opens is therefore ignored, and one held after binding does not fill the following rows too.
    if (code == 0) {
        armed = true;
        return;
    }
    if (!armed) return;
    armed = false;
    // A press made while the focus is not on the checked row is used up without binding anything.
    if (checkedRow < 0 || checkedRow != focusRow) return;
    rowSelection[checkedRow] = code;
    // Check and focus move on together, so successive presses fill successive rows.
    checkedRow = focusRow = NextEnabledRow(checkedRow);
}

namespace {

bool RefuseKeyConfig(std::string* problem, const char* text) {
    if (problem) *problem = text;
    return false;
}

// A whole number in [low, high], or -1.
int32_t ReadNumber(const std::string& text, int32_t low, int32_t high) {
    // At most six digits keeps std::stoi within range, and refusing a sign leaves -1 free to mean
    // failure.
    if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string::npos) return -1;
    const int32_t number = std::stoi(text);
    return number >= low && number <= high ? number : -1;
}

// An input code given as its number or its list name.
int32_t ReadCode(const std::string& text) {
    // Names are tried before numbers and must match exactly: "Button03" and "3" both give 3.
    for (int32_t code = 0; code < kKeyInputCodes; ++code)
        if (text == KeyConfig_ListName(code)) return code;
    return ReadNumber(text, 0, kKeyInputCodes - 1);
}

}  // namespace

bool KeyConfigPage_IsSetting(const std::string& setting) { return setting.compare(0, 3, "key") == 0; }

// Expects a setting that KeyConfigPage_IsSetting accepted, since the name is read from its fourth
// character on. "key2.5=Button03" splits into player 1 (counted from 0), row 5 and code 3.
bool KeyConfigPage_ApplySetting(const std::string& setting, const std::vector<std::string>& controllers,
                                std::string* problem) {
    const size_t equals = setting.find('=');
    const std::string name = setting.substr(0, equals);
    const std::string value = equals == std::string::npos ? "" : setting.substr(equals + 1);
    const size_t dot = name.find('.');
    const int32_t player = ReadNumber(name.substr(3, dot == std::string::npos ? std::string::npos : dot - 3), 1, 4) - 1;
    if (equals == std::string::npos || player < 0)
        return RefuseKeyConfig(problem, "key settings are key<1-4>.<row 0-23>=<code 0-34 or name>, key<1-4>.device=<entry> "
                               "and key<1-4>=defaults");
    KeyConfigPage page;
    page.Open(controllers);
    page.SelectPlayer(player);
    const std::string part = dot == std::string::npos ? "" : name.substr(dot + 1);
    if (dot == std::string::npos) {
        // Refusals from here on return before Close, so the file is not written.
        if (value != "defaults") return RefuseKeyConfig(problem, "key<P> takes only \"defaults\"");
        page.SetDefaults();
    } else if (part == "device") {
        const int32_t entry = ReadNumber(value, 0, int32_t(page.controllerList.size()) - 1);
        if (entry < 0) return RefuseKeyConfig(problem, "key<P>.device takes an entry of the controller list (0 none)");
        page.SelectController(entry);
    } else {
        const int32_t row = ReadNumber(part, 0, kKeyConfigRows - 1);
        const int32_t code = ReadCode(value);
        if (row < 0 || code < 0) return RefuseKeyConfig(problem, "key<P>.<row 0-23> takes a code 0-34 or its name");
        page.SelectRowValue(row, code);
    }
    if (!page.Close()) return RefuseKeyConfig(problem, "the key configuration file cannot be written");
    return true;
}

std::string KeyConfigPage_Describe(const std::vector<std::string>& controllers) {
    KeyConfigPage page;
    page.Open(controllers);
    std::string text;
    for (int32_t player = 0; player < kKeyConfigPlayers; ++player) {
        // ShowPlayer rather than SelectPlayer, so that describing the page stores nothing into the
        // records.
        page.ShowPlayer(player);
        const std::string prefix = "key" + std::to_string(player + 1);
        text += prefix + ".device=" + std::to_string(page.controllerSelection) + " (" +
                page.controllerList[size_t(page.controllerSelection)] + ")\n" + prefix + "=";
        for (int32_t row = 0; row < kKeyConfigRows; ++row)
            text += (row ? "," : "") + std::string(page.rowSelection[row] < 0 ? "-" : KeyConfig_ListName(page.rowSelection[row]));
        text += "\n";
    }
    return text;
}

std::vector<std::string> KeyConfigPage_Controllers() {
    // The launcher runs before the game's input starts: the controllers are
    // opened just long enough to be listed.
    const bool started = GamePads_Start();
    std::vector<std::string> names;
    // The names are copied out before the controllers are closed again, and their order decides
    // the entry numbers.
    for (const PadDeviceInfo& device : PadBackend_Sdl().Devices()) names.push_back(device.name);
    if (started) GamePads_Stop();
    return names;
}

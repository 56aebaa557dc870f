/*
 * Ties ten option rows to the bytes that hold their values. BuildItems lays the rows out from a
 * table and then loads the choices. ReadSettings and WriteSettings walk the same ten items in
 * opposite directions through GameBindingOf, so an item's place and offset are set in one spot.
 * The bytes lie in the settings record, the online profile and the system save.
 */
#include "menu/option_game_page.h"

#include <iterator>

#include "menu/system_setting_record.h"
#include "replay/save/net_save_block.h"
#include "replay/save/system_save.h"
#include "scene/option_text.h"

namespace {
constexpr OptionRowSpec kGameRows[] = {
    {12, 1, 5, 0, 22},   {13, 1, 3, 32, 23},  {14, 1, 3, 64, 24},  {15, 1, 5, 96, 25},
    {16, 1, 5, 128, 26}, {17, 1, 2, 160, 27}, {18, 1, 5, 192, 28}, {19, 1, 2, 224, 29},
    {20, 1, 2, 256, 30}, {21, 1, 2, 288, 31}, {kOptionRowReset, 0, 0, 352, 33}, {kOptionRowBack, 0, 0, 384, 34},
};
constexpr int32_t kGameBackItem = 11;
constexpr int32_t kGameBackHelpAlt = 48;
constexpr int32_t kGameTitleRow = 35;
constexpr int32_t kGameHeadingY = 192;
constexpr int32_t kGameWindowHeight = 576;
// These are choices, not stored bytes: item 0's default of 2 is stored as 3, because its binding
// adds 1.
constexpr int32_t kGameDefaults[kGamePageValues] = {2, 1, 1, 2, 2, 0, 2, 0, 0, 1};

// Where item i's value lives and what is added to the choice to store it:
// bytes of the settings record, the online profile's option byte and the
// system save's two online options.
struct GameBinding {
    uint8_t* byte;
    int32_t offset;
};
GameBinding GameBindingOf(int32_t item) {
    uint8_t* record = SystemSetting_Live().Data();
    switch (item) {
    case 0: return {record + kSetCpuLevel, 1};
    case 1: return {record + kSetArcadeRounds, 1};
    case 2: return {record + kSetVersusRounds, 1};
    case 3: return {record + kSetArcadeTime, 0};
    case 4: return {record + kSetVersusTime, 0};
    case 5: return {record + kSetOverlayMenuHold, 0};
    case 6: return {record + kSetNetLevel, 0};
    case 7: return {&g_NetSaveData.options[0], 0};
    case 8: return {&g_SystemSave.image[kSysNetOptionA], 0};
    // Item 9 lands here, and so would any number outside the list, so callers keep to 0 to 9.
    default: return {&g_SystemSave.image[kSysNetOptionB], 0};
    }
}
}  // namespace

int32_t COptionGame::DefaultChoice(int32_t item) const {
    // The reset and back rows lie past the table, so the range test answers for them instead of a
    // read beyond its end.
    return item >= 0 && item < kGamePageValues ? kGameDefaults[item] : kOptionNoDefault;
}

void COptionGame::BuildItems() {
    BuildRows(kGameRows, int32_t(std::size(kGameRows)), kGameTitleRow, kGameHeadingY, kGameWindowHeight);
    if (inputMode == kOptionInputAnyAlt) SetItem(kGameBackItem, OptionText_Get(kOptionRowBack), OptionHelp_Get(kGameBackHelpAlt));
    ReadSettings();
}

void COptionGame::ReadSettings() {
    for (int32_t item = 0; item < kGamePageValues; ++item) {
        const GameBinding b = GameBindingOf(item);
        SetChoice(item, int32_t(*b.byte) - b.offset);
    }
}

void COptionGame::WriteSettings() {
    for (int32_t item = 0; item < kGamePageValues; ++item) {
        const GameBinding b = GameBindingOf(item);
        *b.byte = uint8_t(GetChoice(item) + b.offset);
    }
}

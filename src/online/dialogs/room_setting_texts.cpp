#include "online/dialogs/room_setting_texts.h"

#include "net/rooms/room_setting.h"
#include "online/res/resource_record.h"
#include "online/res/sprite_drawers.h"
#include "online/ui/net_font.h"
#include "online/ui/settings/setting_texts.h"

namespace {

// Each row names its rule by the creation setting the room was made with:
// the label is that creation row's. Most rows show that row's own value
// texts; the play order, spectators and stage rows show the settings
// screens' option rows for them (the spectators and stage ones are the
// search settings' lists, whose first text is the search's "any", so a
// word of 1-3 reads the choice the owner made).
struct RuleRow {
    RoomSettingShown shown;
    int32_t NetRoomSetting::*word;  // null for the name row
    int32_t labelRow;               // the creation settings' row
    int32_t ownList;                // the creation settings' row of its texts, or -1
    NetSettingOptionRow option;     // the option row of its texts when ownList is -1
    int32_t (*map)(int32_t);
};

constexpr int32_t kCreateNameRow = 17;
constexpr int32_t kOptionList = -1;
constexpr NetSettingOptionRow kNoOption = kNetOptionRowCount;

// The room screens' rule list, top to bottom. The words are the ones the
// room creation fills from the creation menu's rows (online/rooms/
// room_setting_build.h): rule0 the members, rule1 row 4, rule7 the rounds'
// grade code, rule3 and memberLimit the range rows, rule11 the play order,
// rule15 the spectators code, rule8 row 9, rule12 row 11, rule13 the stage
// code, rule14 the music, rule9 the training and rule10 row 15.
const RuleRow kRows[kRoomSettingListRows] = {
    {kRoomSettingShownName, nullptr, kCreateNameRow, kCreateNameRow, kNoOption, nullptr},
    {kRoomSettingShownText, &NetRoomSetting::rule0, 3, 3, kNoOption, RoomSetting_MapSeven},
    {kRoomSettingShownText, &NetRoomSetting::rule1, 4, 4, kNoOption, RoomSetting_MapOne},
    {kRoomSettingShownText, &NetRoomSetting::rule7, 6, 6, kNoOption, RoomSetting_MapReverse},
    {kRoomSettingShownIcon, &NetRoomSetting::rule3, 7, 7, kNoOption, RoomSetting_MapIcon},
    {kRoomSettingShownIcon, &NetRoomSetting::memberLimit, 8, 8, kNoOption, RoomSetting_MapIcon},
    {kRoomSettingShownText, &NetRoomSetting::rule11, 13, kOptionList, kNetOptionPlayOrder, RoomSetting_MapFour},
    {kRoomSettingShownSearch, &NetRoomSetting::rule15, 18, kOptionList, kNetOptionSpectators, RoomSetting_MapWatch},
    {kRoomSettingShownText, &NetRoomSetting::rule8, 9, 9, kNoOption, RoomSetting_MapTen},
    {kRoomSettingShownText, &NetRoomSetting::rule12, 10, 10, kNoOption, RoomSetting_MapTen},
    {kRoomSettingShownText, &NetRoomSetting::rule13, 14, kOptionList, kNetOptionStage, RoomSetting_MapThree},
    {kRoomSettingShownText, &NetRoomSetting::rule14, 15, 15, kNoOption, RoomSetting_MapThree},
    {kRoomSettingShownText, &NetRoomSetting::rule9, 11, 11, kNoOption, RoomSetting_MapOne},
    {kRoomSettingShownText, &NetRoomSetting::rule10, 12, 12, kNoOption, RoomSetting_MapNine},
};

const RuleRow* RowOf(int32_t row) { return row >= 0 && row < kRoomSettingListRows ? &kRows[row] : nullptr; }

const char* CreateText(int32_t list, int32_t entry) {
    const char* text = g_NetMenuRes.Text(kNetPlayerMatchCreateSetting, list, entry);
    return text ? text : "";
}

int32_t DrawRight(int32_t y, const char* text, int32_t layer) {
    const int32_t width = NetFont_MeasureText(text);
    NetFont_DrawTaggedText(kRoomSettingValueRight - width, y, text, layer);
    return width;
}

}  // namespace

int32_t RoomSetting_MapWatch(int32_t value) { return value == 0 || value == 2 || value == 3 ? value : 1; }
int32_t RoomSetting_MapThree(int32_t value) { return value == 0 || value == 1 || value == 3 ? value : 2; }
int32_t RoomSetting_MapSeven(int32_t value) { return value >= 1 && value <= 7 ? value : 0; }
int32_t RoomSetting_MapFour(int32_t value) { return value >= 1 && value <= 4 ? value : 0; }
int32_t RoomSetting_MapNine(int32_t value) { return value >= 0 && value <= 8 && value != 4 ? value : 4; }
int32_t RoomSetting_MapTen(int32_t value) { return value >= 1 && value <= 10 ? value : 0; }
int32_t RoomSetting_MapIcon(int32_t value) { return value >= 1 && value <= 9 ? value : 0; }
int32_t RoomSetting_MapOne(int32_t value) { return value == 1 ? 1 : 0; }

int32_t CRoomSettingString::RowValue(const NetRoomSetting& setting, int32_t row) {
    const RuleRow* rule = RowOf(row);
    return rule && rule->word ? setting.*(rule->word) : 0;
}

RoomSettingShown CRoomSettingString::Shown(int32_t row) {
    const RuleRow* rule = RowOf(row);
    return rule ? rule->shown : kRoomSettingShownText;
}

const char* CRoomSettingString::Label(int32_t row) {
    const RuleRow* rule = RowOf(row);
    return rule ? CreateText(rule->labelRow, 0) : "";
}

const char* CRoomSettingString::ValueText(int32_t row, int32_t value) {
    const RuleRow* rule = RowOf(row);
    if (!rule || !rule->map || rule->shown == kRoomSettingShownIcon) return "";
    const int32_t index = rule->map(value);
    return rule->ownList == kOptionList ? NetSetting_ValueText(rule->option, index) : CreateText(rule->ownList, index + 1);
}

int32_t CRoomSettingString::IconIndex(int32_t row, int32_t value) {
    const RuleRow* rule = RowOf(row);
    return rule && rule->map ? rule->map(value) : 0;
}

int32_t CRoomSettingString::DrawValue(int32_t row, int32_t value, int32_t y, int32_t layer) const {
    const RuleRow* rule = RowOf(row);
    if (!rule || !rule->map) return 0;
    switch (rule->shown) {
    case kRoomSettingShownIcon:
        NetMenu_DrawIconSprite(kRoomSettingValueRight - kRoomSettingIconWidth, y, rule->map(value), kNetSheetWhite,
                               layer);
        return kRoomSettingIconWidth;
    case kRoomSettingShownSearch: return NetSetting_DrawSearchRowRight(y, rule->map(value), layer);
    default: return DrawRight(y, ValueText(row, value), layer);
    }
}

void CRoomSettingString::DrawRow(const NetRoomSetting& setting, int32_t row, int32_t y, int32_t layer) const {
    const RuleRow* rule = RowOf(row);
    if (!rule) return;
    NetFont_DrawTaggedText(kRoomSettingLabelX, y, Label(row), layer);
    if (rule->shown != kRoomSettingShownName) {
        DrawValue(row, RowValue(setting, row), y, layer);
        return;
    }
    // Members write the name: drawn as written, no tags.
    const char* text = setting.name;
    char shown[kRoomNameBytes + 1] = {};
    for (size_t i = 0; i < kRoomNameBytes && text[i]; ++i) shown[i] = text[i];
    const NetLiteralSwitches before = NetFont_LiteralSwitches();
    NetFont_SetLiteralMode(true);
    DrawRight(y, shown, layer);
    NetFont_SetLiteralSwitches(before);
}

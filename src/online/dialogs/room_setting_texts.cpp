#include "online/dialogs/room_setting_texts.h"

#include "net/rooms/room_setting.h"
#include "online/res/resource_record.h"
#include "online/res/sprite_drawers.h"
#include "online/ui/net_font.h"

namespace {

// Where a row's value texts come from.
enum RuleTextSource : int32_t {
    kFromCreate,  // the room creation settings, row `list`
    kFromSearch,  // the room search settings, row `list` ("any" at entry 1)
};

// Each row names its rule by the creation setting the room was made with:
// the label is that creation row's, and the value texts are its own (the
// stage and spectators rows read the search settings' copy of theirs, whose
// entry 1 is the search's "any", so a word of 1-3 reads entry word + 1).
struct RuleRow {
    RoomSettingShown shown;
    int32_t NetRoomSetting::*word;  // null for the name row
    int32_t labelRow;               // the creation settings' row
    RuleTextSource source;
    int32_t list;
    int32_t (*map)(int32_t);
};

// The creation settings' name row; the search settings' stage and
// spectators rows.
constexpr int32_t kCreateNameRow = 17;
constexpr int32_t kSearchStageRow = 6;
constexpr int32_t kSearchWatchRow = 10;

// The room screens' rule list, top to bottom. The words are the ones the
// room creation fills from the creation menu's rows (online/rooms/
// room_setting_build.h): rule0 the members, rule1 row 4, rule7 the rounds'
// grade code, rule3 and memberLimit the range rows, rule11 the play order,
// rule15 the spectators code, rule8 row 9, rule12 row 11, rule13 the stage
// code, rule14 the music, rule9 the training and rule10 row 15.
const RuleRow kRows[kRoomSettingListRows] = {
    {kRoomSettingShownName, nullptr, kCreateNameRow, kFromCreate, kCreateNameRow, nullptr},
    {kRoomSettingShownText, &NetRoomSetting::rule0, 3, kFromCreate, 3, RoomSetting_MapSeven},
    {kRoomSettingShownText, &NetRoomSetting::rule1, 4, kFromCreate, 4, RoomSetting_MapOne},
    {kRoomSettingShownText, &NetRoomSetting::rule7, 6, kFromCreate, 6, RoomSetting_MapReverse},
    {kRoomSettingShownIcon, &NetRoomSetting::rule3, 7, kFromCreate, 7, RoomSetting_MapIcon},
    {kRoomSettingShownIcon, &NetRoomSetting::memberLimit, 8, kFromCreate, 8, RoomSetting_MapIcon},
    {kRoomSettingShownText, &NetRoomSetting::rule11, 13, kFromCreate, 13, RoomSetting_MapFour},
    {kRoomSettingShownSearch, &NetRoomSetting::rule15, 18, kFromSearch, kSearchWatchRow, RoomSetting_MapWatch},
    {kRoomSettingShownText, &NetRoomSetting::rule8, 9, kFromCreate, 9, RoomSetting_MapTen},
    {kRoomSettingShownText, &NetRoomSetting::rule12, 10, kFromCreate, 10, RoomSetting_MapTen},
    {kRoomSettingShownText, &NetRoomSetting::rule13, 14, kFromSearch, kSearchStageRow, RoomSetting_MapThree},
    {kRoomSettingShownText, &NetRoomSetting::rule14, 15, kFromCreate, 15, RoomSetting_MapThree},
    {kRoomSettingShownText, &NetRoomSetting::rule9, 11, kFromCreate, 11, RoomSetting_MapOne},
    {kRoomSettingShownText, &NetRoomSetting::rule10, 12, kFromCreate, 12, RoomSetting_MapNine},
};

const RuleRow* RowOf(int32_t row) { return row >= 0 && row < kRoomSettingListRows ? &kRows[row] : nullptr; }

const char* TableText(RuleTextSource source, int32_t list, int32_t entry) {
    const char* text = g_NetMenuRes.Text(source == kFromSearch ? kNetPlayerMatchSearchSetting
                                                               : kNetPlayerMatchCreateSetting,
                                         list, entry);
    return text ? text : "";
}

int32_t DrawRight(int32_t y, const char* text, int32_t layer) {
    const int32_t width = NetFont_MeasureText(text);
    NetFont_DrawTaggedText(kRoomSettingValueRight - width, y, text, layer);
    return width;
}

// The search rows' icon cell (none for cell row 0), then the text 40 pixels
// to its right, placed so that the text ends at x 915.
constexpr int32_t kSearchTextGap = 40;
constexpr int32_t kSearchIconRise = 7;
int32_t DrawSearchRow(int32_t y, int32_t cell, const char* text, int32_t layer) {
    const int32_t width = NetFont_MeasureText(text);
    const int32_t x = kRoomSettingValueRight - kSearchTextGap - width;
    if (cell >= 1 && cell <= 3) NetMenu_DrawArrowIconWhite(x, y - kSearchIconRise, cell, layer);
    NetFont_DrawTaggedText(x + kSearchTextGap, y, text, layer);
    return width + kSearchTextGap;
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
    return rule ? TableText(kFromCreate, rule->labelRow, 0) : "";
}

const char* CRoomSettingString::ValueText(int32_t row, int32_t value) {
    const RuleRow* rule = RowOf(row);
    if (!rule || !rule->map || rule->shown == kRoomSettingShownIcon) return "";
    return TableText(rule->source, rule->list, rule->map(value) + 1);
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
    case kRoomSettingShownSearch: return DrawSearchRow(y, rule->map(value), ValueText(row, value), layer);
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

#include "online/dialogs/room_setting_texts.h"

#include "net/rooms/room_setting.h"
#include "online/res/resource_record.h"
#include "online/res/room_list_setting.h"
#include "online/res/sprite_drawers.h"
#include "online/ui/net_font.h"

namespace {

// Where a row's texts come from.
enum RuleTextSource : int32_t {
    kFromRoomList,    // the room-list setting texts, group `list`
    kFromSearch,      // the room search settings, row `list`
    kFromCreate,      // the room creation settings, row `list`
};

// The rule word a row shows.
enum RuleWord : int32_t {
    kWordName, kWordComment, kWordFlag, kWordRule0, kWordRule1, kWordRule2, kWordRule7,
    kWordRule8, kWordRule9, kWordRule10, kWordRule11, kWordRule12, kWordRule13, kWordRule14,
};

struct RuleRow {
    RoomSettingShown shown;
    RuleWord word;
    RuleTextSource source;
    int32_t list;
    int32_t (*map)(int32_t);
    int32_t firstEntry;  // the entry of index 0
};

// The search settings' spectators row and the creation settings'
// connection, name and comment rows.
constexpr int32_t kSearchWatchRow = 10;
constexpr int32_t kCreateConnectionRow = 4;
constexpr int32_t kCreateNameRow = 17;
constexpr int32_t kCreateCommentRow = 16;

// The room screens' rule list, top to bottom.
const RuleRow kRows[kRoomSettingListRows] = {
    {kRoomSettingShownName, kWordName, kFromCreate, kCreateNameRow, nullptr, 0},
    {kRoomSettingShownName, kWordComment, kFromCreate, kCreateCommentRow, nullptr, 0},
    {kRoomSettingShownText, kWordFlag, kFromRoomList, 1, RoomSetting_MapOne, 1},           // room type
    {kRoomSettingShownText, kWordRule0, kFromRoomList, kNetRoomListRoundsGroup, RoomSetting_MapReverse, 1},  // rounds
    {kRoomSettingShownIcon, kWordRule1, kFromRoomList, 4, RoomSetting_MapIcon, 0},         // rank mark
    {kRoomSettingShownIcon, kWordRule2, kFromRoomList, 6, RoomSetting_MapIcon, 0},         // region mark
    {kRoomSettingShownText, kWordRule11, kFromRoomList, 9, RoomSetting_MapFour, 1},        // play order
    {kRoomSettingShownSearch, kWordRule13, kFromSearch, kSearchWatchRow, RoomSetting_MapWatch, 2},  // watching
    {kRoomSettingShownText, kWordRule10, kFromRoomList, 3, RoomSetting_MapTen, 1},         // round time
    {kRoomSettingShownText, kWordRule7, kFromRoomList, 5, RoomSetting_MapTen, 1},          // input delay
    {kRoomSettingShownText, kWordRule9, kFromCreate, kCreateConnectionRow, RoomSetting_MapThree, 1},  // connection
    {kRoomSettingShownText, kWordRule14, kFromRoomList, 11, RoomSetting_MapThree, 1},      // music
    {kRoomSettingShownText, kWordRule12, kFromRoomList, 12, RoomSetting_MapOne, 1},        // training
    {kRoomSettingShownText, kWordRule8, kFromRoomList, 8, RoomSetting_MapNine, 1},         // matches in a row
};

const RuleRow* RowOf(int32_t row) { return row >= 0 && row < kRoomSettingListRows ? &kRows[row] : nullptr; }

const char* ListText(const RuleRow& row, int32_t entry) {
    const char* text = nullptr;
    switch (row.source) {
    case kFromRoomList: return g_NetRoomListSettings.Text(row.list, entry);
    case kFromSearch: text = g_NetMenuRes.Text(kNetPlayerMatchSearchSetting, row.list, entry); break;
    case kFromCreate: text = g_NetMenuRes.Text(kNetPlayerMatchCreateSetting, row.list, entry); break;
    }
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
int32_t RoomSetting_MapFour(int32_t value) { return value >= 1 && value <= 4 ? value : 0; }
int32_t RoomSetting_MapNine(int32_t value) { return value >= 0 && value <= 8 && value != 4 ? value : 4; }
int32_t RoomSetting_MapTen(int32_t value) { return value >= 1 && value <= 10 ? value : 0; }
int32_t RoomSetting_MapIcon(int32_t value) { return value >= 1 && value <= 9 ? value : 0; }
int32_t RoomSetting_MapOne(int32_t value) { return value == 1 ? 1 : 0; }

int32_t CRoomSettingString::RowValue(const NetRoomSetting& setting, int32_t row) {
    const RuleRow* rule = RowOf(row);
    if (!rule) return 0;
    switch (rule->word) {
    case kWordName:
    case kWordComment: return 0;
    case kWordFlag: return setting.flag;
    case kWordRule0: return setting.rule0;
    case kWordRule1: return setting.rule1;
    case kWordRule2: return setting.rule2;
    case kWordRule7: return setting.rule7;
    case kWordRule8: return setting.rule8;
    case kWordRule9: return setting.rule9;
    case kWordRule10: return setting.rule10;
    case kWordRule11: return setting.rule11;
    case kWordRule12: return setting.rule12;
    case kWordRule13: return setting.rule13;
    case kWordRule14: return setting.rule14;
    }
    return 0;
}

RoomSettingShown CRoomSettingString::Shown(int32_t row) {
    const RuleRow* rule = RowOf(row);
    return rule ? rule->shown : kRoomSettingShownText;
}

const char* CRoomSettingString::Label(int32_t row) {
    const RuleRow* rule = RowOf(row);
    return rule ? ListText(*rule, 0) : "";
}

const char* CRoomSettingString::ValueText(int32_t row, int32_t value) {
    const RuleRow* rule = RowOf(row);
    if (!rule || !rule->map || rule->shown == kRoomSettingShownIcon) return "";
    return ListText(*rule, rule->map(value) + rule->firstEntry);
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
    // Members write the name and comment: drawn as written, no tags.
    const char* text = rule->word == kWordName ? setting.name : setting.comment;
    char shown[kRoomNameBytes + 1] = {};
    for (size_t i = 0; i < kRoomNameBytes && text[i]; ++i) shown[i] = text[i];
    const NetLiteralSwitches before = NetFont_LiteralSwitches();
    NetFont_SetLiteralMode(true);
    DrawRight(y, shown, layer);
    NetFont_SetLiteralSwitches(before);
}

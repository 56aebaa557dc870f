#include "online/ui/settings/setting_texts.h"

#include "online/res/resource_record.h"
#include "online/res/sprite_drawers.h"
#include "online/ui/net_font.h"

namespace {

// An option row: the table row holding its texts, and how an index picks
// one. Indexed rows show entry index + 1 for the indexes 0 to last and
// nothing otherwise. Valued rows show entry value + 1 for the values 1 to
// last and entry 1 (their first option) for any other value, so a value a
// member sent outside the set still reads as a choice.
struct OptionRow {
    NetCsvTableId table;
    int32_t tableRow;
    bool valued;
    int32_t last;
};

// The search setting rows start their options with the search's "any" at
// entry 1; the create setting rows with their first choice.
const OptionRow kOptionRows[kNetOptionRowCount] = {
    {kNetPlayerMatchSearchSetting, 10, false, 3},  // spectators
    {kNetPlayerMatchSearchSetting, 6, false, 3},   // stage
    {kNetPlayerMatchCreateSetting, 15, false, 3},  // music
    {kNetPlayerMatchCreateSetting, 13, true, 4},   // play order
    {kNetPlayerMatchCreateSetting, 12, false, 8},  // input delay
    {kNetPlayerMatchCreateSetting, 4, false, 1},   // connection
    {kNetPlayerMatchCreateSetting, 9, false, 10},  // round time
    {kNetPlayerMatchCreateSetting, 10, false, 10}, // matches in a row
    {kNetPlayerMatchCreateSetting, 6, false, 4},   // rounds
    {kNetPlayerMatchCreateSetting, 11, false, 1},  // training while waiting
    {kNetPlayerMatchCreateSetting, 3, true, 7},    // members
};

// The entry of the row's table row, or -1 for none.
int32_t EntryOf(const OptionRow& option, int32_t index) {
    if (option.valued) return index >= 1 && index <= option.last ? index + 1 : 1;
    return index >= 0 && index <= option.last ? index + 1 : -1;
}

int32_t DrawRight(int32_t right, int32_t y, const char* text, int32_t layer) {
    const int32_t width = NetFont_MeasureText(text);
    if (*text) NetFont_DrawTaggedText(right - width, y, text, layer);
    return width;
}

const char* SearchRowText(int32_t row) { return NetSetting_ValueText(kNetOptionSpectators, row); }

}  // namespace

const char* NetSetting_ValueText(NetSettingOptionRow row, int32_t index) {
    if (row < 0 || row >= kNetOptionRowCount) return "";
    const OptionRow& option = kOptionRows[row];
    const int32_t entry = EntryOf(option, index);
    const char* text = entry < 0 ? nullptr : g_NetMenuRes.Text(option.table, option.tableRow, entry);
    return text ? text : "";
}

int32_t NetSetting_MeasureValue(int32_t row) { return NetFont_MeasureText(SearchRowText(row)) + kNetSearchRowTextGap; }

int32_t NetSetting_DrawValueRight(NetSettingOptionRow row, int32_t y, int32_t index, int32_t layer) {
    return DrawRight(kNetSettingValueRight, y, NetSetting_ValueText(row, index), layer);
}

int32_t NetSetting_DrawSearchRow(int32_t x, int32_t y, int32_t row, int32_t layer) {
    // The arrow icons of the sheet are the search rows' cells 1-3.
    if (row >= 1 && row < kNetSearchRowCount) NetMenu_DrawArrowIconWhite(x, y - kNetSearchRowIconRise, row, layer);
    const char* text = SearchRowText(row);
    if (*text) NetFont_DrawTaggedText(x + kNetSearchRowTextGap, y, text, layer);
    return x + kNetSearchRowTextGap + NetFont_MeasureText(text);
}

int32_t NetSetting_DrawSearchRowRight(int32_t y, int32_t row, int32_t layer) {
    const int32_t width = NetSetting_MeasureValue(row);
    const int32_t x = kNetSettingValueRight - width;
    return NetSetting_DrawSearchRow(x, y, row, layer) - x;
}

int32_t NetRoomListSetting_Column(int32_t setting, int32_t value) {
    // Counted settings: the values 1 to last give v + 1, any other value 1.
    const auto counted = [value](int32_t last) { return value >= 1 && value <= last ? value + 1 : 1; };
    switch (setting) {
    case 1:
    case 7: return value == 0 ? 1 : value == 1 ? 2 : 0;
    case 2: return value >= 1 && value <= 4 ? 6 - value : 1;
    case 3:
    case 4: return counted(9);
    case 5:
    case 6: return counted(10);
    case 8: return counted(8);
    case 9: return counted(4);
    case 10:
    case 12: return value >= 1 && value <= 3 ? value : 0;
    case 11: return counted(3);
    case 13: return value == 1 ? 2 : value == 2 ? 3 : 1;
    default: return 0;
    }
}

/*
 * Loads the menu tables from CSV files into fixed grids of cell pointers and looks texts up in
 * them. Load keeps the file's text in the table and points the rows into it, so the text and the
 * rows have to be replaced and cleared together. A lookup goes from kind to file row through the
 * table's layout, then to the cell, and a miss at any stage becomes an empty string.
 */
#include "online/res/menu_info_tables.h"

#include <algorithm>

#include "files/csv_cell_table.h"
#include "online/res/online_csv.h"

namespace {

// The create menu's layout fills all 16 places, so a table with more kinds needs this raised.
constexpr int32_t kMaxKinds = 16;

// A table's file, the cells each listed row keeps (0: a row the layout does
// not list, which keeps all 32) and the file row of each kind.
struct MenuInfoLayout {
    const char* name;
    std::array<int8_t, kNetMenuInfoRows> cellCounts;
    int32_t kinds;
    std::array<int8_t, kMaxKinds> kindRows;
};

// Indexed by NetMenuInfoId, so the entries must stay in that enum's order. Kinds and file rows
// part where a row is passed over: in the create table kind 5 reads file row 6, and in the
// rank-match setting table kind 7 reads row 8. Rows past the end of a count list are zero and
// therefore count as not listed.
const std::array<MenuInfoLayout, kNetMenuInfoTableCount> kLayouts = {{
    {"battle", {1, 1, 1, 1, 1, 1, 1, 1, 1}, 9, {0, 1, 2, 3, 4, 5, 6, 7, 8}},
    {"rank_match_setting_menu_info", {2, 4, 3, 8, 8, 6, 3, 0, 3}, 8, {0, 1, 2, 3, 4, 5, 6, 8}},
    {"rank_match_search_mode_info", {1, 1, 1}, 3, {0, 1, 2}},
    {"player_match_root_menu_info", {1, 1, 1}, 3, {0, 1, 2}},
    {"player_match_search_menu_info", {2, 3, 2, 5, 6, 6, 11, 11, 5, 0, 5}, 10, {0, 1, 2, 3, 4, 5, 6, 7, 8, 10}},
    {"player_match_create_menu_info",
     {2, 2, 2, 8, 3, 9, 6, 11, 11, 6, 12, 4, 12, 4, 5, 3, 10},
     16,
     {0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}},
}};

struct MenuInfoTable {
    NetCsvFile text;
    std::array<NetMenuInfoRow, kNetMenuInfoRows> rows;
};
std::array<MenuInfoTable, kNetMenuInfoTableCount> g_tables;

bool Valid(NetMenuInfoId table) { return table >= 0 && table < kNetMenuInfoTableCount; }

}  // namespace

void NetMenuInfoRow::Read(const CsvCellTable& table, int32_t row, int32_t count) {
    Clear();
    const int32_t cellCount = std::clamp(count, 0, kNetMenuInfoCells);
    for (int32_t cell = 0; cell < cellCount; ++cell) cells[size_t(cell)] = table.GetCell(uint32_t(cell), uint32_t(row));
}

const char* NetMenuInfoRow::Cell(int32_t index) const {
    // Callers pass the index their menu was written for; one past the row's
    // 32 cells must not read beyond it.
    return index >= 0 && index < kNetMenuInfoCells ? cells[size_t(index)] : nullptr;
}

bool NetMenuInfo_Load(NetMenuInfoId table) {
    if (!Valid(table)) return false;
    // Cleared before the file is read, so a failed load leaves no text or pointers from the
    // previous one.
    NetMenuInfo_Clear(table);
    MenuInfoTable& held = g_tables[size_t(table)];
    if (!held.text.Load(NetCsv_Path(kLayouts[size_t(table)].name).c_str())) return false;
    // This view ends with the function, but the rows keep pointers into held.text, which is why
    // the text is a member of the table.
    const CsvCellTable parsed(held.text.Data(), held.text.Size());
    const auto& counts = kLayouts[size_t(table)].cellCounts;
    for (int32_t row = 0; row < kNetMenuInfoRows; ++row) {
        const int32_t listed = counts[size_t(row)];
        // In the rank-match setting table row 0 is listed with 2 and keeps two cells, while row 7
        // has 0 and keeps all 32.
        held.rows[size_t(row)].Read(parsed, row, listed > 0 ? listed : kNetMenuInfoCells);
    }
    return true;
}

void NetMenuInfo_Clear(NetMenuInfoId table) {
    if (!Valid(table)) return;
    MenuInfoTable& held = g_tables[size_t(table)];
    // The pointers are nulled before the text they point into is freed, so no row is left
    // dangling.
    for (NetMenuInfoRow& row : held.rows) row.Clear();
    held.text.Free();
}

void NetMenuInfo_ClearAll() {
    for (int32_t table = 0; table < kNetMenuInfoTableCount; ++table) NetMenuInfo_Clear(NetMenuInfoId(table));
}

const NetMenuInfoRow& NetMenuInfo_Row(NetMenuInfoId table, int32_t fileRow) {
    // Static, because the function returns a reference that must stay valid after the call.
    static const NetMenuInfoRow kEmpty;
    if (!Valid(table) || fileRow < 0 || fileRow >= kNetMenuInfoRows) return kEmpty;
    return g_tables[size_t(table)].rows[size_t(fileRow)];
}

const char* NetMenuInfo_GetText(NetMenuInfoId table, int32_t kind, int32_t index) {
    if (!Valid(table)) return "";
    const MenuInfoLayout& layout = kLayouts[size_t(table)];
    if (kind < 0 || kind >= layout.kinds) return "";
    // For the rank-match setting table, kind 7 and index 2 reach file row 8 and the last of its
    // three cells; index 3 was never stored there, so it is null and gives "".
    const char* text = NetMenuInfo_Row(table, layout.kindRows[size_t(kind)]).Cell(index);
    return text ? text : "";
}

const char* PlayerMatchCreateMenuInfo_GetText(int32_t kind, int32_t index) {
    return NetMenuInfo_GetText(kNetPlayerMatchCreateMenuInfo, kind, index);
}
const char* PlayerMatchSearchMenuInfo_GetText(int32_t kind, int32_t index) {
    return NetMenuInfo_GetText(kNetPlayerMatchSearchMenuInfo, kind, index);
}
const char* RankMatchSettingMenuInfo_GetText(int32_t kind, int32_t index) {
    return NetMenuInfo_GetText(kNetRankMatchSettingMenuInfo, kind, index);
}
// Each listed battle row keeps a single cell, hence the fixed index 0.
const char* BattleTable_GetText(int32_t entry) { return NetMenuInfo_GetText(kNetBattleTable, entry, 0); }

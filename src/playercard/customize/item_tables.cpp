/*
 * Keeps one parsed item table per card part in static storage and answers lookups by part, id or
 * unlock pair. Loading empties the part's table, reads its file, splits it into cells and turns
 * rows into items until one is incomplete. Item names point into text the table holds, so they
 * last only until that table is loaded again or released. Lookups walk the rows in file order, and
 * a table whose file did not load simply has no rows to find.
 */
#include "playercard/customize/item_tables.h"

#include <algorithm>
#include <cstring>

#include "flow/customize_unlock.h"
#include "playercard/card/board_tables.h"

namespace {

std::array<CustomizeItemTable, kCardPartCount> g_tables;

constexpr const char* kPaths[kCardPartCount] = {"System/str_jp/FrameData.csv", "System/str_jp/PanelData.csv",
                                                 "System/str_jp/CharaData.csv", "System/str_jp/BaseData.csv"};

// Parts with fewer than four names leave the other places null, so loops must stop at count.
struct PartCategories {
    int32_t count;
    const char* names[kCustomizeCategoriesMax];
};
// A name's place is its category number, and the lists show category c under tab c + 1: "ch_cut1"
// is 2 and appears under tab 3. Reordering names would move items to other tabs.
constexpr PartCategories kCategories[kCardPartCount] = {
    {2, {"fr_etc", "fr_rip"}},
    {2, {"pa_etc", "pa_rip"}},
    {4, {"ch_ilu1", "ch_sd", "ch_cut1", "ch_rip"}},
    {3, {"ba_etc", "ba_bg", "ba_sp"}},
};

enum ItemColumn : uint32_t {
    kColumnId = 0,
    kColumnName = 1,
    kColumnCategory = 2,
    kColumnPrice = 3,
    kColumnUnlockKey = 5,
    kColumnUnlockGroup = 6,
};

bool IsPart(int32_t part) { return part >= 0 && part < kCardPartCount; }

int32_t CategoryOf(int32_t part, const char* name) {
    const PartCategories& c = kCategories[part];
    for (int32_t i = 0; i < c.count; ++i)
        if (std::strcmp(c.names[i], name) == 0) return i;
    return 0;
}

// A row that fails these ends the table: the reader never skips over it.
bool RowComplete(const CsvCellTable& cells, uint32_t row) {
    // GetCell's null is ruled out before the first character is read; a name cell that begins with
    // a line break counts as no name.
    const char* id = cells.GetCell(kColumnId, row);
    const char* name = cells.GetCell(kColumnName, row);
    if (!id || !name || name[0] == '\n') return false;
    for (uint32_t column : {kColumnCategory, kColumnPrice, kColumnUnlockKey, kColumnUnlockGroup})
        if (!cells.GetCell(column, row)) return false;
    return true;
}

}  // namespace

CustomizeItemTable* CustomizeItemTable_Get(int32_t part) { return IsPart(part) ? &g_tables[size_t(part)] : nullptr; }

const char* CustomizeItemTable_Path(int32_t part) { return IsPart(part) ? kPaths[part] : ""; }

int32_t CustomizeItemTable_Load(int32_t part) {
    CustomizeItemTable* table = CustomizeItemTable_Get(part);
    if (!table) return 0;
    // Emptied before reading, so a failed load leaves no rows instead of those of the earlier
    // file.
    CustomizeItemTable_Release(part);
    if (!table->file.Load(kPaths[part])) return 0;
    table->cells.Parse(table->file.Data(), table->file.Size());
    const CsvCellTable& cells = table->cells;
    // No row is skipped, so file row 1 becomes item 0 and row 256 item 255, the last place in the
    // array.
    for (uint32_t row = 1; row <= uint32_t(kCustomizeItemRows) && RowComplete(cells, row); ++row) {
        CustomizeItemRow& item = table->rows[size_t(table->count)];
        item.index = table->count;
        item.id = PlayerBoardTable_ParseId(cells.GetCell(kColumnId, row));
        item.name = cells.GetCell(kColumnName, row);
        item.category = CategoryOf(part, cells.GetCell(kColumnCategory, row));
        // The lists cast prices to unsigned when comparing them with the balance; a negative one
        // would turn into a huge price.
        item.price = std::max(PlayerBoardTable_ParseId(cells.GetCell(kColumnPrice, row)), 0);
        item.unlockKey = PlayerBoardTable_ParseId(cells.GetCell(kColumnUnlockKey, row));
        item.unlockGroup = PlayerBoardTable_ParseId(cells.GetCell(kColumnUnlockGroup, row));
        ++table->count;
    }
    return table->count;
}

// The rows are reset as well, so no item keeps a name pointer into the freed text.
void CustomizeItemTable_Release(int32_t part) {
    CustomizeItemTable* table = CustomizeItemTable_Get(part);
    if (!table) return;
    table->cells.Release();
    table->file.Free();
    table->count = 0;
    table->rows.fill(CustomizeItemRow{});
}

// Parts load independently: a missing file leaves its own table empty and the others still load.
void CustomizeItemTables_LoadAll() {
    for (int32_t part = 0; part < kCardPartCount; ++part) CustomizeItemTable_Load(part);
}

void CustomizeItemTables_ReleaseAll() {
    for (int32_t part = 0; part < kCardPartCount; ++part) CustomizeItemTable_Release(part);
}

// Does not count the lists' tab for all categories, so a list has one tab more than this.
int32_t CustomizeItemTable_CategoryCount(int32_t part) { return IsPart(part) ? kCategories[part].count : 0; }

const char* CustomizeItemTable_CategoryName(int32_t part, int32_t category) {
    return IsPart(part) && category >= 0 && category < kCategories[part].count ? kCategories[part].names[category]
                                                                               : nullptr;
}

const CustomizeItemRow* CustomizeItemTable_FindId(int32_t part, int32_t id) {
    const CustomizeItemTable* table = CustomizeItemTable_Get(part);
    if (!table) return nullptr;
    for (int32_t i = 0; i < table->count; ++i)
        if (table->rows[size_t(i)].id == id) return &table->rows[size_t(i)];
    return nullptr;
}

// The first match wins, and id is written only on success. Pass a real unlock key: -1 would match
// a row sold for points in that group.
bool CustomizeItemTable_FindUnlock(int32_t part, int32_t group, int32_t key, int32_t* id) {
    const CustomizeItemTable* table = CustomizeItemTable_Get(part);
    if (!table) return false;
    for (int32_t i = 0; i < table->count; ++i) {
        const CustomizeItemRow& row = table->rows[size_t(i)];
        if (row.unlockGroup == group && row.unlockKey == key) {
            *id = row.id;
            return true;
        }
    }
    return false;
}

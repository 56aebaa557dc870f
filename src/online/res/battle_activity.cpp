/*
 * Fills a fixed table of label texts from a CSV file, one row per entry. Load clears the table,
 * then passes each row through the bounds-checked NetBattleActivity_Set to the entry's own Set,
 * which cuts the texts to its buffers.
 */
#include "online/res/battle_activity.h"

#include "files/csv_cell_table.h"
#include "files/file_text.h"
#include "online/res/online_csv.h"
#include "shell/settings_file.h"

void NetBattleActivityEntry::Clear() { *this = NetBattleActivityEntry{}; }

void NetBattleActivityEntry::Set(const char* newName, const char* newText, const char* newAltText, int32_t codePage) {
    Clear();
    NetCsv_CopyCut(name, sizeof name, newName, codePage);
    NetCsv_CopyCut(text, sizeof text, newText, codePage);
    NetCsv_CopyCut(altText, sizeof altText, newAltText, codePage);
    used = true;
}

void NetBattleActivity_Clear(NetBattleActivityTable& table) {
    for (NetBattleActivityEntry& entry : table) entry.Clear();
}

void NetBattleActivity_Set(NetBattleActivityTable& table, int32_t index, const char* name, const char* text,
                           const char* altText, int32_t codePage) {
    // Entries 30 to 255 cannot be filled through here, though the clear covers them.
    if (index >= 0 && index < kNetBattleActivityRows) table[size_t(index)].Set(name, text, altText, codePage);
}

void NetBattleActivity_Load(NetBattleActivityTable& table, const char* path) {
    NetBattleActivity_Clear(table);
    FileText file;
    if (!file.Load(path)) return;
    CsvCellTable cells(file.Data(), file.Size());
    const int32_t codePage = g_DisplaySettings.Language;
    for (int32_t row = 0; row < kNetBattleActivityRows; ++row) {
        const char* name = cells.GetCell(0, uint32_t(row));
        // Used entries stay contiguous from 0: with names in rows 0, 1 and 3, just the first two
        // are loaded.
        if (!name || !*name) break;
        NetBattleActivity_Set(table, row, name, cells.GetCell(1, uint32_t(row)), cells.GetCell(2, uint32_t(row)),
                              codePage);
    }
}

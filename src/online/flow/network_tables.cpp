/*
 * Loads the text tables of the online menus and formats tick values as text. Each file is read
 * whole into a block, which is then split into a fixed number of cells. A failed read is not
 * reported: that table keeps its full count of entries, all null, so its readers must expect null.
 */
#include "online/flow/network_tables.h"

#include <cstdio>
#include <utility>

#include "boot/wakeup_load.h"
#include "files/csv_cell_table.h"
#include "files/dx_file.h"
#include "net/rooms/match_record.h"
#include "services/rtc_tick.h"

NetworkTables g_NetworkTables;

namespace {

// The whole file with a terminating zero; empty when it is missing or
// cannot be read whole.
std::vector<char> ReadWhole(const char* path) {
    CDxFile file;
    if (!file.Open(path)) return {};
    const uint32_t size = file.GetSize();
    // The extra byte means an existing empty file gives a block of one zero, distinct from the
    // empty vector of a failed read.
    std::vector<char> text(size_t(size) + 1, '\0');
    if (size != 0 && (!file.Read(text.data(), size, size) || file.GetTransferred() != size)) return {};
    return text;
}

void LoadTable(NetTextTable& table, const char* path, size_t count) {
    NetTextTable_Take(table, ReadWhole(path), count);
}

}  // namespace

void NetTextTable_Take(NetTextTable& table, std::vector<char> text, size_t count) {
    table.block = std::move(text);
    table.texts.assign(count, nullptr);
    if (table.block.empty()) return;
    // The splitter needs the terminator inside the block.
    table.block.back() = '\0';
    // The length leaves out the terminator: a 5-byte file makes a 6-byte block and passes 5.
    CsvCellTable cells(table.block.data(), uint32_t(table.block.size() - 1));
    cells.CollectCells(table.texts, count);
}

DxTexHandle NetworkTables_Load() {
    NetworkTables_Release();
    LoadTable(g_NetworkTables.oldKey, kNetOldKeyFile, kNetOldKeyTexts);
    LoadTable(g_NetworkTables.extraMenu, kNetExtraMenuFile, kNetExtraMenuTexts);
    LoadTable(g_NetworkTables.kick, kNetKickFile, kNetKickTexts);
    NetMatchTexts_Load();
    return g_WakeupResources.monitor;
}

void NetworkTables_Release() {
    for (NetTextTable* table : {&g_NetworkTables.oldKey, &g_NetworkTables.extraMenu, &g_NetworkTables.kick}) {
        // The entries are nulled but keep their count, before the block they were collected from
        // is emptied.
        table->texts.assign(table->texts.size(), nullptr);
        table->block = {};
    }
}

std::string NetTime_FormatTick(int64_t value) {
    // Zero stands for no time and gives an empty string.
    if (value == 0) return {};
    CRtcTick tick;
    tick.SetTick(value);
    char text[48];
    std::snprintf(text, sizeof text, "%04d/%02d/%02d %02d:%02d:%02d", tick.year, tick.month, tick.day, tick.hour,
                  tick.minute, tick.second);
    return text;
}

// The online menus' six menu-info tables ("grpdat/Network/csv/"): the battle
// words, the two three-row groups of the search window, and the help texts
// of the player-match create and search menus and the rank-match setting
// menu, which the menus ask for by a kind (a row) and an index (a cell).
//
// Each table keeps its own loaded text and holds every file row 0-31 as a
// group of 32 cell pointers into it, so a screen may also address a group by
// its file row. Rows the table's layout lists keep the number of cells the
// layout gives; the other rows keep all 32. A missing or short file leaves
// the table cleared: every cell null and every text "".
#pragma once
#include <array>
#include <cstdint>

class CsvCellTable;

constexpr int32_t kNetMenuInfoRows = 32;
constexpr int32_t kNetMenuInfoCells = 32;

// Cells 0-31 of one file row; null where the row has no text.
struct NetMenuInfoRow {
    std::array<const char*, kNetMenuInfoCells> cells{};

    void Clear() { cells.fill(nullptr); }
    // Clears, then stores cells 0 to count - 1 of the table's row (each only
    // when present and not empty; count is held to 32).
    void Read(const CsvCellTable& table, int32_t row, int32_t count);
    // The cell's text, or null (also for an index outside 0-31).
    const char* Cell(int32_t index) const;
};

// The tables in the order load step 20 reads them.
enum NetMenuInfoId : int32_t {
    kNetBattleTable = 0,
    kNetRankMatchSettingMenuInfo,
    kNetRankMatchSearchModeInfo,
    kNetPlayerMatchRootMenuInfo,
    kNetPlayerMatchSearchMenuInfo,
    kNetPlayerMatchCreateMenuInfo,
    kNetMenuInfoTableCount
};

// Clears the table, reads its file whole, cuts its rows; false (cleared)
// when the file is missing or reads short.
bool NetMenuInfo_Load(NetMenuInfoId table);
// Every row null and the text freed.
void NetMenuInfo_Clear(NetMenuInfoId table);
void NetMenuInfo_ClearAll();
// File row 0-31 of the table; an empty row for any other row or table.
const NetMenuInfoRow& NetMenuInfo_Row(NetMenuInfoId table, int32_t fileRow);
// Cell `index` of the kind's row; "" for a kind the table does not have, an
// index outside 0-31 or a null cell. The single-column tables' kinds are
// their rows (battle 0-8, the two groups 0-2) with index 0.
const char* NetMenuInfo_GetText(NetMenuInfoId table, int32_t kind, int32_t index);

// The three menus' accessors: kinds 0-15, 0-9 and 0-7.
const char* PlayerMatchCreateMenuInfo_GetText(int32_t kind, int32_t index);
const char* PlayerMatchSearchMenuInfo_GetText(int32_t kind, int32_t index);
const char* RankMatchSettingMenuInfo_GetText(int32_t kind, int32_t index);
// Battle word n (0-8): file row n, cell 0.
const char* BattleTable_GetText(int32_t entry);

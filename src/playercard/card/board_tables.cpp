/*
 * Fills fixed tables of part ids from the first column of CSV files, loading a picture beside each
 * id for the first four kinds, and answers lookups by id. A load empties its table, appends the
 * parsed rows and then sorts them, because the binary search works only on ascending ids. The
 * tables are shared state of this module and own their pictures, so a handle obtained from a
 * lookup must not be used once its table is released or loaded again.
 */
#include "playercard/card/board_tables.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

#include "files/csv_cell_table.h"
#include "files/file_text.h"
#include "gfx/image_file.h"

namespace {

std::array<PlayerBoardTable, kBoardTableKinds> g_tables;

// Indexed by PlayerBoardTableKind, so the order here must follow that enum; the same holds for
// kPartFormats and its first four values.
constexpr const char* kPaths[kBoardTableKinds] = {
    "System/str_jp/FrameData.csv", "System/str_jp/PanelData.csv", "System/str_jp/CharaData.csv",
    "System/str_jp/BaseData.csv",  "System/str_jp/PlateData.csv", "System/str_jp/PlatetData.csv"};
constexpr const char* kTitleListPath = "System/str_jp/TitleList.csv";
constexpr const char* kPartFormats[kBoardPictureKinds] = {
    "./grpdat/Customize/plate/fr_%04d", "./grpdat/Customize/plate/pa_%04d", "./grpdat/Customize/plate/ch_%04d",
    "./grpdat/Customize/plate/ba_%04d"};
constexpr int32_t kPartIdMax = 9999;
constexpr int32_t kTitleListColumn = 17;
constexpr int32_t kNoTitlePlate = -1;

// The picture kinds are the first four enum values, so one range test both separates them from the
// two id-only lists and guards the index into kPartFormats.
bool PictureKind(int32_t kind) { return kind >= 0 && kind < kBoardPictureKinds; }

// Does no bounds check of its own: callers test count against kBoardTableRows before each call.
void Append(PlayerBoardTable& table, int32_t id, DxTexHandle picture) {
    table.rows[size_t(table.count)] = {id, picture};
    ++table.count;
}

// Rows first..(last) of column 0 until the first empty cell, at most the
// table's 256.
void ReadColumnZero(PlayerBoardTable& table, int32_t kind, const CsvCellTable& csv, int32_t first) {
    // A cell that holds text but no number does not end the list; it parses as 0 and is added as
    // id 0.
    for (int32_t row = first; row < first + kBoardTableRows && table.count < kBoardTableRows; ++row) {
        const char* cell = csv.GetCell(0, uint32_t(row));
        if (!cell) break;
        const int32_t id = PlayerBoardTable_ParseId(cell);
        Append(table, id, PictureKind(kind) ? PlayerPlate_LoadPartTex(kind, id, false) : nullptr);
    }
}

}  // namespace

PlayerBoardTable* PlayerBoardTable_Get(int32_t kind) {
    return kind >= 0 && kind < kBoardTableKinds ? &g_tables[size_t(kind)] : nullptr;
}

const char* PlayerBoardTable_Path(int32_t kind) { return kind >= 0 && kind < kBoardTableKinds ? kPaths[kind] : ""; }

DxTexHandle PlayerPlate_LoadPartTex(int32_t kind, int32_t id, bool fallback) {
    if (!PictureKind(kind) || id < 0) return nullptr;
    char path[64];
    DxTexHandle picture = nullptr;
    // Larger ids would need a fifth digit, so no file is tried for them. Id 7 of the frame kind
    // gives "./grpdat/Customize/plate/fr_0007"; id 10000 goes straight to the fallback below.
    if (id <= kPartIdMax) {
        std::snprintf(path, sizeof path, kPartFormats[kind], id);
        picture = DxTex_LoadFromFile(path);
    }
    // Id 0 is left out because its file has just been tried.
    if (!picture && fallback && id != 0) {
        std::snprintf(path, sizeof path, kPartFormats[kind], 0);
        picture = DxTex_LoadFromFile(path);
    }
    return picture;
}

int32_t PlayerBoardTable_ParseId(const char* cell) {
    if (!cell) return 0;
    // strtol reads the sign and digits and stops at the first other byte; a
    // value past the 32-bit range keeps to its ends.
    const long long value = std::strtoll(cell, nullptr, 10);
    return int32_t(value > INT32_MAX ? INT32_MAX : value < INT32_MIN ? INT32_MIN : value);
}

int32_t PlayerBoardTable_Load(int32_t kind) {
    if (kind == kBoardTableTitlePlate) return PlayerBoardTable_LoadTitlePlates();
    PlayerBoardTable* table = PlayerBoardTable_Get(kind);
    if (!table) return 0;
    // Emptying comes before the file is opened, so a failed read leaves an empty table and not the
    // old rows.
    PlayerBoardTable_Release(*table);
    FileText text;
    if (!text.Load(kPaths[kind]) || text.Size() == 0) return 0;
    CsvCellTable csv(text.Data(), text.Size());
    // The plate list has no header: its first row is data.
    ReadColumnZero(*table, kind, csv, kind == kBoardTablePlate ? 0 : 1);
    // Sorting all 256 rows and not just the used ones works because unused rows hold
    // kBoardEmptyId, the largest int32_t: ids 30, 10, 20 become 10, 20, 30 with the empty rows
    // still behind them.
    PlayerBoardTable_Sort(*table, 0, kBoardTableRows - 1);
    return table->count;
}

// Neither clears nor sorts, so several columns can be gathered one after another; the caller sorts
// before any lookup. Duplicate ids are kept.
void PlayerBoardTable_AddIdsFromColumn(int32_t column, char* text, uint32_t length) {
    PlayerBoardTable& table = g_tables[kBoardTableTitlePlate];
    CsvCellTable csv(text, length);
    // Two separate limits: skipped rows use up the scan of 10000 but take no place among the 256
    // table rows.
    for (int32_t row = 0; row < kBoardTitleScanRows && table.count < kBoardTableRows; ++row) {
        const char* cell = csv.GetCell(uint32_t(column), uint32_t(row));
        if (!cell) break;
        const int32_t id = PlayerBoardTable_ParseId(cell);
        if (id != kNoTitlePlate) Append(table, id, nullptr);
    }
}

int32_t PlayerBoardTable_LoadTitlePlates() {
    PlayerBoardTable& table = g_tables[kBoardTableTitlePlate];
    PlayerBoardTable_Release(table);
    FileText plates;
    if (!plates.Load(kPaths[kBoardTableTitlePlate]) || plates.Size() == 0) return 0;
    PlayerBoardTable_AddIdsFromColumn(0, plates.Data(), plates.Size());
    FileText titles;
    if (!titles.Load(kTitleListPath) || titles.Size() == 0) return 0;
    PlayerBoardTable_AddIdsFromColumn(kTitleListColumn, titles.Data(), titles.Size());
    // Sorted once after both columns are in, since the search needs a single ascending run across
    // the ids of both files.
    PlayerBoardTable_Sort(table, 0, kBoardTableRows - 1);
    return table.count;
}

int32_t PlayerBoardTables_LoadAll() {
    PlayerBoardTable_Load(kBoardTablePlate);
    PlayerBoardTable_LoadTitlePlates();
    for (int32_t kind : {kBoardTableFrame, kBoardTablePanel, kBoardTableChara, kBoardTableBase}) PlayerBoardTable_Load(kind);
    // Only the base table shows in the result: with 40 bases read and no frame file it is still
    // 40.
    return g_tables[kBoardTableBase].count;
}

void PlayerBoardTable_Release(PlayerBoardTable& table) {
    for (int32_t i = 0; i < table.count; ++i) {
        DxTex_Release(table.rows[size_t(i)].picture);
        // Besides dropping the handle this puts kBoardEmptyId back, which the full-range sort
        // relies on to keep unused rows at the end.
        table.rows[size_t(i)] = PlayerBoardRow{};
    }
    table.count = 0;
}

void PlayerBoardTables_ReleaseAll() {
    for (int32_t kind : {kBoardTableTitlePlate, kBoardTablePlate, kBoardTableFrame, kBoardTablePanel, kBoardTableChara,
                         kBoardTableBase})
        PlayerBoardTable_Release(g_tables[size_t(kind)]);
}

// Needs the used rows in ascending order. An empty table starts with high at -1 and skips the
// loop. Among equal ids the first one hit is returned, not the lowest index: 5, 5, 5 gives index
// 1.
int32_t PlayerBoardTable_FindIndex(const PlayerBoardTable& table, int32_t id) {
    int32_t low = 0, high = table.count - 1;
    while (low <= high) {
        const int32_t middle = low + (high - low) / 2;
        const int32_t found = table.rows[size_t(middle)].id;
        if (found < id)
            low = middle + 1;
        else if (found > id)
            high = middle - 1;
        else
            return middle < table.count && middle < kBoardTableRows ? middle : -1;
    }
    return -1;
}

// Null covers both an unknown id and a known one whose picture did not load;
// CPlayerBoard::ResolvePart treats the two alike.
DxTexHandle PlayerBoardTable_FindTexture(const PlayerBoardTable& table, int32_t id) {
    const int32_t index = PlayerBoardTable_FindIndex(table, id);
    return index >= 0 ? table.rows[size_t(index)].picture : nullptr;
}

void PlayerBoardTable_Sort(PlayerBoardTable& table, int32_t first, int32_t last) {
    // Quicksort with the range's first row as the pivot; ids and pictures
    // move together.
    while (first >= 0 && last < kBoardTableRows && first < last) {
        const int32_t pivot = table.rows[size_t(first)].id;
        int32_t left = first + 1, right = last;
        while (true) {
            while (left <= right && table.rows[size_t(left)].id < pivot) ++left;
            while (left <= right && table.rows[size_t(right)].id > pivot) --right;
            if (left >= right) break;
            std::swap(table.rows[size_t(left)], table.rows[size_t(right)]);
            ++left;
            --right;
        }
        // Here right marks the last row not above the pivot, so this swap puts the pivot in its
        // final place. With 20, 30, 10 the inner swap gives 20, 10, 30 and leaves right at 1; this
        // one gives 10, 20, 30.
        std::swap(table.rows[size_t(first)], table.rows[size_t(right)]);
        // The smaller side by recursion, the larger in the loop: the stack
        // stays shallow whatever the ids.
        if (right - first < last - right) {
            PlayerBoardTable_Sort(table, first, right - 1);
            first = right + 1;
        } else {
            PlayerBoardTable_Sort(table, right + 1, last);
            last = right - 1;
        }
    }
}

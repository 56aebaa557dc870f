// The customize scene's texts, one reader per file:
// - the scene's shared table, "System/str_jp/CustomizeText.csv": rows 0-110,
//   cell 0 each; a missing or empty row, or one that starts with a line
//   break, is no text. The sub-menus share it, each using its own rows.
// - the top menu's structure, "System/str_jp/CustomizeMenuText.csv": up to
//   12 rows of a description (cell 0) and an id (cell 1). An id up to 99
//   starts a main item; 100 and up is a sub-item of the main item before it,
//   100 x (item + 1) + its place. A sub-item's code is its place among all
//   the file's sub-items. (Cell 2 is the label the sample-art tool letters.)
// - a card menu's entries, "CustomizePlayerCardMenuText.csv" and
//   "CustomizePlayerInfoMenuText.csv": up to 12 rows of a label (cell 0)
//   and a description (cell 1).
// In all three an empty row, or one that starts with a line break, ends the
// list.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "files/csv_cell_table.h"
#include "files/file_text.h"

constexpr int32_t kCustomizeTextRows = 111;
constexpr int32_t kCustomizeMenuRows = 12;
constexpr int32_t kCustomizeMainItems = 4;
constexpr int32_t kCustomizeSubItemsMax = 6;
constexpr int32_t kCustomizeSubItemBase = 100;

// The scene's shared table. Load reads the file (on the scene's loader);
// without it every row is null. Release lets the bytes go and every row
// with them.
bool CustomizeText_Load();
void CustomizeText_Release();
// Row n, or null (a missing row, or n outside 0-110).
const char* CustomizeText(int32_t row);
// Row n, or "" where it is null.
const char* CustomizeTextOrEmpty(int32_t row);

// A menu file read whole and split into its cells.
struct CustomizeCsv {
    FileText file;
    CsvCellTable cells;
    bool Load(const char* path);
};

// Whether row r of a menu file is a list row (see above).
bool CustomizeCsv_ListRow(const CsvCellTable& cells, uint32_t row);

struct CustomizeMenuLayout {
    std::array<int32_t, kCustomizeMainItems> topRow{};  // -1: no such main item
    std::array<int32_t, kCustomizeMainItems> subCount{};
    std::array<std::array<int32_t, kCustomizeSubItemsMax>, kCustomizeMainItems> subCode{};  // -1: none
    std::array<const char*, kCustomizeMenuRows> description{};
    std::array<int32_t, kCustomizeMenuRows> id{};
    int32_t topCount = 0;
    int32_t rowCount = 0;
};
// The top menu's structure from its file's cells. Main items past the
// fourth and sub-items past a main item's sixth (or before the first main
// item) are not part of the menu.
CustomizeMenuLayout CustomizeMenuLayout_Read(const CsvCellTable& cells);
// The description of the row with that id; null when none.
const char* CustomizeMenuLayout_Description(const CustomizeMenuLayout& layout, int32_t id);

struct CustomizeEntryTexts {
    std::array<const char*, kCustomizeMenuRows> label{};
    std::array<const char*, kCustomizeMenuRows> help{};
    int32_t count = 0;
};
CustomizeEntryTexts CustomizeEntryTexts_Read(const CsvCellTable& cells);

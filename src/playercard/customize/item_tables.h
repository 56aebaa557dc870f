// The customize item tables: the frames, panels, characters and plate bases
// a player can put on the card, each with its name, category, price and, for
// items that play unlocks, the unlock group and key. Read once when the game
// wakes up and again in a new language; the category lists show them, and an
// unlock by play finds its item here.
//
// Files (current language folder): "System/str_jp/FrameData.csv",
// "PanelData.csv", "CharaData.csv", "BaseData.csv". Row 0 is the header; rows
// 1-256 are items, cell 0 the id, 1 the name, 2 the category name, 3 the
// price, 4 a note (not read), 5 the unlock key (-1: sold for points), 6 the
// unlock group. The first row without an id or a name, or without any of
// cells 2, 3, 5 and 6, ends the table. Numbers read an optional sign and the
// leading digits; other text reads 0. A category name the part does not know
// files the item under category 0.
#pragma once
#include <array>
#include <cstdint>

#include "files/csv_cell_table.h"
#include "files/file_text.h"

constexpr int32_t kCustomizeItemRows = 256;
// Categories of the part with the most (the characters).
constexpr int32_t kCustomizeCategoriesMax = 4;

struct CustomizeItemRow {
    int32_t index = 0;  // place in the table, 0 first
    int32_t id = 0;
    const char* name = nullptr;  // into the table's text
    int32_t category = 0;
    int32_t price = 0;  // a price below 0 reads as 0
    int32_t unlockKey = -1;
    int32_t unlockGroup = 0;

    bool SoldForPoints() const { return unlockKey == -1; }
};

struct CustomizeItemTable {
    FileText file;
    CsvCellTable cells;
    int32_t count = 0;
    std::array<CustomizeItemRow, kCustomizeItemRows> rows{};
};

// The table of card part 0-3 (frame, panel, character, plate base, as
// flow/customize_unlock.h numbers them); null for another part.
CustomizeItemTable* CustomizeItemTable_Get(int32_t part);
const char* CustomizeItemTable_Path(int32_t part);
// Reads the part's file into its table, replacing what it held; the row
// count, 0 without the file.
int32_t CustomizeItemTable_Load(int32_t part);
void CustomizeItemTable_Release(int32_t part);
void CustomizeItemTables_LoadAll();
void CustomizeItemTables_ReleaseAll();

// The part's category names ("fr_etc", "fr_rip", ...), by category.
int32_t CustomizeItemTable_CategoryCount(int32_t part);
const char* CustomizeItemTable_CategoryName(int32_t part, int32_t category);

// The first row with the id; null when none.
const CustomizeItemRow* CustomizeItemTable_FindId(int32_t part, int32_t id);
// The id of the row play unlocks with (group, key); false when none.
bool CustomizeItemTable_FindUnlock(int32_t part, int32_t group, int32_t key, int32_t* id);

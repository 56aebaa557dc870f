// The title words a player composes the card's title from, read once when
// the game starts from "System/str_jp/TitleList.csv" (the start-up language;
// a language change keeps the table it has).
//
// Row 0 is the header; row n + 1 fills slot n: cell 0 the word id, 1 the
// word, 3 its kind ("normal", "special", ...), 4 its reading, 17 the title
// plate the row stands for (-1: the row is a word, not a plate). The first
// row without a word, kind or reading (or with one that starts with a line
// break) ends the table, as does slot 8192. A slot stays empty, but still
// counts, when the row is a plate (cell 17 is 0 or more; a row without cell
// 17 is a word), when its id is outside 0-8191 (the owned flags cannot hold
// it), or when it is a "special" word the player does not own as the game
// starts: those stay hidden for the whole run.
//
// The reading sorts a word into one of 37 categories: the ten rows of the
// syllabary ("aa", "ka", "sa", "ta", "na", "ha", "ma", "ya", "ra", "wa", on
// their first two characters) 0-9, a reading that starts with a Latin letter
// 10-35 (a or A 10, z or Z 35), and the rest 36: "number", "symbol",
// "other", "medal", "special" and any reading that matches none of the
// forms, so that a mistyped reading still sells its word.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "files/csv_cell_table.h"

constexpr int32_t kTitleWordSlots = 8192;
constexpr int32_t kTitleWordCategories = 37;
constexpr int32_t kTitleWordOtherCategory = 36;

struct TitleWordRow {
    int32_t index = 0;
    int32_t id = 0;
    const char* word = nullptr;  // into the table's text; null: an empty slot
    int32_t category = 0;
};

struct TitleWordTable {
    std::vector<char> text;
    CsvCellTable cells;
    int32_t count = 0;
    std::vector<TitleWordRow> slots;  // count entries
};

int32_t TitleWord_ReadingCategory(const char* reading);

// Reads the file into the table, replacing what it held; the slot count, 0
// without the file.
int32_t TitleWordTable_Load();
// The same from bytes already in memory (any bytes: a damaged file reads as
// far as its rows are whole).
int32_t TitleWordTable_Read(const char* bytes, size_t size);
void TitleWordTable_Release();
const TitleWordTable& TitleWordTable_Get();
// The slot of the first word with the id, 0 when none.
int32_t TitleWordTable_FindById(int32_t id);

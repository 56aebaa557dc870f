// The single-player menu's text tables. "System/str_jp/SingleModeText.csv":
// text n is the first cell of line n (lines from 0), null when the line is
// missing or blank or its first cell empty. Texts 1-6 describe mode rows
// 0-5, 15 closes the episode list, 17-21 are the key-guide words, 35-38 the
// records panel's values and 39-43 its labels.
// "System/str_jp/SingleMenuCSText.csv": the mode rows, lines 1-12; column 0
// the row's label, 1 the sub-row marker (-1: belongs to the row before), 2 a
// number, 3 the text number of the row, 4 a value.
#pragma once
#include <cstdint>

#include "files/csv_cell_table.h"

constexpr int32_t kSingleModeTextCount = 44;
constexpr int32_t kSingleMenuRowLines = 12;

extern const char* SingleModeText[kSingleModeTextCount];

// Points the texts into the parsed table (which must outlive them); a null
// table clears them.
void SingleModeText_Fill(const CsvCellTable* cells);
// The text, or null for a number outside the table.
const char* SingleModeText_Get(int32_t n);

struct SingleMenuRowText {
    const char* label = nullptr;
    int32_t subRow = 0;  // -1: a sub-row of the row before
    int32_t number = 0;
    int32_t text = -1;
    int32_t value = 0;
};
struct SingleMenuRowTable {
    SingleMenuRowText lines[kSingleMenuRowLines];
    int32_t count = 0;
};
// Lines 1-12 up to the first missing one.
void SingleMenuRows_Parse(const CsvCellTable& cells, SingleMenuRowTable* table);
// The label of top row `row` (sub-rows skipped); null when there is none.
const char* SingleMenuRows_TopLabel(const SingleMenuRowTable& table, int32_t row);

/*
 * Turns the menu's two parsed CSV tables into quick lookups: a global array of texts by number,
 * and a table of mode rows with their numbers converted. Both store the pointers GetCell returns
 * and copy no characters, so the cell tables must outlive them.
 */
#include "menu/single/single_menu_text.h"

#include <cstdlib>

const char* SingleModeText[kSingleModeTextCount] = {};

namespace {
// The fallback covers only a missing cell; a cell without digits gives 0.
int32_t SingleRowNumber(const char* cell, int32_t fallback) {
    return cell ? int32_t(std::strtol(cell, nullptr, 10)) : fallback;
}
}  // namespace

void SingleModeText_Fill(const CsvCellTable* cells) {
    for (int32_t n = 0; n < kSingleModeTextCount; ++n) {
        const char* text = cells ? cells->GetCell(0, uint32_t(n)) : nullptr;
        // A blank line parses as a first cell that starts with the line end.
        SingleModeText[n] = text && text[0] != '\r' && text[0] != '\n' ? text : nullptr;
    }
}

const char* SingleModeText_Get(int32_t n) { return n >= 0 && n < kSingleModeTextCount ? SingleModeText[n] : nullptr; }

void SingleMenuRows_Parse(const CsvCellTable& cells, SingleMenuRowTable* table) {
    *table = SingleMenuRowTable{};
    for (int32_t line = 1; line <= kSingleMenuRowLines; ++line) {
        const char* marker = cells.GetCell(1, uint32_t(line));
        if (!marker) break;
        SingleMenuRowText& row = table->lines[table->count++];
        row.label = cells.GetCell(0, uint32_t(line));
        row.subRow = SingleRowNumber(marker, 0);
        row.number = SingleRowNumber(cells.GetCell(2, uint32_t(line)), 0);
        row.text = SingleRowNumber(cells.GetCell(3, uint32_t(line)), -1);
        row.value = SingleRowNumber(cells.GetCell(4, uint32_t(line)), 0);
    }
}

// Counts only lines whose marker is not -1: with markers 0, -1, 0, row 1 is the third line.
const char* SingleMenuRows_TopLabel(const SingleMenuRowTable& table, int32_t row) {
    int32_t top = -1;
    for (int32_t i = 0; i < table.count; ++i) {
        if (table.lines[i].subRow == -1) continue;
        if (++top == row) return table.lines[i].label;
    }
    return nullptr;
}

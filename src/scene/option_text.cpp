/*
 * Reads two CSV files into tables held here for the whole program and answers look-ups of their
 * texts by row, cell or index. A load releases its table before reading, so a failed read leaves
 * the look-ups null instead of answering with the previous text. Look-ups return pointers owned by
 * the loaded tables, which a later load or release ends; OptionText_CopyBounded makes a copy that
 * lasts.
 */
#include "scene/option_text.h"

#include <algorithm>
#include <cstring>

#include "files/code_page.h"
#include "files/csv_cell_table.h"
#include "files/file_text.h"
#include "shell/settings_file.h"

namespace {
constexpr const char* kOptionTextPath = "System/str_jp/OptionCSText.csv";
constexpr const char* kOptionHelpPath = "System/str_jp/OptionCSHelp.csv";

struct OptionTextTable {
    FileText text;
    CsvCellTable cells;
    int32_t rows = 0;
};
OptionTextTable g_optionText;

struct OptionHelpTable {
    FileText text;
    CsvCellTable cells;
    const char* entries[kOptionHelpCount] = {};
};
OptionHelpTable g_optionHelp;

// The old cells go first, so none is left pointing at text that Load replaces. A failed load
// returns with the table empty.
bool ReadTable(const char* path, FileText& text, CsvCellTable& cells) {
    cells.Release();
    if (!text.Load(path)) return false;
    cells.Parse(text.Data(), text.Size());
    return true;
}

bool EndsHelp(const char* cell) { return !cell || !cell[0] || (cell[0] == '\r' && cell[1] == '\n'); }
}  // namespace

int32_t OptionText_Load() {
    OptionText_Release();
    // Rows past the cap are dropped: a file of 200 rows counts as 128.
    if (ReadTable(kOptionTextPath, g_optionText.text, g_optionText.cells))
        g_optionText.rows = int32_t(std::min<uint32_t>(g_optionText.cells.RowCount(), kOptionTextRows));
    return 0;
}

int32_t OptionHelp_Load() {
    OptionHelp_Release();
    OptionHelpTable& help = g_optionHelp;
    if (!ReadTable(kOptionHelpPath, help.text, help.cells)) return 0;
    int32_t count = 0;
    for (uint32_t row = 0; row < help.cells.RowCount() && count < kOptionHelpCount; ++row) {
        const char* cell = help.cells.GetCell(0, row);
        if (EndsHelp(cell)) break;
        // An ending cell in the first column stops the whole read, but one further along only ends
        // its row: rows of three and two cells fill entries 0 to 2 and 3 to 4.
        for (uint32_t column = 0; !EndsHelp(cell) && count < kOptionHelpCount; cell = help.cells.GetCell(++column, row))
            help.entries[count++] = cell;
    }
    return 0;
}

void OptionText_Release() {
    g_optionText.cells.Release();
    g_optionText.text.Free();
    g_optionText.rows = 0;
}

void OptionHelp_Release() {
    g_optionHelp.cells.Release();
    g_optionHelp.text.Free();
    std::fill(std::begin(g_optionHelp.entries), std::end(g_optionHelp.entries), nullptr);
}

const char* OptionText_GetCell(int32_t row, int32_t cell) {
    if (row < 0 || row >= g_optionText.rows || cell < 0 || cell >= kOptionTextCells) return nullptr;
    // A row ends at its first missing cell: nothing after it is read.
    for (int32_t c = 0; c < cell; ++c)
        if (!g_optionText.cells.GetCell(uint32_t(c), uint32_t(row))) return nullptr;
    return g_optionText.cells.GetCell(uint32_t(cell), uint32_t(row));
}

const char* OptionText_Get(int32_t row) { return OptionText_GetCell(row, 0); }

const char* OptionHelp_Get(int32_t index) {
    return index >= 0 && index < kOptionHelpCount ? g_optionHelp.entries[index] : nullptr;
}

bool OptionText_IsSpecialLabel(const char* label, int32_t row) {
    const char* special = OptionText_Get(row);
    return label && special && special[0] && std::strcmp(label, special) == 0;
}

size_t OptionText_CopyBounded(char* out, size_t capacity, const char* text) {
    if (capacity == 0) return 0;
    const int32_t kind = g_DisplaySettings.Language;
    size_t used = 0;
    for (; text && text[used];) {
        const size_t length = Text_CharLength(kind, text + used);
        // The >= keeps a byte for the terminator: with capacity 4, two single-byte characters fit,
        // and a two-byte one after them stops the copy because 2 + 2 reaches 4.
        if (used + length >= capacity) break;
        used += length;
    }
    if (used) std::memcpy(out, text, used);
    out[used] = '\0';
    return used;
}

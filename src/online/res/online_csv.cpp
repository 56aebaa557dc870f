/*
 * Loads the online CSV tables and serves their cells as pointers into the text each table holds. A
 * read swaps in the new text, cuts it and rewrites the table's whole grid; a failed read touches
 * neither. Cell pointers handed out earlier must not be kept across a successful read or a free of
 * that table.
 */
#include "online/res/online_csv.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>

#include "files/code_page.h"
#include "files/csv_cell_table.h"
#include "files/file_text.h"

const std::array<NetCsvTableLayout, kNetCsvTableCount> kNetCsvTableLayouts = {{
    {"root_menu", 26, 1},
    {"root_menu_info", 8, 1},
    {"rank_match", 51, 1},
    {"rank_match_setting_menu", 10, 16},
    {"player_match", 70, 1},
    {"player_match_root_menu", 6, 1},
    {"player_match_search_setting", 15, 16},
    {"player_match_create_setting", 22, 16},
    {"tournament", 1, 1},
    {"ranking", 113, 1},
    {"player_list", 27, 1},
    {"key", 91, 1},
    {"number", 12, 1},
    {"player_name", 64, 1},
    {"training_wait", 7, 1},
    {"ime", 4, 1},
    {"platform", 5, 1},
    {"id_mapper", 2, 1},
}};

std::string NetCsv_Path(const char* name) { return std::string("grpdat/Network/csv/") + name + ".csv"; }

// Advances by whole characters while they still leave a byte for the terminator. With room 4 and
// two-byte characters, the first fits (2 <= 3) and the second does not (4 > 3), so two bytes and
// the zero are written.
void NetCsv_CopyCut(char* out, size_t room, const char* text, int32_t codePage) {
    if (room == 0) return;
    size_t used = 0;
    while (text && text[used]) {
        const size_t length = Text_CharLength(codePage, text + used);
        if (used + length > room - 1) break;
        used += length;
    }
    if (used) std::memcpy(out, text, used);
    out[used] = '\0';
}

int32_t NetCsv_LeadingInt(const char* text) {
    if (!text) return 0;
    while (*text == ' ' || (*text >= '\t' && *text <= '\r')) ++text;
    const bool negative = *text == '-';
    if (*text == '-' || *text == '+') ++text;
    int64_t value = 0;
    // Holding the value at 2147483648 keeps a long run of digits from overflowing, yet lets
    // "-2147483648" come out exact; the clamp lowers the positive case to 2147483647.
    for (; *text >= '0' && *text <= '9'; ++text) value = std::min<int64_t>(value * 10 + (*text - '0'), int64_t(INT32_MAX) + 1);
    return int32_t(std::clamp<int64_t>(negative ? -value : value, INT32_MIN, INT32_MAX));
}

// Defaulted here because the unique_ptr needs the complete FileText, which the header only
// declares.
NetCsvFile::NetCsvFile() = default;
NetCsvFile::~NetCsvFile() = default;
NetCsvFile::NetCsvFile(NetCsvFile&&) noexcept = default;
NetCsvFile& NetCsvFile::operator=(NetCsvFile&&) noexcept = default;

bool NetCsvFile::Load(const char* path) {
    Free();
    return Replace(path);
}

bool NetCsvFile::Replace(const char* path) {
    // Loading into a separate object keeps the old text, and cells pointing into it, valid when
    // the read fails.
    auto fresh = std::make_unique<FileText>();
    if (!fresh->Load(path)) return false;
    text_ = std::move(fresh);
    return true;
}

void NetCsvFile::Free() { text_.reset(); }

char* NetCsvFile::Data() const { return text_ ? text_->Data() : nullptr; }
uint32_t NetCsvFile::Size() const { return text_ ? text_->Size() : 0; }

NetCsvTables::NetCsvTables() {
    for (int32_t table = 0; table < kNetCsvTableCount; ++table) {
        const NetCsvTableLayout& layout = kNetCsvTableLayouts[size_t(table)];
        cells_[size_t(table)].assign(size_t(layout.rows * layout.columns), nullptr);
    }
}

bool NetCsvTables::Read(NetCsvTableId table) {
    if (table < 0 || table >= kNetCsvTableCount) return false;
    const NetCsvTableLayout& layout = kNetCsvTableLayouts[size_t(table)];
    NetCsvFile& text = texts_[size_t(table)];
    // Success has already freed the old text, so the loop below must overwrite every cell of the
    // layout, absent ones with null.
    if (!text.Replace(NetCsv_Path(layout.name).c_str())) return false;
    const CsvCellTable parsed(text.Data(), text.Size());
    std::vector<const char*>& cells = cells_[size_t(table)];
    for (int32_t row = 0; row < layout.rows; ++row)
        for (int32_t column = 0; column < layout.columns; ++column)
            cells[size_t(row * layout.columns + column)] = parsed.GetCell(uint32_t(column), uint32_t(row));
    return true;
}

void NetCsvTables::Free(NetCsvTableId table) {
    if (table < 0 || table >= kNetCsvTableCount) return;
    // Nulled before the text goes, so no cell is left pointing into freed memory.
    std::fill(cells_[size_t(table)].begin(), cells_[size_t(table)].end(), nullptr);
    texts_[size_t(table)].Free();
}

const char* NetCsvTables::Cell(NetCsvTableId table, int32_t row, int32_t column) const {
    if (table < 0 || table >= kNetCsvTableCount) return nullptr;
    const NetCsvTableLayout& layout = kNetCsvTableLayouts[size_t(table)];
    // The column needs its own check: in a 16-column table, row 0 column 16 would otherwise land
    // on row 1 column 0.
    if (row < 0 || row >= layout.rows || column < 0 || column >= layout.columns) return nullptr;
    return cells_[size_t(table)][size_t(row * layout.columns + column)];
}

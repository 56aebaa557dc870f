// Runs every text reader that sees data files or players' text over one
// input: the CSV field scanner, CSV cell tables, CSV string tables, ini key
// lists and the word filter (with whatever lists are loaded). The first byte
// picks the code-page kind, the rest is the text. Shared by the fuzz target
// and the random-input test, so both drive the readers the same way.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "files/csv_cell_table.h"
#include "files/ini_file.h"
#include "files/string_list.h"
#include "files/string_utility.h"
#include "files/word_filter.h"

namespace text_readers {

inline void ScanFields(int32_t kind, const std::string& text) {
    lib::CStringGetUtility cursor;
    cursor.SetString(kind, text, 0);
    char field[16];
    for (;;) {
        const int result = cursor.ReadCsvField(field, sizeof(field));
        if (result == StrUtil_DataEnd || (result == StrUtil_LineEnd && !cursor.SkipLine())) break;
    }
    cursor.SetPosition(0);
    while (cursor.SkipCsvField() != StrUtil_DataEnd) {
    }
    cursor.SetPosition(0);
    while (cursor.SkipBlanksAndComments()) {
        const uint32_t before = cursor.Position();
        cursor.GetToken(field, sizeof(field));
        int32_t value;
        cursor.GetDigits(field, sizeof(field), &value);
        if (cursor.Position() == before) break;
    }
}

inline void ReadTables(const std::string& text) {
    std::vector<char> bytes(text.begin(), text.end());
    bytes.push_back('\0');
    CsvCellTable table(bytes.data(), uint32_t(text.size()));
    for (uint32_t row = 0; row < table.RowCount() && row < 64; ++row) {
        for (uint32_t column = 0; column < 16; ++column) table.GetCell(column, row);
    }
    std::vector<const char*> rows;
    table.CollectFirstCells(rows);

    CsvStringTable strings;
    strings.Parse(text.c_str());

    CIniFile ini;
    ini.Attach(text.c_str());
    CExStringKeyList keys;
    const char* sections[] = {"a", "data"};
    keys.LoadIniSections(&ini, sections, 2, false);
}

inline void Filter(const std::string& text) {
    std::vector<char> masked(text.begin(), text.end());
    masked.push_back('\0');
    uint8_t passes[kWordFilterBufferSize];
    WordFilter_MaskText(false, masked.data(), passes);
    const std::string half = text.substr(0, text.size() / 2);
    const std::string rest = text.substr(text.size() / 2);
    const char* pieces[] = {half.c_str(), rest.c_str()};
    char out[kWordFilterBufferSize];
    WordFilter_MaskPieces(out, true, pieces, 2);
    WordFilter_CheckPhoneNumber(text.c_str(), uint32_t(text.size()));
}

inline void Exercise(const uint8_t* data, size_t size) {
    if (size == 0) return;
    const int32_t kind = int32_t(data[0] % 10);
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    ScanFields(kind, text);
    ReadTables(text);
    Filter(text);
}

}  // namespace text_readers

// Fuzz target over the text readers that see data files and players' text:
// the CSV field scanner, CSV cell tables, CSV string tables, ini key lists and
// the word filter. The first byte picks the code-page kind, the rest is text.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "files/csv_cell_table.h"
#include "files/ini_file.h"
#include "files/string_list.h"
#include "files/string_utility.h"
#include "files/word_filter.h"
#include "platform/os/folders.h"

namespace {

void WriteFile(const std::string& path, const char* text) {
    if (FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fputs(text, file);
        std::fclose(file);
    }
}

// A word filter with words, a growing conversion and phone numbers, loaded
// from a scratch game folder as the game loads its own.
void LoadWordLists() {
    char folder[] = "/tmp/talvorin-fuzz-XXXXXX";
    if (!mkdtemp(folder)) std::abort();
    static const std::string root = folder;
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    });
    Os_MakeFolders(root + "/System/str_jp");
    WriteFile(root + "/System/str_jp/bannedword.txt", "bad\r\nAB\r\n\x83\x4A\x83\x5E\r\n");
    WriteFile(root + "/System/str_jp/InputCharacterConvertTable.csv",
              "\x82\x60,A\r\n\x82\x63,DDDDDDDDDDDDDDDDDDDDDDDDDDDDDD\r\n");
    WriteFile(root + "/System/str_jp/bannedPhoneNumber.txt", "1\r\n2\r\n34\r\n");
    Os_SetGameFolder(root);
    WordFilter_SetTextKind(0);
    WordFilter_LoadBannedWords();
    WordFilter_LoadConvertTable();
    WordFilter_LoadPhoneNumbers();
    WordFilter_NormalizeBannedWords();
}

void ScanFields(int32_t kind, const std::string& text) {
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

void ReadTables(const std::string& text) {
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

void Filter(const std::string& text) {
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool loaded = (LoadWordLists(), true);
    (void)loaded;
    if (size == 0) return 0;
    const int32_t kind = int32_t(data[0] % 10);
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    ScanFields(kind, text);
    ReadTables(text);
    Filter(text);
    return 0;
}

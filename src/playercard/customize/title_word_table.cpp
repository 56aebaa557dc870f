/*
 * Holds one program-wide table of title words, parsed from CSV text, and looks words up by id.
 * Load hands the file's bytes to Read, which empties the table, keeps its own copy of the text,
 * parses that copy and builds one slot per row. The word pointers lead into that copy, so words
 * and slots live only until the next Read or Release.
 */
#include "playercard/customize/title_word_table.h"

#include <cstring>

#include "files/file_text.h"
#include "playercard/card/board_tables.h"
#include "replay/save/save_customize.h"

namespace {
constexpr const char* kTitleWordPath = "System/str_jp/TitleList.csv";
constexpr uint32_t kCellId = 0, kCellWord = 1, kCellKind = 3, kCellReading = 4, kCellPlate = 17;

TitleWordTable g_titleWords;

const char* PresentCell(const CsvCellTable& cells, uint32_t column, uint32_t row) {
    const char* cell = cells.GetCell(column, row);
    return cell && cell[0] != '\n' ? cell : nullptr;
}
}  // namespace

// The fixed names are compared whole before the letter rules, otherwise "number" would land in
// category 23 for its n. The two-letter rows come next: "karaoke" gives 1, while "kbd" and
// "Karaoke" fall through to the letter k, 20.
int32_t TitleWord_ReadingCategory(const char* reading) {
    static constexpr const char* kRows[10] = {"aa", "ka", "sa", "ta", "na", "ha", "ma", "ya", "ra", "wa"};
    static constexpr const char* kOthers[] = {"number", "symbol", "other", "medal", "special"};
    if (!reading) return kTitleWordOtherCategory;
    for (const char* other : kOthers)
        if (std::strcmp(reading, other) == 0) return kTitleWordOtherCategory;
    for (int32_t i = 0; i < 10; ++i)
        if (std::strncmp(reading, kRows[i], 2) == 0) return i;
    const char first = reading[0];
    if (first >= 'a' && first <= 'z') return 10 + (first - 'a');
    if (first >= 'A' && first <= 'Z') return 10 + (first - 'A');
    return kTitleWordOtherCategory;
}

int32_t TitleWordTable_Read(const char* bytes, size_t size) {
    TitleWordTable_Release();
    TitleWordTable& table = g_titleWords;
    if (!bytes || size == 0 || size >= UINT32_MAX) return 0;
    table.text.assign(bytes, bytes + size);
    // The text must have its final length before Parse, as a later push could move the buffer
    // under the pointers taken from it.
    table.text.push_back('\0');
    table.cells.Parse(table.text.data(), uint32_t(size));
    const CsvCellTable& cells = table.cells;
    for (int32_t n = 0; n < kTitleWordSlots; ++n) {
        const uint32_t row = uint32_t(n) + 1;
        const char* word = PresentCell(cells, kCellWord, row);
        const char* kind = PresentCell(cells, kCellKind, row);
        const char* reading = PresentCell(cells, kCellReading, row);
        if (!word || !kind || !reading) break;
        TitleWordRow slot;
        slot.index = n;
        slot.id = PlayerBoardTable_ParseId(cells.GetCell(kCellId, row));
        const char* plate = cells.GetCell(kCellPlate, row);
        const bool isWord = !plate || PlayerBoardTable_ParseId(plate) < 0;
        const bool holdable = slot.id >= 0 && slot.id < kSaveTitleWordIds;
        const bool hiddenSpecial = std::strcmp(kind, "special") == 0 && !SaveOwnedTitleWord_Has(slot.id);
        if (isWord && holdable && !hiddenSpecial) {
            slot.word = word;
            slot.category = TitleWord_ReadingCategory(reading);
        }
        // Empty slots are pushed too, which keeps slot.index equal to the position in the vector.
        table.slots.push_back(slot);
    }
    table.count = int32_t(table.slots.size());
    return table.count;
}

int32_t TitleWordTable_Load() {
    FileText file;
    if (!file.Load(kTitleWordPath)) {
        TitleWordTable_Release();
        return 0;
    }
    return TitleWordTable_Read(file.Data(), file.Size());
}

void TitleWordTable_Release() {
    g_titleWords.cells.Release();
    g_titleWords.text.clear();
    g_titleWords.slots.clear();
    g_titleWords.count = 0;
}

const TitleWordTable& TitleWordTable_Get() { return g_titleWords; }

// Slot 0 is also a real slot, so a caller checks the returned slot's word before using it.
int32_t TitleWordTable_FindById(int32_t id) {
    for (const TitleWordRow& slot : g_titleWords.slots)
        if (slot.word && slot.id == id) return slot.index;
    return 0;
}

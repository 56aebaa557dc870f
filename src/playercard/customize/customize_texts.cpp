/*
 * Reads the scene's CSV files into cells and hands out pointers to their text. The shared table
 * lives in one global that is filled by a load, emptied by a release and read by row number in
 * between. The two menu readers work on cells the caller holds and return structs that point to
 * text without copying it, so the parsed file has to outlive them.
 */
#include "playercard/customize/customize_texts.h"

#include "playercard/card/board_tables.h"

namespace {
constexpr const char* kTextPath = "System/str_jp/CustomizeText.csv";

struct SharedTexts {
    CustomizeCsv csv;
    std::array<const char*, kCustomizeTextRows> rows{};
};
SharedTexts g_texts;

bool IsText(const char* cell) { return cell && cell[0] != '\r' && cell[0] != '\n'; }
}  // namespace

bool CustomizeText_Load() {
    // Clears the old rows first, so a failed load leaves every row null.
    CustomizeText_Release();
    if (!g_texts.csv.Load(kTextPath)) return false;
    for (int32_t row = 0; row < kCustomizeTextRows; ++row) {
        const char* cell = g_texts.csv.cells.GetCell(0, uint32_t(row));
        g_texts.rows[size_t(row)] = IsText(cell) ? cell : nullptr;
    }
    return true;
}

void CustomizeText_Release() {
    // The rows point into the bytes: they go together, so a later scene
    // whose file is missing reads no text rather than freed memory.
    g_texts.rows.fill(nullptr);
    g_texts.csv.cells.Release();
    g_texts.csv.file.Free();
}

const char* CustomizeText(int32_t row) {
    return row >= 0 && row < kCustomizeTextRows ? g_texts.rows[size_t(row)] : nullptr;
}

const char* CustomizeTextOrEmpty(int32_t row) {
    const char* text = CustomizeText(row);
    return text ? text : "";
}

bool CustomizeCsv::Load(const char* path) {
    // The old cells go before the file's bytes are replaced, and a failed load leaves no cells
    // behind.
    cells.Release();
    if (!file.Load(path)) return false;
    cells.Parse(file.Data(), file.Size());
    return true;
}

bool CustomizeCsv_ListRow(const CsvCellTable& cells, uint32_t row) { return IsText(cells.GetCell(0, row)); }

CustomizeMenuLayout CustomizeMenuLayout_Read(const CsvCellTable& cells) {
    CustomizeMenuLayout layout;
    layout.topRow.fill(-1);
    for (auto& codes : layout.subCode) codes.fill(-1);
    int32_t main = -1;
    int32_t code = 0;
    for (int32_t row = 0; row < kCustomizeMenuRows && CustomizeCsv_ListRow(cells, uint32_t(row)); ++row) {
        const char* id = cells.GetCell(1, uint32_t(row));
        layout.description[size_t(row)] = cells.GetCell(0, uint32_t(row));
        layout.id[size_t(row)] = PlayerBoardTable_ParseId(id);
        // Counts rows dropped from the menu below too, so their descriptions can still be found by
        // id.
        layout.rowCount = row + 1;
        if (layout.id[size_t(row)] < kCustomizeSubItemBase) {
            // A fifth main item sets main to 4, so its sub-items are dropped below instead of
            // joining the fourth item.
            main = layout.topCount < kCustomizeMainItems ? layout.topCount++ : kCustomizeMainItems;
            if (main < kCustomizeMainItems) layout.topRow[size_t(main)] = row;
            continue;
        }
        // The code is taken before the drop test, so a dropped sub-item still uses one up. Ids 0,
        // 100, 101, 1, 200 give the sub-items codes 0, 1, 2, and subCode[1][0] is 2.
        const int32_t thisCode = code++;
        if (main < 0 || main >= kCustomizeMainItems || layout.subCount[size_t(main)] >= kCustomizeSubItemsMax) continue;
        layout.subCode[size_t(main)][size_t(layout.subCount[size_t(main)]++)] = thisCode;
    }
    return layout;
}

const char* CustomizeMenuLayout_Description(const CustomizeMenuLayout& layout, int32_t id) {
    // With duplicate ids the first row wins.
    for (int32_t row = 0; row < layout.rowCount; ++row)
        if (layout.id[size_t(row)] == id) return layout.description[size_t(row)];
    return nullptr;
}

CustomizeEntryTexts CustomizeEntryTexts_Read(const CsvCellTable& cells) {
    CustomizeEntryTexts texts;
    for (int32_t row = 0; row < kCustomizeMenuRows && CustomizeCsv_ListRow(cells, uint32_t(row)); ++row) {
        texts.label[size_t(row)] = cells.GetCell(0, uint32_t(row));
        texts.help[size_t(row)] = cells.GetCell(1, uint32_t(row));
        texts.count = row + 1;
    }
    return texts;
}

/*
 * Keeps one table of integers that callers read by index; a load first restores the defaults, then
 * overwrites the entries for which the language's CSV section has a cell.
 */
#include "talk/talk_font_draw_info.h"

#include <cstdlib>

#include "files/csv_cell_table.h"

namespace {
constexpr int32_t kFontInfoDefaults[kTalkFontDrawInfoCount] = {24, 11, 5,  -4, 100, 100, 100, 100,
                                                               4,  24, 22, 11, 0,   0,   0,   0};
int32_t g_fontDrawInfo[kTalkFontDrawInfoCount] = {24, 11, 5, -4, 100, 100, 100, 100, 4, 24, 22, 11, 0, 0, 0, 0};

}  // namespace

void TalkFontDrawInfo_Reset() {
    for (int32_t i = 0; i < kTalkFontDrawInfoCount; ++i) g_fontDrawInfo[i] = kFontInfoDefaults[i];
}

bool TalkFontDrawInfo_Load(int32_t language) {
    // Resetting first keeps values of a previously loaded language from surviving a failed load or
    // an absent cell.
    TalkFontDrawInfo_Reset();
    CsvFileTable table;
    if (!table.Load(kTalkFontDrawInfoPath)) return false;
    if (!table.SeekSection(CsvSection_KindForLanguage(language))) return false;
    for (int32_t i = 0; i < kTalkFontDrawInfoCount; ++i)
        if (const char* cell = table.GetSectionCell(1, uint32_t(i))) g_fontDrawInfo[i] = std::atoi(cell);
    return true;
}

int32_t TalkFontDrawInfo_Get(int32_t entry) {
    // Indexes outside 0 to 15 read 0.
    return entry >= 0 && entry < kTalkFontDrawInfoCount ? g_fontDrawInfo[entry] : 0;
}

/*
 * Supplies the select screen's words from a table file, with built-in English behind it. Loading
 * drops the previous table and records whether the new one was read. Each lookup then decides row
 * by row, so a table that lacks some rows gives its own words where it has them and English for
 * the rest.
 */
#include "charaselect/select_texts.h"

#include <iterator>

#include "files/csv_cell_table.h"
#include "files/dx_file.h"

namespace {
// The words the screen shows when the table lacks them.
constexpr const char* kEnglish[kSelTextCount] = {
    "CHARACTER SELECT", "Loading...",       "CPU",       "Choose a fighter", "Choosing a fighter", "Left / right: colour",
    "Choosing a colour", "Ready",           "colour",    "Up / down:",       "Your keys:",         "1P keys:",
    "2P keys:",          "move",            "light",     "medium",           "heavy",              "confirm",
    "back",              "Up",              "Left",      "Down",             "Right",
    "STAGE SELECT",      "Random",          "Decide: fight here   Cancel: back to the colours",
    "Stage music",       "Random",          "Silence",
};
static_assert(std::size(kEnglish) == kSelTextCount);

CsvFileTable g_table;
bool g_loaded = false;
}  // namespace

void CharaSelText_Load() {
    g_table.Release();
    // The existence test comes first, so a missing file never reaches Load and simply leaves the
    // flag false.
    g_loaded = DxFile_Exists(kCharaSelTextPath) && g_table.Load(kCharaSelTextPath);
}

const char* CharaSelText_Get(int32_t row) {
    if (row < 0 || row >= kSelTextCount) return "";
    const char* text = g_loaded ? g_table.Table().GetCell(0, uint32_t(row)) : nullptr;
    return text ? text : kEnglish[row];
}

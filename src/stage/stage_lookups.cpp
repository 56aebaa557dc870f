/*
 * Loads the small per-stage tables and answers lookups in them: two picture strips sampled by
 * battle position, and character heights from a CSV file. They live in global slots; a stage load
 * puts the stage's own data in slot 0 and the common background's in slot 1, while the menu fills
 * slot 0 with the common background. Missing data is normal, and the lookups then fall back to
 * default heights and plain values.
 */
#include "stage/stage_lookups.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <cstdlib>
#include <string>

#include "files/csv_cell_table.h"
#include "files/dx_file.h"
#include "files/file_text.h"
#include "files/memory_access.h"
#include "shell/hook_call.h"
#include "sprite/raw_image.h"
#include "stage/stage_list.h"
#include "stage/stage_services.h"

namespace {

constexpr uint32_t kHeightRowLast = 999;
constexpr uint32_t kHeightColumnEnd = 1000;

struct BgStrip {
    float alpha = 0.0f;
    lib::CCGImageRead image;
};

struct BgLookupSlot {
    BgStrip specular;
    BgStrip blurAlpha;
    bool heightsLoaded = false;
    int32_t heights[kBgCharaHeightCount];
    // Filled at construction, so heights asked for before any load are already the default.
    BgLookupSlot() { std::fill(std::begin(heights), std::end(heights), kBgDefaultCharaHeight); }
};
BgLookupSlot g_slots[kBgLookupSlotCount];

bool IsSlot(int32_t slot) { return slot >= 0 && slot < kBgLookupSlotCount; }

void ResetHeights(BgLookupSlot& slot) {
    slot.heightsLoaded = false;
    for (int32_t& height : slot.heights) height = kBgDefaultCharaHeight;
}

// A stage need not have its strips: without one the stage's own colours
// stand in, so a missing strip is no load failure to report.
void LoadStrip(BgStrip& strip, const std::string& path) {
    strip.alpha = 0.0f;
    strip.image.Clear();
    FileText file;
    if (!DxFile_Exists(path.c_str()) || !file.Load(path.c_str())) return;
    lib::CMemoryAccess stream;
    // The stream reads from the file's buffer; file is declared first and so outlives it.
    stream.Attach(file.Data(), file.Size());
    strip.image.Load(&stream);
}

// The strip column of battle x: x + w/2 (unsigned halving), held inside the
// picture. -1 without a picture.
int32_t StripColumn(const lib::CCGImageRead& image, int32_t x) {
    const int32_t width = image.Width();
    if (!image.IsLoaded() || width <= 0) return -1;
    // Battle x 0 lies at the middle of the strip. In a picture 640 wide, x 0 gives column 320, x
    // -400 is held at 0 and x 500 at 639. The sum is made in 64 bits so that an extreme x cannot
    // overflow.
    const int64_t column = int64_t(x) + int64_t(uint32_t(width) >> 1);
    return column < 0 ? 0 : column >= width ? width - 1 : int32_t(column);
}

// Reads the leading decimal number; a null cell or one without digits gives 0.
int32_t CellInt(const char* cell) { return cell ? int32_t(std::strtol(cell, nullptr, 10)) : 0; }

// The row of stage n among rows 1-999, or 0 when there is none.
uint32_t FindHeightRow(const CsvCellTable& table, int32_t n) {
    // Row 0 holds the character names, which leaves 0 free to mean no match. If a stage number is
    // repeated, the first row wins.
    for (uint32_t row = 1; row <= kHeightRowLast && row < table.RowCount(); ++row) {
        const char* first = table.GetCell(0, row);
        if (first && CellInt(first) == n) return row;
    }
    return 0;
}

void ReadHeights(const CsvCellTable& table, uint32_t row, BgLookupSlot& slot) {
    // Column 0 holds the stage number, so heights start at column 1. The name in row 0 picks the
    // character, and the order of the columns does not matter.
    for (uint32_t column = 1; column < kHeightColumnEnd; ++column) {
        const char* name = table.GetCell(column, 0);
        const char* cell = table.GetCell(column, row);
        if (!name || !cell) break;
        const int32_t chara = Hook_Ask(BtlStage_Services().charaIndexByName, -1, name);
        // A name the character table does not know ends the row, so columns to its right are not
        // read. An index that is merely too large skips its own column only.
        if (chara < 0) break;
        // The character table may number beyond the heights kept.
        if (chara >= kBgCharaHeightCount) continue;
        const int32_t height = CellInt(cell);
        // Zero, negative and non-numeric cells mean the default height, so a stored height is
        // always above 0.
        slot.heights[chara] = height <= 0 ? kBgDefaultCharaHeight : height;
    }
    slot.heightsLoaded = true;
}

}  // namespace

// Clears the strips as well as the heights, in every slot, which puts the lookups back to their
// state before any load.
void BtlBg_ResetCharaHeights() {
    for (BgLookupSlot& slot : g_slots) {
        slot.specular.alpha = slot.blurAlpha.alpha = 0.0f;
        slot.specular.image.Clear();
        slot.blurAlpha.image.Clear();
        ResetHeights(slot);
    }
}

bool BtlBg_LoadStripSlot(int32_t slot, const char* folder) {
    if (!IsSlot(slot)) return false;
    const std::string base = folder ? folder : "";
    // The file name is appended directly, so folder must end with a slash, as
    // BtlBg_MakeStageFolder writes it.
    LoadStrip(g_slots[slot].specular, base + kBgSpecularStrip);
    LoadStrip(g_slots[slot].blurAlpha, base + kBgBlurAlphaStrip);
    return true;
}

bool BtlBg_LoadHeightSlot(int32_t slot, int32_t n) {
    if (!IsSlot(slot)) return false;
    // Reset before the file is tried, so a failed load leaves default heights and not those of the
    // previous stage.
    ResetHeights(g_slots[slot]);
    FileText file;
    if (!file.Load(kBgCharaHeightPath)) return false;
    const CsvCellTable table(file.Data(), file.Size());
    const uint32_t row = FindHeightRow(table, n);
    if (row == 0) return false;
    ReadHeights(table, row, g_slots[slot]);
    return true;
}

bool BtlBg_LoadLookupSlot(int32_t slot, const char* folder, int32_t n) {
    if (!BtlBg_LoadStripSlot(slot, folder)) return false;
    // The result is dropped on purpose: a stage without a row in the height file is still usable
    // with the defaults.
    BtlBg_LoadHeightSlot(slot, n);
    return true;
}

bool BtlBg_LoadStageLookups(int32_t n) {
    char folder[160];
    BtlBg_MakeStageFolder(n, folder, sizeof folder);
    BtlBg_LoadLookupSlot(0, folder, n);
    // The folder buffer is used again for slot 1, so slot 0 must be loaded before this line.
    BtlBg_MakeStageFolder(kBgCommonStage, folder, sizeof folder);
    BtlBg_LoadLookupSlot(1, folder, kBgCommonStage);
    return true;
}

// Touches slot 0 only. The result tells whether the common background's row of heights was found,
// not whether the strips were.
bool BtlBg_LoadMenuStage() {
    char folder[160];
    BtlBg_MakeStageFolder(kBgCommonStage, folder, sizeof folder);
    BtlBg_LoadStripSlot(0, folder);
    return BtlBg_LoadHeightSlot(0, kBgCommonStage);
}

int32_t BtlBg_GetCharaHeight(int32_t slot, int32_t chara) {
    // A bad slot or character gives the default height, so callers need not check either first.
    if (!IsSlot(slot) || chara < 0 || chara >= kBgCharaHeightCount) return kBgDefaultCharaHeight;
    return g_slots[slot].heights[chara];
}

bool BtlBg_HeightsLoaded(int32_t slot) { return IsSlot(slot) && g_slots[slot].heightsLoaded; }

// The strip holds two colours for each column: row 1 is the base and row 0 the colour reached when
// the whole delta is added. Red 51 in row 1 and 255 in row 0 give base 0.2 and delta 0.8; a delta
// is negative where row 0 is darker. Alpha comes from the strip's own value, not from the picture,
// and without a picture that value fills all four channels of both results.
void BtlBg_SampleSpecular(int32_t slot, int32_t x, BgColour4* base, BgColour4* delta) {
    BgColour4 b, d;
    if (IsSlot(slot)) {
        const BgStrip& strip = g_slots[slot].specular;
        const float alpha = strip.alpha;
        b = d = BgColour4{alpha, alpha, alpha, alpha};
        const int32_t column = StripColumn(strip.image, x);
        if (column >= 0) {
            int32_t r0, g0, b0, a0, r1, g1, b1, a1;
            strip.image.GetPixel(column, 0, &r0, &g0, &b0, &a0);
            strip.image.GetPixel(column, 1, &r1, &g1, &b1, &a1);
            b = BgColour4{float(r1) / 255.0f, float(g1) / 255.0f, float(b1) / 255.0f, alpha};
            d = BgColour4{float(r0 - r1) / 255.0f, float(g0 - g1) / 255.0f, float(b0 - b1) / 255.0f, alpha};
        }
    }
    // Either result may be left out by passing null.
    if (base) *base = b;
    if (delta) *delta = d;
}

// Reads slot 0 only, and takes the alpha from the red channel of the top row: red 51 gives 0.2.
// Without a picture it is 0.
float BtlBg_SampleBlurAlpha(int32_t x) {
    const BgStrip& strip = g_slots[0].blurAlpha;
    const int32_t column = StripColumn(strip.image, x);
    if (column < 0) return 0.0f;
    int32_t r, g, b, a;
    strip.image.GetPixel(column, 0, &r, &g, &b, &a);
    return float(r) / 255.0f;
}

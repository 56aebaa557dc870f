/*
 * Loads pages of equal square tiles and finds a tile by index and wanted size. FontExList_Build
 * turns the CSV rows into descriptors, and TexTileTable_Load replaces the process-wide table with
 * one set per descriptor. TexAtlas_FindEntry then chooses a set and lets TexTileSet_GetTile work
 * out the page and position. Loading is all or nothing: one missing page drops its set, and one
 * failed set drops the table. The sets own their pages, so handles given out last until the next
 * load or release.
 */
#include "gfx/tex_tile_set.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "files/csv_cell_table.h"
#include "files/file_text.h"
#include "gfx/image_file.h"

namespace {
TexTileTable g_table;

int32_t Distance(int32_t a, int32_t b) {
    // Subtracts in 64 bits because operands of opposite sign can differ by more than 32 bits hold.
    // The result fits as long as neither is negative.
    const int64_t d = int64_t(a) - b;
    return int32_t(d < 0 ? -d : d);
}
}  // namespace

void TexTileSet_PageName(char* out, uint32_t capacity, const char* baseName, int32_t page) {
    std::snprintf(out, capacity, "%s_%03d", baseName, page);
}

void TexTileSet_Release(TexTileSet* set) {
    if (!set) return;
    // Null pages are passed over, so a set whose loading stopped partway can be released. The
    // reset afterwards makes a second release harmless.
    for (int32_t i = 0; i < set->pageCount && set->pages; ++i)
        if (set->pages[i]) DxTex_Release(set->pages[i]);
    delete[] set->pages;
    *set = TexTileSet{};
}

bool TexTileSet_Load(TexTileSet* set, int32_t tileSize, const char* baseName, int32_t pageCount) {
    // The set must be default-initialised or loaded before, since its pointer is freed here. Old
    // contents are gone even when the arguments are then refused.
    TexTileSet_Release(set);
    if (pageCount <= 0 || tileSize <= 0) return false;
    // The parentheses start every handle at null, which Release relies on when a later page fails.
    set->pages = new DxTexHandle[pageCount]();
    set->pageCount = pageCount;
    for (int32_t i = 0; i < pageCount; ++i) {
        // Room for a 259-character base name, '_', the page digits and the terminator.
        char name[kTexTileBaseNameLength + 8];
        TexTileSet_PageName(name, sizeof name, baseName, i);
        set->pages[i] = DxTex_LoadFromFile(name);
        if (!set->pages[i]) {
            TexTileSet_Release(set);
            return false;
        }
    }
    set->tileSize = tileSize;
    // Page 0 alone is measured, so the other pages need the same layout. Division drops a partial
    // tile: 1000 pixels at tile size 64 give 15 columns.
    set->columns = DxTex_GetWidth(set->pages[0]) / tileSize;
    set->rows = DxTex_GetHeight(set->pages[0]) / tileSize;
    // A tile larger than the page gives 0 here, which would leave GetTile nothing to divide by.
    if (set->columns == 0 || set->rows == 0) {
        TexTileSet_Release(set);
        return false;
    }
    return true;
}

// With 16 columns, 8 rows and tile size 32, index 300 is page 2, remainder 44, so column 12 and
// row 2: x 384, y 64. On a null result x and y are not written.
DxTexHandle TexTileSet_GetTile(const TexTileSet* set, int32_t index, int32_t* x, int32_t* y) {
    if (!set || !set->pages || index < 0) return nullptr;
    const int32_t perPage = set->columns * set->rows;
    if (perPage <= 0) return nullptr;
    const int32_t page = index / perPage;
    if (page >= set->pageCount) return nullptr;
    const int32_t r = index % perPage;
    *x = (r % set->columns) * set->tileSize;
    *y = (r / set->columns) * set->tileSize;
    return set->pages[page];
}

TexTileTable* TexTileTable_Get() { return &g_table; }

void TexTileTable_Release() {
    for (int32_t i = 0; i < g_table.count; ++i) TexTileSet_Release(&g_table.sets[i]);
    delete[] g_table.sets;
    g_table = TexTileTable{};
}

bool TexTileTable_Load(const TexTileSetDesc* descs, int32_t count) {
    TexTileTable_Release();
    // An empty list counts as success and leaves the table empty.
    if (count <= 0) return true;
    g_table.sets = new TexTileSet[count];
    g_table.count = count;
    for (int32_t i = 0; i < count; ++i) {
        if (!TexTileSet_Load(&g_table.sets[i], descs[i].tileSize, descs[i].baseName, descs[i].pageCount)) {
            // Sets not reached yet are still default, so the release passes over them.
            TexTileTable_Release();
            return false;
        }
    }
    return true;
}

DxTexHandle TexAtlas_FindEntry(int32_t index, int32_t size, int32_t* x, int32_t* y, int32_t* width,
                               int32_t* height) {
    *x = *y = *width = *height = 0;
    if (g_table.count == 0) return nullptr;
    int32_t best = 2147483647;
    int32_t chosen = -1;
    for (int32_t i = 0; i < g_table.count; ++i) {
        const int32_t tileSize = g_table.sets[i].tileSize;
        if (tileSize == size) continue;
        // With sets of 16 and 32 and a wanted size of 24, both are 8 away; "<=" lets the later
        // one, 32, win.
        if (Distance(tileSize, size) <= Distance(best, size)) {
            best = tileSize;
            chosen = i;
        }
    }
    const TexTileSet& set = g_table.sets[chosen < 0 ? 0 : chosen];
    DxTexHandle page = TexTileSet_GetTile(&set, index, x, y);
    if (!page) return nullptr;
    *width = *height = set.tileSize;
    // The size reported is the set's own, not the one asked for, so a caller needing the exact
    // size must scale.
    return page;
}

int32_t FontExList_Load(TexTileSetDesc* descs) {
    FileText text;
    if (!text.Load("grpdat/FontEx/FontExList.csv")) return 0;
    CsvCellTable table(text.Data(), text.Size());
    int32_t count = 0;
    for (; count < kFontExListMax; ++count) {
        const char* size = table.GetCell(0, count);
        const char* name = table.GetCell(1, count);
        const char* pages = table.GetCell(2, count);
        // The first row lacking a cell ends the list, and rows after it are not read.
        if (!size || !name || !pages) break;
        // The caller's array must hold kFontExListMax entries. A size or page count that is not a
        // number becomes 0, which makes TexTileSet_Load fail and with it the whole table.
        TexTileSetDesc& desc = descs[count];
        desc.tileSize = int32_t(std::strtol(size, nullptr, 10));
        desc.baseName[0] = '\0';
        std::strncat(desc.baseName, name, kTexTileBaseNameLength - 1);
        desc.pageCount = int32_t(std::strtol(pages, nullptr, 10));
    }
    return count;
}

bool FontExList_Build() {
    TexTileSetDesc descs[kFontExListMax];
    const int32_t count = FontExList_Load(descs);
    // Without a list the count is 0, so an earlier table is still released and the answer is true.
    return TexTileTable_Load(descs, count);
}

void FontExList_Release() { TexTileTable_Release(); }

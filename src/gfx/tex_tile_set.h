// Texture tile sets: pictures of equal square tiles (glyphs of the system
// graphic font, icons) stored as pages "%s_%03d" (base name, page from 0).
// A tile table holds sets of several sizes; a caller asks for tile n near a
// wanted size and gets the page and the tile's place on it.
#pragma once
#include <cstdint>

#include "gfx/dx_texture.h"

struct TexTileSet {
    DxTexHandle* pages = nullptr;
    int32_t pageCount = 0;
    int32_t tileSize = 0;
    int32_t columns = 0;
    int32_t rows = 0;
};

struct TexTileTable {
    TexTileSet* sets = nullptr;
    int32_t count = 0;
};

constexpr int32_t kTexTileBaseNameLength = 260;
struct TexTileSetDesc {
    int32_t tileSize = 0;
    char baseName[kTexTileBaseNameLength] = {};
    int32_t pageCount = 0;
};

// The page name of a base name and page number ("%s_%03d").
void TexTileSet_PageName(char* out, uint32_t capacity, const char* baseName, int32_t page);

bool TexTileSet_Load(TexTileSet* set, int32_t tileSize, const char* baseName, int32_t pageCount);
void TexTileSet_Release(TexTileSet* set);
DxTexHandle TexTileSet_GetTile(const TexTileSet* set, int32_t index, int32_t* x, int32_t* y);

// The process-wide table.
TexTileTable* TexTileTable_Get();
bool TexTileTable_Load(const TexTileSetDesc* descs, int32_t count);
void TexTileTable_Release();
// Tile index from the set nearest to size (an exact size is passed over; the
// later of equally near sets wins; set 0 when none competes).
DxTexHandle TexAtlas_FindEntry(int32_t index, int32_t size, int32_t* x, int32_t* y, int32_t* width,
                               int32_t* height);

// The image-font list "grpdat/FontEx/FontExList.csv": rows of tile size,
// base name and page count, at most 8.
constexpr int32_t kFontExListMax = 8;
int32_t FontExList_Load(TexTileSetDesc* descs);
// Loads the process-wide tile table from the list (empty without one).
bool FontExList_Build();
void FontExList_Release();

/*
 * Shares one 256 x 512 texture among many small palettes by handing out runs of rows, and falls
 * back to separate textures when no run is free. Take finds a gap, wraps the shared texture in a
 * new handle and records a band under that handle's tex pointer; the other functions look the band
 * up by the same pointer. Give drops the record, and once no band is left it releases the shared
 * texture too.
 */
#include "gfx/palette_atlas.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/gpu/gpu_objects.h"

namespace {
struct PaletteAtlasBand {
    const CDxTex* tex;
    int32_t firstRow;
    int32_t rows;
};

// The atlas's own handle (made with the first band, released with the
// last) and its bands by first row.
DxTexHandle g_paletteAtlas = nullptr;
std::vector<PaletteAtlasBand> g_paletteBands;

constexpr size_t kPaletteAtlasRowBytes = size_t(kDxPaletteAtlasWidth) * 4;

const PaletteAtlasBand* AtlasBandOf(const CDxTex* tex) {
    for (const PaletteAtlasBand& band : g_paletteBands)
        if (band.tex == tex) return &band;
    return nullptr;
}

// The first row of the lowest gap of `rows` rows; -1 when there is none.
int32_t AtlasFreeRow(int32_t rows) {
    // Relies on the bands being sorted by first row. With bands at rows 0-3 and 10-11, a request
    // for 6 rows gets row 4, while one for 7 skips that gap and gets row 12.
    int32_t row = 0;
    for (const PaletteAtlasBand& band : g_paletteBands) {
        if (band.firstRow - row >= rows) return row;
        row = band.firstRow + band.rows;
    }
    return kDxPaletteAtlasRows - row >= rows ? row : -1;
}

DxTexHandle AtlasOwnTexture(int32_t rows) { return DxTex_CreateManaged(kDxPaletteAtlasWidth, rows, kDxFmtA8R8G8B8); }
}  // namespace

DxTexHandle DxPaletteAtlas_Take(int32_t rows) {
    if (rows <= 0) return nullptr;
    if (!g_paletteAtlas) g_paletteAtlas = AtlasOwnTexture(kDxPaletteAtlasRows);
    const int32_t row = g_paletteAtlas ? AtlasFreeRow(rows) : -1;
    GpuTexture* texture = DxTex_GetTexture(g_paletteAtlas);
    if (row < 0 || !texture) return AtlasOwnTexture(rows);
    texture->AddRef();
    DxTexHandle band = DxTex_Wrap(texture, kDxPaletteAtlasWidth, rows);
    if (!band) return nullptr;
    const PaletteAtlasBand entry{band->tex, row, rows};
    // Inserting at the sorted place keeps the order that AtlasFreeRow walks in; out of order, it
    // could hand out rows already in use.
    g_paletteBands.insert(std::upper_bound(g_paletteBands.begin(), g_paletteBands.end(), entry,
                                           [](const PaletteAtlasBand& a, const PaletteAtlasBand& b) {
                                               return a.firstRow < b.firstRow;
                                           }),
                          entry);
    return band;
}

void DxPaletteAtlas_Write(DxTexHandle handle, const uint8_t* pixels, int32_t rows) {
    if (!handle || !pixels) return;
    const PaletteAtlasBand* band = AtlasBandOf(handle->tex);
    DxTexHandle target = band ? g_paletteAtlas : handle;
    const int32_t firstRow = band ? band->firstRow : 0;
    // The count is cut to the band's own rows, so a longer palette cannot run into the next
    // owner's band.
    rows = std::min(rows, band ? band->rows : DxTex_GetHeight(handle));
    auto* bits = static_cast<uint8_t*>(DxTex_Lock(target));
    if (!bits) return;
    // Source rows are packed at 1024 bytes, while the texture may have a wider pitch.
    const size_t pitch = size_t(std::max(DxTex_GetPitch(target), int32_t(kPaletteAtlasRowBytes)));
    for (int32_t y = 0; y < rows; ++y)
        std::memcpy(bits + size_t(firstRow + y) * pitch, pixels + size_t(y) * kPaletteAtlasRowBytes,
                    kPaletteAtlasRowBytes);
    DxTex_Unlock(target);
}

void DxPaletteAtlas_Give(DxTexHandle handle) {
    if (!handle) return;
    const CDxTex* tex = handle->tex;
    // The record goes before the handle, so no band stays listed under a pointer that a later
    // texture could reuse.
    std::erase_if(g_paletteBands, [tex](const PaletteAtlasBand& band) { return band.tex == tex; });
    DxTex_Release(handle);
    if (g_paletteBands.empty() && g_paletteAtlas) {
        DxTex_Release(g_paletteAtlas);
        g_paletteAtlas = nullptr;
    }
}

bool DxPaletteAtlas_IsBand(const CDxTex* tex) { return tex && AtlasBandOf(tex); }

int32_t DxPaletteAtlas_FirstRow(const CDxTex* tex) {
    const PaletteAtlasBand* band = tex ? AtlasBandOf(tex) : nullptr;
    return band ? band->firstRow : 0;
}

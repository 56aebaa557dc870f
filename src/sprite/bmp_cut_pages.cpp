/*
 * Fills the 256 x 256 pages of a cut-bitmap set from its cells and lays palettes out as texture
 * rows. PAni_BuildPagePixels chooses the page formats, stores the palette pair, cleans the
 * palettes, makes the palette texture and then copies the cells, each through WriteCell. Cell
 * pixels are read in sequence, so a cell's bytes are found by adding up the sizes before it. Once
 * no page depends on a palette, the source pixels are freed and later calls stop after the palette
 * steps.
 */
#include "sprite/bmp_cut_pages.h"

#include <algorithm>

#include "files/byte_order.h"

namespace {

constexpr int kCutPage = kBmpCutPageSize;

enum PixelMode { PixelMode_Indices = 0, PixelMode_AlphaMask = 1, PixelMode_IndexAlpha = 2 };

// Palette entries are red, green, blue, alpha.
struct Rgba {
    uint8_t r, g, b, a;
};

Rgba Entry(const uint8_t* palette, int index) {
    const uint8_t* e = palette + index * 4;
    return {e[0], e[1], e[2], e[3]};
}

// An 8-bit channel squeezed to five bits stays visible when it was not 0.
uint16_t Channel5(uint8_t c) { return c >> 3 ? uint16_t(c >> 3) : uint16_t(c ? 1 : 0); }

struct CellSource {
    int32_t kind;
    const uint8_t* pixels;
    const uint8_t* palette;  // null for 32-bit colour
    int width, height;
};

// The colour of one source pixel of a colour page.
Rgba SourceColour(const CellSource& s, int x, int y) {
    const int i = y * s.width + x;
    if (!s.palette) {
        // Colour pixels are stored blue first, so red and blue change places here.
        const uint8_t* p = s.pixels + i * 4;
        return {p[2], p[1], p[0], p[3]};
    }
    const uint8_t index = s.pixels[i];
    switch (s.kind) {
        // The pixel byte is the alpha itself; the colour is the image's single entry.
        case BmpCutKind_AlphaMask: {
            const Rgba c = Entry(s.palette, 0);
            return {c.r, c.g, c.b, index};
        }
        case BmpCutKind_OwnIndexAlpha:
        case BmpCutKind_SetIndexAlpha: {
            const Rgba c = Entry(s.palette, index);
            // The alpha plane starts after all width * height indices: in a 16 x 64 cell, pixel 5
            // has its alpha at byte 1029.
            return {c.r, c.g, c.b, s.pixels[s.width * s.height + i]};
        }
        default: {
            const Rgba c = Entry(s.palette, index);
            // The palette's own alpha is ignored here: index 0 is transparent and the others are
            // opaque.
            return {c.r, c.g, c.b, uint8_t(index ? 255 : 0)};
        }
    }
}

PixelMode ModeOf(int32_t kind) {
    if (kind == BmpCutKind_AlphaMask) return PixelMode_AlphaMask;
    if (kind == BmpCutKind_OwnIndexAlpha || kind == BmpCutKind_SetIndexAlpha) return PixelMode_IndexAlpha;
    return PixelMode_Indices;
}

void WriteCell(BmpCutPage& page, const BmpCutPlacement& at, const CellSource& s) {
    const int bpp = BmpCut_BytesPerPixel(page.format);
    // ModeOf also answers PixelMode_Indices for 32-bit colour, so the palette pointer is what
    // tells the two apart.
    const bool indices = s.palette && ModeOf(s.kind) == PixelMode_Indices;
    // Index pages only take plain indices.
    if (page.format != BmpCutPage_A8R8G8B8 && !indices) return;
    for (int y = 0; y < at.height; ++y)
        for (int x = 0; x < at.width; ++x) {
            // The caller has checked that the placement lies inside the page; nothing here clips.
            uint8_t* out = page.pixels.data() + ((at.y + y) * kCutPage + at.x + x) * bpp;
            const uint8_t index = s.palette ? s.pixels[y * s.width + x] : 0;
            if (page.format == BmpCutPage_A8) {
                *out = index;
                continue;
            }
            const Rgba c = SourceColour(s, x, y);
            if (page.format == BmpCutPage_A1R5G5B5) {
                // Index 0 leaves the top bit, the alpha, clear. Red 255, green 0, blue 4 at
                // another index gives 0x8000 + (31 << 10) + 1 = 0xFC01.
                Le_WriteU16(out, uint16_t(Channel5(c.b) | Channel5(c.g) << 5 | Channel5(c.r) << 10 | (index ? 0x8000 : 0)));
                continue;
            }
            out[0] = c.b;
            out[1] = c.g;
            out[2] = c.r;
            out[3] = c.a;
        }
}

// Leaves alpha alone, and a second run changes nothing, so a palette that stands in the list twice
// comes out the same.
void CleanPalette(BmpCutPalette& p) {
    p[0] = p[1] = p[2] = 0;
    for (int k = 1; k < 256; ++k) {
        uint8_t* e = p.data() + k * 4;
        if (!e[0] && !e[1] && !e[2]) e[0] = e[1] = e[2] = 1;
    }
}

}  // namespace

void PAni_MakePaletteTexturePixels(const BmpCutPalette* const* palettes, int count, PaletteTexture* texture) {
    // Rows of null palettes keep what they held.
    std::vector<uint8_t> pixels = texture->Pixels();
    // A texture without pixels yet starts out as zeros, so rows that are not given are transparent
    // black.
    pixels.resize(size_t(256 * kBmpCutPaletteRows * 4), 0);
    count = std::min(count, kBmpCutPaletteRows);
    const int half = count / 2;
    for (int i = 0; i < count; ++i) {
        if (!palettes[i]) continue;
        // Palettes i and i + half land in neighbouring rows: with 16 palettes, 0 and 8 go to rows
        // 0 and 1, 1 and 9 to rows 2 and 3.
        const int row = i < half ? 2 * i : 2 * (i - half) + 1;
        uint8_t* out = pixels.data() + row * 256 * 4;
        for (int k = 0; k < 256; ++k) {
            const Rgba c = Entry(palettes[i]->data(), k);
            out[k * 4] = c.b;
            out[k * 4 + 1] = c.g;
            out[k * 4 + 2] = c.r;
            out[k * 4 + 3] = k == 0 ? 0 : c.a;
        }
    }
    texture->SetPixels(std::move(pixels));
}

int PAni_SetPalettePair(BmpCutImageSet* set, const BmpCutPalette* a, const BmpCutPalette* b) {
    if (!set || !a) return 0;
    // Both palettes are copied, so the caller's may change or go away afterwards.
    set->firstPalette = *a;
    set->secondPalette = b ? *b : *a;
    return 1;
}

int PAni_BuildPagePixels(BmpCutImageSet* set, BmpCutPalette* const* palettes, int count, bool indexShader) {
    // A count of 0 has to stop here, because entry 0 of the list is read below without a further
    // test.
    if (!set || !set->loaded || count <= 0) return 0;
    // Pages whose cells' pixels were let go are kept: they hold indices or
    // colours, which no palette changes; only the palette steps run again.
    const bool keepPages = set->pixelsReleased;
    if (!keepPages) {
        set->pages.assign(size_t(set->pageCount), {});
        for (int p = 0; p < set->pageCount; ++p) {
            BmpCutPage& page = set->pages[size_t(p)];
            const bool indexPage = uint32_t(p) < set->palettedPageLimit;
            page.format = indexPage ? (indexShader ? BmpCutPage_A8 : BmpCutPage_A1R5G5B5) : BmpCutPage_A8R8G8B8;
            page.pixels.assign(size_t(kCutPage * kCutPage * BmpCut_BytesPerPixel(page.format)), 0);
        }
    }
    const int half = count / 2;
    // Runs before the cleaning, so the set's pair keeps the colours as given while the texture
    // rows get the cleaned ones. Without a first palette the set keeps the pair it has.
    if (palettes[0]) PAni_SetPalettePair(set, palettes[0], palettes[half] ? palettes[half] : palettes[0]);
    for (int i = 0; i < count; ++i)
        if (palettes[i]) CleanPalette(*palettes[i]);
    // Gaps at the start of either half are filled in a copy, so the caller's list keeps its nulls.
    std::vector<const BmpCutPalette*> used(palettes, palettes + count);
    if (!used[0]) used[0] = &set->firstPalette;
    if (!used[size_t(half)]) used[size_t(half)] = &set->secondPalette;
    PAni_MakePaletteTexturePixels(used.data(), count, &set->paletteTexture);
    if (keepPages) return 1;
    for (int n = 0; n < kBmpCutMaxImages; ++n) {
        if (set->imageIndex[n] < 0 || set->pixels[n].empty()) continue;
        const BmpCutImage& image = set->images[size_t(set->imageIndex[n])];
        if (!image.HasPixels()) continue;
        const int32_t kind = image.Kind();
        // Colour cells need no palette, kinds with their own entries point into the pool, and the
        // rest use the set's first palette.
        const uint8_t* palette = kind == BmpCutKind_Colour ? nullptr
                                 : image.palettePosition >= 0 && kind != BmpCutKind_SetIndices && kind != BmpCutKind_SetIndexAlpha
                                     ? set->palettePool.data() + image.palettePosition * 4
                                     : set->firstPalette.data();
        size_t at = 0;
        for (int i = 0; i < image.cellCount; ++i) {
            const BmpCutCell& cell = set->cells[size_t(image.firstCell + i)];
            const BmpCutPlacement place = BmpCut_PlaceCell(cell, set->gridUnit);
            if (cell.flag != 0) continue;
            const size_t bytes = size_t(BmpCut_CellBytes(kind, place.width, place.height));
            // Too few bytes remain for this cell, so the rest of the image is dropped before
            // anything is read past the end.
            if (at + bytes > set->pixels[n].size()) break;
            if (place.page < set->pageCount && place.x + place.width <= kCutPage && place.y + place.height <= kCutPage)
                WriteCell(set->pages[size_t(place.page)], place,
                          {kind, set->pixels[n].data() + at, palette, place.width, place.height});
            // Advances even when the cell did not fit its page, so the next cell still starts at
            // its own bytes.
            at += bytes;
        }
    }
    // Index and colour pages are all the cell cache reads from now on, and
    // no palette changes them: the cells' own pixels (as large again as the
    // pages) are let go. Pages resolved through a palette keep them.
    const bool paletteFree = std::none_of(set->pages.begin(), set->pages.end(),
                                          [](const BmpCutPage& page) { return page.format == BmpCutPage_A1R5G5B5; });
    if (paletteFree) {
        // Swapping with an empty vector gives the memory back, where clear() would keep the
        // capacity.
        for (std::vector<uint8_t>& pixels : set->pixels) std::vector<uint8_t>().swap(pixels);
        set->pixelsReleased = true;
    }
    return 1;
}

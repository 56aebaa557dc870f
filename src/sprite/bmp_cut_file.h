// Cut-bitmap image sets ("BMP Cutter3" files): a character's sprites cut into
// strips one grid unit thick and packed into 256 x 256 pages. The reader turns
// a whole file into a BmpCutImageSet; the writer lays a set out as a file
// again. Offsets, counts and page coordinates are checked against the file so
// that a broken file is refused instead of read out of bounds.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "sprite/palette_texture.h"

inline constexpr int kBmpCutMaxImages = 3000;
inline constexpr int kBmpCutHeadSize = 72;
inline constexpr int kBmpCutHeaderSize = 20272;
inline constexpr int kBmpCutPageSize = 256;
// The foot point of a character canvas; file offsets are relative to the
// canvas corner, in-memory offsets to the foot.
inline constexpr int kBmpCutFootX = 128;
inline constexpr int kBmpCutFootY = 224;

enum BmpCutKind : int32_t {
    BmpCutKind_SetIndices = 0,   // 8-bit indices into the set's first palette
    BmpCutKind_Colour = 1,       // 32-bit blue, green, red, alpha
    BmpCutKind_OwnIndices = 2,   // 8-bit indices into the image's 256 entries
    BmpCutKind_AlphaMask = 3,    // 8-bit alpha of the image's single colour
    BmpCutKind_OwnIndexAlpha = 4,  // indices then alpha, image's palette
    BmpCutKind_SetIndexAlpha = 5,  // indices then alpha, set's first palette
};

using BmpCutPalette = std::array<uint8_t, 256 * 4>;  // red, green, blue, alpha

// The palette a set has until the character's palettes are given: entry i is
// grey i, opaque, except entry 0 which is transparent.
BmpCutPalette BmpCut_GreyRamp();

struct BmpCutCell {
    int16_t x = 0;  // strip position relative to the foot point
    int16_t y = 0;
    int32_t slot = 0;   // page x cells-per-page + column x cells-per-row + row
    int8_t strip = 0;   // > 0: vertical, that many units high; < 0: horizontal
    int8_t flag = 0;
};

// An image's bounding rectangle on the character canvas (foot point at 128,
// 224), edges inclusive.
struct BmpCutBounds {
    int32_t left = 0, top = 0, right = -1, bottom = -1;
    int64_t Width() const { return int64_t(right) - left + 1; }
    int64_t Height() const { return int64_t(bottom) - top + 1; }
    // Whether a texture of the rectangle can be made and placed: 1 to
    // maxSize pixels each way, with the corner within reach of the canvas.
    // A broken file can give any four numbers.
    bool IsDrawable(int32_t maxSize) const;
};

inline constexpr int kBmpCutNameBytes = 32;

struct BmpCutImage {
    // Head: name text at 0, kind at 32, has-pixels word at 44, bounding
    // rectangle (left, top, right, bottom) at 48, first cell at 64, cell
    // count at 68.
    std::array<uint8_t, kBmpCutHeadSize> head{};
    int32_t palettePosition = -1;  // first entry in the set's palette pool
    int32_t firstCell = 0;
    int32_t cellCount = 0;
    int32_t pixelMarker = -1;  // -1 no pixels, 0 pixels
    int32_t Kind() const;
    bool HasPixels() const;
    BmpCutBounds Bounds() const;
    void SetBounds(const BmpCutBounds& bounds);
    // The name text, up to its first zero byte.
    std::array<char, kBmpCutNameBytes> Name() const;
    void SetName(const char* name);
};

// Pixel layouts of the 256 x 256 pages. Colour layouts are blue, green, red,
// alpha in memory (16-bit ones little-endian words).
enum BmpCutPageFormat : int32_t {
    BmpCutPage_A8 = 0,        // palette indices, recoloured by the palette shader
    BmpCutPage_A1R5G5B5 = 1,  // indices resolved through the first palette
    BmpCutPage_A8R8G8B8 = 2,
};

struct BmpCutPage {
    BmpCutPageFormat format = BmpCutPage_A8R8G8B8;
    std::vector<uint8_t> pixels;
};

inline int BmpCut_BytesPerPixel(BmpCutPageFormat format) {
    switch (format) {
        case BmpCutPage_A8: return 1;
        case BmpCutPage_A1R5G5B5: return 2;
        default: return 4;
    }
}

struct BmpCutImageSet {
    int32_t imageCount = 0;
    int32_t pageCount = 0;
    uint32_t palettedPageLimit = 0;  // pages below it hold palette indices
    BmpCutPalette firstPalette = BmpCut_GreyRamp();
    BmpCutPalette secondPalette = BmpCut_GreyRamp();
    std::array<int32_t, kBmpCutMaxImages> imageIndex;  // -1 = no image
    std::array<int32_t, kBmpCutMaxImages> imagePixelSize{};
    int32_t gridUnit = 0;
    std::vector<BmpCutImage> images;
    std::vector<BmpCutCell> cells;
    std::vector<uint8_t> palettePool;  // 4-byte entries
    bool loaded = false;
    std::array<std::vector<uint8_t>, kBmpCutMaxImages> pixels;
    // Set once pages that no palette changes were built: the pixels above
    // are let go and the pages are never built again.
    bool pixelsReleased = false;
    // Pages stay in memory (the cell cache copies cells out of them); the
    // palette rows become a texture on the game thread.
    std::vector<BmpCutPage> pages;
    PaletteTexture paletteTexture;

    BmpCutImageSet() { imageIndex.fill(-1); }
};

// Image number n of the set, or null when there is no set or no such image.
const BmpCutImage* BmpCut_Image(const BmpCutImageSet* set, int32_t n);

// Where a cell lies on its page, worked out from its slot and strip.
struct BmpCutPlacement {
    int page = 0, x = 0, y = 0, width = 0, height = 0;
};

int BmpCut_CellsPerRow(int gridUnit);
BmpCutPlacement BmpCut_PlaceCell(const BmpCutCell& cell, int gridUnit);
// Pixel bytes of a w x h cell of the given kind.
int BmpCut_CellBytes(int32_t kind, int width, int height);

struct BmpCutMeasure {
    int imageCount = 0;
    int totalCells = 0;
    int totalPaletteEntries = 0;
    std::array<int32_t, kBmpCutMaxImages> pixelSize{};
};

// Counts what a conversion will allocate; 0 images for a file that is not a
// well-formed cut-bitmap file.
int BmpCut_MeasureFile(const uint8_t* data, size_t size, BmpCutMeasure* out);
std::unique_ptr<BmpCutImageSet> BmpCut_Convert(const uint8_t* data, size_t size);
bool BmpCut_IsCutFile(const uint8_t* data, size_t size);

// Lays the set out as a file: header, images in number order (head, own
// palette, cell pixels), then the cell table.
std::vector<uint8_t> BmpCut_Write(const BmpCutImageSet& set);

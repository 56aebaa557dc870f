// Windows bitmaps: the two headers every reader parses, and the writer of the
// 8-bit palette pictures the game ships (the online menus' dot faces). The
// picture decoder that turns any bitmap into ARGB pixels is Bmp_Decode
// (image_pixels.h); both read the headers here.
//
// Layout, little-endian:
//   0     2     "BM"
//   2     4     file size
//   6     2+2   reserved
//   10    4     pixel-data offset
//   14    40    the information header: size (40), width, height (positive:
//               bottom row first), planes, bits per pixel, compression,
//               image size, resolutions, colours used, colours important
//   54    ...   the colour table, (blue, green, red, reserved) per entry
//   then the rows, each padded to a multiple of 4 bytes.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

constexpr uint32_t kBmpFileHeaderSize = 14;
constexpr uint32_t kBmpInfoHeaderSize = 40;
constexpr uint32_t kBmpHeadersSize = kBmpFileHeaderSize + kBmpInfoHeaderSize;
constexpr uint32_t kBmpPaletteEntries = 256;
// Where the rows of an 8-bit picture with a whole colour table begin.
constexpr uint32_t kBmp8PixelOffset = kBmpHeadersSize + 4 * kBmpPaletteEntries;
constexpr uint32_t kBmpCompressionNone = 0;
constexpr uint32_t kBmpCompressionBitfields = 3;

struct BmpFileHeader {
    uint16_t type = 0;
    uint32_t fileSize = 0;
    uint16_t reserved1 = 0;
    uint16_t reserved2 = 0;
    uint32_t pixelOffset = 0;
};

struct BmpInfoHeader {
    uint32_t size = 0;
    int32_t width = 0;
    int32_t height = 0;
    uint16_t planes = 0;
    uint16_t bitsPerPixel = 0;
    uint32_t compression = 0;
    uint32_t imageSize = 0;
    int32_t xResolution = 0;
    int32_t yResolution = 0;
    uint32_t coloursUsed = 0;
    uint32_t coloursImportant = 0;
};

// Both headers as the file gives them; false unless the data starts with
// "BM" and holds both headers whole. Nothing else is checked here.
bool Bmp_ReadHeaders(const uint8_t* data, uint32_t size, BmpFileHeader* file, BmpInfoHeader* info);

// The bytes of one row: width pixels of `bits` each, rounded up to 4.
constexpr uint64_t Bmp_RowStride(int64_t width, uint32_t bits) { return (uint64_t(width) * bits / 8 + 3) & ~uint64_t(3); }

// An 8-bit picture of width x height palette indices (top row first, width a
// row): both headers, the 256 colours (ARGB words; alpha goes into the
// reserved byte), and the rows bottom row first, each padded to its stride.
// Exactly kBmp8PixelOffset + height x stride bytes, the pixel data right
// after the colour table. Empty for a size that is not positive.
std::vector<uint8_t> Bmp_Encode8(int32_t width, int32_t height, const std::vector<uint8_t>& indices,
                                 const std::array<uint32_t, kBmpPaletteEntries>& colours);

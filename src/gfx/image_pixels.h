// Pictures decoded into memory, one reader per file format (and the PNG
// writer for screenshots). Pixels are ARGB words, top row first, which is the
// layout of the A8R8G8B8 textures they are copied into.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

struct ImagePixels {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t> argb;
};

// Each reader answers false for data it does not recognise or cannot decode
// (truncated, unsupported layout, absurd size); out is then left empty.
bool Png_Decode(const uint8_t* data, uint32_t size, ImagePixels* out);
bool Bmp_Decode(const uint8_t* data, uint32_t size, ImagePixels* out);
bool Tga_Decode(const uint8_t* data, uint32_t size, ImagePixels* out);
bool Dds_Decode(const uint8_t* data, uint32_t size, ImagePixels* out);

// Decodes whichever of the four formats the data holds (TGA has no signature
// and is tried last).
bool Image_Decode(const uint8_t* data, uint32_t size, ImagePixels* out);

// A PNG of the picture, RGB with alpha dropped (screenshots are opaque) or
// RGBA (font pages); false when libpng fails.
bool Png_Encode(const ImagePixels& image, std::vector<uint8_t>* out, bool keepAlpha = false);

// Pictures larger than this on either side are refused before any allocation.
constexpr int32_t kImageMaxSide = 8192;
inline bool Image_SizeAllowed(int64_t width, int64_t height) {
    return width > 0 && height > 0 && width <= kImageMaxSide && height <= kImageMaxSide;
}

// Windows bitmaps: uncompressed 8-bit (palette), 24-bit and 32-bit pictures,
// bottom-up or top-down.
#include "gfx/image_pixels.h"

#include "files/byte_order.h"

namespace {
constexpr uint32_t kFileHeaderSize = 14;
constexpr uint32_t kBiRgb = 0;
constexpr uint32_t kBiBitfields = 3;
}  // namespace

bool Bmp_Decode(const uint8_t* data, uint32_t size, ImagePixels* out) {
    *out = ImagePixels{};
    if (!data || size < kFileHeaderSize + 40 || data[0] != 'B' || data[1] != 'M') return false;
    const uint8_t* info = data + kFileHeaderSize;
    const uint32_t pixelOffset = Le_ReadU32(data + 10);
    const uint32_t infoSize = Le_ReadU32(info);
    const int32_t width = Le_ReadI32(info + 4);
    const int32_t rawHeight = Le_ReadI32(info + 8);
    const uint16_t bits = Le_ReadU16(info + 14);
    const uint32_t compression = Le_ReadU32(info + 16);
    uint32_t paletteCount = Le_ReadU32(info + 32);
    const bool topDown = rawHeight < 0;
    const int64_t height = topDown ? -int64_t(rawHeight) : rawHeight;
    if (infoSize < 40 || !Image_SizeAllowed(width, height)) return false;
    if (!(compression == kBiRgb || (compression == kBiBitfields && bits == 32))) return false;
    if (bits != 8 && bits != 24 && bits != 32) return false;

    const uint64_t stride = (uint64_t(width) * bits / 8 + 3) & ~uint64_t(3);
    if (pixelOffset > size || stride * uint64_t(height) > size - pixelOffset) return false;
    std::vector<uint32_t> palette;
    if (bits == 8) {
        if (paletteCount == 0 || paletteCount > 256) paletteCount = 256;
        const uint64_t paletteStart = kFileHeaderSize + uint64_t(infoSize);
        if (paletteStart + paletteCount * 4 > pixelOffset) return false;
        palette.resize(256, 0xFF000000u);
        for (uint32_t i = 0; i < paletteCount; ++i) palette[i] = 0xFF000000u | (Le_ReadU32(data + paletteStart + i * 4) & 0xFFFFFFu);
    }

    out->width = width;
    out->height = int32_t(height);
    out->argb.resize(size_t(width) * size_t(height));
    for (int64_t row = 0; row < height; ++row) {
        const uint8_t* src = data + pixelOffset + stride * uint64_t(topDown ? row : height - 1 - row);
        uint32_t* dst = out->argb.data() + row * width;
        for (int32_t x = 0; x < width; ++x) {
            if (bits == 8) {
                dst[x] = palette[src[x]];
            } else if (bits == 24) {
                const uint8_t* p = src + x * 3;
                dst[x] = 0xFF000000u | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
            } else {
                // 32-bit bitmaps carry no alpha that Windows reads: opaque.
                dst[x] = 0xFF000000u | (Le_ReadU32(src + x * 4) & 0xFFFFFFu);
            }
        }
    }
    return true;
}

// Windows bitmaps: uncompressed 8-bit (palette), 24-bit and 32-bit pictures,
// bottom-up or top-down.
#include "gfx/image_pixels.h"

#include "files/byte_reader.h"

namespace {
constexpr uint32_t kFileHeaderSize = 14;
constexpr uint32_t kBiRgb = 0;
constexpr uint32_t kBiBitfields = 3;
}  // namespace

bool Bmp_Decode(const uint8_t* data, uint32_t size, ImagePixels* out) {
    *out = ImagePixels{};
    ByteReader in(data, size);
    const uint8_t* magic = in.Bytes(2);
    if (!magic || magic[0] != 'B' || magic[1] != 'M') return false;
    in.Skip(8);  // file size, two reserved words
    const uint32_t pixelOffset = in.LeU32();
    // The 40-byte information header.
    const uint32_t infoSize = in.LeU32();
    const int32_t width = in.LeI32();
    const int32_t rawHeight = in.LeI32();
    in.Skip(2);  // planes
    const uint16_t bits = in.LeU16();
    const uint32_t compression = in.LeU32();
    in.Skip(12);  // image size, resolution
    uint32_t paletteCount = in.LeU32();
    in.Skip(4);  // important colours
    if (in.Failed()) return false;
    const bool topDown = rawHeight < 0;
    const int64_t height = topDown ? -int64_t(rawHeight) : rawHeight;
    if (infoSize < 40 || !Image_SizeAllowed(width, height)) return false;
    if (!(compression == kBiRgb || (compression == kBiBitfields && bits == 32))) return false;
    if (bits != 8 && bits != 24 && bits != 32) return false;

    const uint64_t stride = (uint64_t(width) * bits / 8 + 3) & ~uint64_t(3);
    ByteReader pixels(data, size);
    pixels.Seek(pixelOffset);
    const uint8_t* rows = pixels.Bytes(stride * uint64_t(height));
    if (!rows) return false;
    std::vector<uint32_t> palette;
    if (bits == 8) {
        if (paletteCount == 0 || paletteCount > 256) paletteCount = 256;
        // The palette follows the information header and ends before the pixels.
        ByteReader entries(data, pixelOffset);
        entries.Seek(kFileHeaderSize + uint64_t(infoSize));
        palette.resize(256, 0xFF000000u);
        for (uint32_t i = 0; i < paletteCount; ++i) palette[i] = 0xFF000000u | (entries.LeU32() & 0xFFFFFFu);
        if (entries.Failed()) return false;
    }

    out->width = width;
    out->height = int32_t(height);
    out->argb.resize(size_t(width) * size_t(height));
    for (int64_t row = 0; row < height; ++row) {
        const uint8_t* src = rows + stride * uint64_t(topDown ? row : height - 1 - row);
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

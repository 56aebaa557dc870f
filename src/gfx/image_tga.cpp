// Targa pictures: true-colour 24- and 32-bit, plain or run-length encoded.
#include "gfx/image_pixels.h"

#include "files/byte_order.h"

#include <algorithm>

namespace {
constexpr uint32_t kHeaderSize = 18;
constexpr uint8_t kTypeTrueColour = 2;
constexpr uint8_t kTypeTrueColourRle = 10;
constexpr uint8_t kOriginTop = 0x20;

uint32_t ReadPixel(const uint8_t* p, int bytes) {
    const uint32_t alpha = bytes == 4 ? uint32_t(p[3]) << 24 : 0xFF000000u;
    return alpha | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
}
}  // namespace

bool Tga_Decode(const uint8_t* data, uint32_t size, ImagePixels* out) {
    *out = ImagePixels{};
    if (!data || size < kHeaderSize) return false;
    const uint8_t idLength = data[0];
    const uint8_t colourMapType = data[1];
    const uint8_t type = data[2];
    const int32_t width = Le_ReadU16(data + 12);
    const int32_t height = Le_ReadU16(data + 14);
    const int bytes = data[16] / 8;
    const bool topDown = (data[17] & kOriginTop) != 0;
    if (colourMapType != 0 || (type != kTypeTrueColour && type != kTypeTrueColourRle)) return false;
    if ((data[16] != 24 && data[16] != 32) || !Image_SizeAllowed(width, height)) return false;

    const size_t count = size_t(width) * size_t(height);
    std::vector<uint32_t> linear(count);
    const uint8_t* p = data + kHeaderSize + idLength;
    const uint8_t* end = data + size;
    if (p > end) return false;
    if (type == kTypeTrueColour) {
        if (size_t(end - p) < count * size_t(bytes)) return false;
        for (size_t i = 0; i < count; ++i, p += bytes) linear[i] = ReadPixel(p, bytes);
    } else {
        size_t i = 0;
        while (i < count) {
            if (p >= end) return false;
            const uint8_t packet = *p++;
            const size_t run = size_t(packet & 0x7F) + 1;
            if (run > count - i) return false;
            if (packet & 0x80) {
                if (end - p < bytes) return false;
                const uint32_t colour = ReadPixel(p, bytes);
                p += bytes;
                for (size_t k = 0; k < run; ++k) linear[i++] = colour;
            } else {
                if (size_t(end - p) < run * size_t(bytes)) return false;
                for (size_t k = 0; k < run; ++k, p += bytes) linear[i++] = ReadPixel(p, bytes);
            }
        }
    }
    out->width = width;
    out->height = height;
    out->argb.resize(count);
    for (int32_t row = 0; row < height; ++row) {
        const uint32_t* src = linear.data() + size_t(topDown ? row : height - 1 - row) * size_t(width);
        std::copy(src, src + width, out->argb.data() + size_t(row) * size_t(width));
    }
    return true;
}

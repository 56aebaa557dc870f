// Targa pictures: true-colour 24- and 32-bit, plain or run-length encoded.
#include "gfx/image_pixels.h"

#include "files/byte_reader.h"

#include <algorithm>

namespace {
constexpr uint8_t kTypeTrueColour = 2;
constexpr uint8_t kTypeTrueColourRle = 10;
constexpr uint8_t kOriginTop = 0x20;

// Bytes are stored blue, green, red, then alpha if there are four. A 24-bit pixel is made opaque:
// 10 20 30 becomes 0xFF302010.
uint32_t ReadPixel(const uint8_t* p, int bytes) {
    const uint32_t alpha = bytes == 4 ? uint32_t(p[3]) << 24 : 0xFF000000u;
    return alpha | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
}
}  // namespace

bool Tga_Decode(const uint8_t* data, uint32_t size, ImagePixels* out) {
    *out = ImagePixels{};
    ByteReader in(data, size);
    const uint8_t idLength = in.U8();
    const uint8_t colourMapType = in.U8();
    const uint8_t type = in.U8();
    // Three bytes are read by now; skipping nine reaches offset 12, where the width is stored.
    in.Skip(9);  // colour map, origin
    const int32_t width = in.LeU16();
    const int32_t height = in.LeU16();
    const uint8_t depth = in.U8();
    const bool topDown = (in.U8() & kOriginTop) != 0;
    if (in.Failed() || colourMapType != 0 || (type != kTypeTrueColour && type != kTypeTrueColourRle)) return false;
    if ((depth != 24 && depth != 32) || !Image_SizeAllowed(width, height)) return false;
    const int bytes = depth / 8;

    const size_t count = size_t(width) * size_t(height);
    std::vector<uint32_t> linear(count);
    // The optional id field lies between the 18-byte header and the pixels, so it has to be passed
    // before any are read.
    if (!in.Skip(idLength)) return false;
    if (type == kTypeTrueColour) {
        const uint8_t* p = in.Bytes(count * size_t(bytes));
        if (!p) return false;
        for (size_t i = 0; i < count; ++i, p += bytes) linear[i] = ReadPixel(p, bytes);
    } else {
        // Each packet byte holds a count less one in its low seven bits. 0x83 repeats the one
        // pixel that follows four times; 0x03 is followed by four separate pixels. The index runs
        // over the whole picture, so a packet may cross from one row into the next.
        size_t i = 0;
        while (i < count) {
            const uint8_t packet = in.U8();
            const size_t run = size_t(packet & 0x7F) + 1;
            // A run longer than the space left is refused, which keeps the writes below inside
            // linear.
            if (in.Failed() || run > count - i) return false;
            const uint8_t* p = in.Bytes((packet & 0x80) ? size_t(bytes) : run * size_t(bytes));
            if (!p) return false;
            if (packet & 0x80) {
                const uint32_t colour = ReadPixel(p, bytes);
                for (size_t k = 0; k < run; ++k) linear[i++] = colour;
            } else {
                for (size_t k = 0; k < run; ++k, p += bytes) linear[i++] = ReadPixel(p, bytes);
            }
        }
    }
    out->width = width;
    out->height = height;
    out->argb.resize(count);
    for (int32_t row = 0; row < height; ++row) {
        // Without the top flag the rows are stored bottom first: in a picture three rows high,
        // output row 0 comes from stored row 2.
        const uint32_t* src = linear.data() + size_t(topDown ? row : height - 1 - row) * size_t(width);
        std::copy(src, src + width, out->argb.data() + size_t(row) * size_t(width));
    }
    return true;
}

// DirectDraw surface files: the top level of uncompressed pictures described
// by channel masks (A8R8G8B8, X8R8G8B8, A1R5G5B5, R5G6B5 and the like) and of
// DXT1, DXT3 and DXT5 block-compressed pictures, decoded here.
#include "gfx/image_pixels.h"

#include "files/byte_reader.h"

#include <bit>

namespace {
constexpr uint32_t kHeaderEnd = 128;  // "DDS " and the 124-byte header
constexpr uint32_t kPixelFormatAt = 76;
constexpr uint32_t kPfAlphaPixels = 0x1;
constexpr uint32_t kPfFourCC = 0x4;
constexpr uint32_t kPfRgb = 0x40;

constexpr uint32_t FourCC(const char (&text)[5]) { return Le_Tag(text); }

// A channel taken out by its mask and scaled to 8 bits.
uint32_t Channel(uint32_t pixel, uint32_t mask) {
    // An absent channel would otherwise lead to a division by a maximum of 0.
    if (mask == 0) return 0;
    const int shift = std::countr_zero(mask);
    const uint32_t bits = uint32_t(std::popcount(mask));
    const uint32_t value = (pixel & mask) >> shift;
    // Shifting a 32-bit value by 32 is undefined, so a full mask has its own case.
    const uint32_t maximum = bits >= 32 ? 0xFFFFFFFFu : (1u << bits) - 1;
    // Rounded to the nearest: a 5-bit value of 16 gives (4080 + 15) / 31 = 132. The product is
    // taken in 64 bits because wide masks would overflow 32.
    return uint32_t((uint64_t(value) * 255 + maximum / 2) / maximum);
}

// The header's pixel format: how the pixels are stored.
struct PixelFormat {
    uint32_t flags = 0;
    uint32_t fourCC = 0;
    uint32_t bitCount = 0;
    uint32_t masks[4] = {};  // red, green, blue, alpha
};

bool DecodeMasked(ByteReader& in, int32_t width, int32_t height, const PixelFormat& pf, ImagePixels* out) {
    if (!(pf.flags & kPfRgb) || (pf.bitCount != 16 && pf.bitCount != 24 && pf.bitCount != 32)) return false;
    const uint32_t bytes = pf.bitCount / 8;
    // Rows are taken as packed, with no padding between them, and claimed in one piece before the
    // output is sized.
    const uint8_t* p = in.Bytes(size_t(width) * size_t(height) * bytes);
    if (!p) return false;
    // Alpha needs both the flag and a mask; otherwise each pixel is made opaque, as for X8R8G8B8.
    const bool hasAlpha = (pf.flags & kPfAlphaPixels) && pf.masks[3] != 0;
    out->argb.resize(size_t(width) * size_t(height));
    for (size_t i = 0; i < out->argb.size(); ++i, p += bytes) {
        // Three-byte pixels are put together byte by byte, since a 4-byte read would run past the
        // last one.
        const uint32_t pixel = bytes == 2 ? Le_ReadU16(p) : bytes == 3 ? (p[0] | p[1] << 8 | p[2] << 16) : Le_ReadU32(p);
        const uint32_t alpha = hasAlpha ? Channel(pixel, pf.masks[3]) : 255;
        out->argb[i] = alpha << 24 | Channel(pixel, pf.masks[0]) << 16 | Channel(pixel, pf.masks[1]) << 8 |
                       Channel(pixel, pf.masks[2]);
    }
    return true;
}

// Scales 5, 6 and 5 bits to 8 with rounding; a green of 32 gives (8160 + 31) / 63 = 130. The top
// byte stays 0 for the caller to fill.
uint32_t Rgb565(uint16_t c) {
    const uint32_t r = (c >> 11) & 31, g = (c >> 5) & 63, b = c & 31;
    return (r * 255 + 15) / 31 << 16 | (g * 255 + 31) / 63 << 8 | (b * 255 + 15) / 31;
}

// Blends each colour byte by weight and drops the fraction: 255 and 0 give 170 with weights 2 and
// 1 of 3, and 127 with 1 and 1 of 2. The inputs' alpha is ignored.
uint32_t Mix(uint32_t a, uint32_t b, uint32_t wa, uint32_t wb, uint32_t total) {
    uint32_t result = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF;
        result |= ((ca * wa + cb * wb) / total) << shift;
    }
    return result;
}

// The four colours of a colour block; opaque alpha (or 0 for DXT1's
// transparent entry) in the top byte.
void BlockColours(const uint8_t* block, bool dxt1, uint32_t colours[4]) {
    const uint16_t c0 = Le_ReadU16(block), c1 = Le_ReadU16(block + 2);
    colours[0] = 0xFF000000u | Rgb565(c0);
    colours[1] = 0xFF000000u | Rgb565(c1);
    // In DXT1 the order of the two stored colours picks the mode: the first one greater means four
    // opaque colours, otherwise three and a transparent entry. DXT3 and DXT5 use four colours in
    // either order.
    if (c0 > c1 || !dxt1) {
        colours[2] = 0xFF000000u | Mix(colours[0], colours[1], 2, 1, 3);
        colours[3] = 0xFF000000u | Mix(colours[0], colours[1], 1, 2, 3);
    } else {
        colours[2] = 0xFF000000u | Mix(colours[0], colours[1], 1, 1, 2);
        colours[3] = 0;
    }
}

// Sixteen alpha values of a DXT5 alpha block.
void InterpolatedAlpha(const uint8_t* block, uint8_t alpha[16]) {
    const uint32_t a0 = block[0], a1 = block[1];
    uint32_t table[8] = {a0, a1};
    // With a0 above a1, six steps fill entries 2 to 7: 255 and 0 give 218 first. Otherwise four
    // steps fill entries 2 to 5, so 0 and 100 give 20 first, and the last two entries become 0 and
    // 255 below.
    for (uint32_t i = 1; i < 7; ++i) {
        if (a0 > a1)
            table[i + 1] = ((7 - i) * a0 + i * a1) / 7;
        else if (i < 5)
            table[i + 1] = ((5 - i) * a0 + i * a1) / 5;
    }
    if (a0 <= a1) {
        table[6] = 0;
        table[7] = 255;
    }
    // The 16 indices of 3 bits fill six bytes, lowest bits first. Some straddle two bytes, such as
    // texel 5 at bits 15 to 17, so the bytes are joined before any is taken out.
    uint64_t bits = 0;
    for (int i = 0; i < 6; ++i) bits |= uint64_t(block[2 + i]) << (8 * i);
    for (int i = 0; i < 16; ++i) alpha[i] = uint8_t(table[(bits >> (3 * i)) & 7]);
}

bool DecodeBlocks(ByteReader& in, int32_t width, int32_t height, uint32_t fourCC, ImagePixels* out) {
    const bool dxt1 = fourCC == FourCC("DXT1");
    if (!dxt1 && fourCC != FourCC("DXT3") && fourCC != FourCC("DXT5")) return false;
    const uint32_t blockBytes = dxt1 ? 8 : 16;
    // Partial blocks are stored whole: a 5 x 5 picture has 2 x 2 blocks.
    const int32_t blocksX = (width + 3) / 4, blocksY = (height + 3) / 4;
    const uint8_t* p = in.Bytes(size_t(blocksX) * size_t(blocksY) * blockBytes);
    if (!p) return false;
    out->argb.resize(size_t(width) * size_t(height));
    for (int32_t by = 0; by < blocksY; ++by) {
        for (int32_t bx = 0; bx < blocksX; ++bx, p += blockBytes) {
            // DXT3 and DXT5 put 8 bytes of alpha ahead of the colours.
            const uint8_t* colourBlock = dxt1 ? p : p + 8;
            uint32_t colours[4];
            BlockColours(colourBlock, dxt1, colours);
            uint8_t alpha[16];
            // Filled for DXT5 alone, and read below only in the branch that DXT5 reaches.
            if (fourCC == FourCC("DXT5")) InterpolatedAlpha(p, alpha);
            for (int i = 0; i < 16; ++i) {
                const int32_t x = bx * 4 + (i & 3), y = by * 4 + (i >> 2);
                // Edge blocks hold texels outside the picture; writing them would spill into the
                // next row or past the end.
                if (x >= width || y >= height) continue;
                // Two bits a texel, the first texel lowest, follow the two stored colours.
                uint32_t colour = colours[(Le_ReadU32(colourBlock + 4) >> (2 * i)) & 3];
                if (fourCC == FourCC("DXT3")) {
                    // Four bits a texel, the even texel in the low half. Multiplying by 17 spreads
                    // 0 to 15 over 0 to 255, so 8 becomes 136.
                    const uint32_t nibble = (p[i / 2] >> ((i & 1) * 4)) & 0xF;
                    colour = (colour & 0xFFFFFFu) | (nibble * 17) << 24;
                } else if (!dxt1) {
                    colour = (colour & 0xFFFFFFu) | uint32_t(alpha[i]) << 24;
                }
                out->argb[size_t(y) * size_t(width) + size_t(x)] = colour;
            }
        }
    }
    return true;
}
}  // namespace

bool Dds_Decode(const uint8_t* data, uint32_t size, ImagePixels* out) {
    *out = ImagePixels{};
    ByteReader in(data, size);
    // The reads must stay in this order, as each moves the reader on: first the tag, then the
    // header's own size.
    if (in.LeU32() != FourCC("DDS ") || in.LeU32() != 124) return false;
    in.Skip(4);  // flags
    // The file stores height before width.
    const int32_t height = in.LeI32();
    const int32_t width = in.LeI32();
    // Offsets count from the start of the file, tag included; the 4 bytes passed over are the
    // pixel format's own size.
    in.Seek(kPixelFormatAt + 4);
    PixelFormat pf;
    pf.flags = in.LeU32();
    pf.fourCC = in.LeU32();
    pf.bitCount = in.LeU32();
    for (uint32_t& mask : pf.masks) mask = in.LeU32();
    in.Seek(kHeaderEnd);
    // Both decoders compute byte counts and allocate from these sizes, so they are checked before
    // either runs.
    if (in.Failed() || !Image_SizeAllowed(width, height)) return false;
    // The four-character code decides when its flag is set, even if the RGB flag is set too.
    const bool ok = (pf.flags & kPfFourCC) ? DecodeBlocks(in, width, height, pf.fourCC, out)
                                          : DecodeMasked(in, width, height, pf, out);
    if (!ok) {
        *out = ImagePixels{};
        return false;
    }
    out->width = width;
    out->height = height;
    return true;
}

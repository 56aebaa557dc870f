// Windows bitmaps: uncompressed 8-bit (palette), 24-bit and 32-bit pictures,
// bottom-up or top-down, and the 8-bit writer.
#include "gfx/image_bmp.h"

#include "files/byte_reader.h"
#include "files/byte_writer.h"
#include "gfx/image_pixels.h"

// The fields are read one at a time because the structs hold padding that the file does not. Both
// outputs are written only on success.
bool Bmp_ReadHeaders(const uint8_t* data, uint32_t size, BmpFileHeader* file, BmpInfoHeader* info) {
    ByteReader in(data, size);
    BmpFileHeader f;
    f.type = in.LeU16();
    f.fileSize = in.LeU32();
    f.reserved1 = in.LeU16();
    f.reserved2 = in.LeU16();
    f.pixelOffset = in.LeU32();
    BmpInfoHeader i;
    i.size = in.LeU32();
    i.width = in.LeI32();
    i.height = in.LeI32();
    i.planes = in.LeU16();
    i.bitsPerPixel = in.LeU16();
    i.compression = in.LeU32();
    i.imageSize = in.LeU32();
    i.xResolution = in.LeI32();
    i.yResolution = in.LeI32();
    i.coloursUsed = in.LeU32();
    i.coloursImportant = in.LeU32();
    // One test after all the reads is enough, and it must stand before data[0] and data[1], which
    // may not exist in a short file.
    if (in.Failed() || data[0] != 'B' || data[1] != 'M') return false;
    *file = f;
    *info = i;
    return true;
}

// The output is emptied first and filled only after the last check, so a refused file leaves an
// empty picture.
bool Bmp_Decode(const uint8_t* data, uint32_t size, ImagePixels* out) {
    *out = ImagePixels{};
    BmpFileHeader file;
    BmpInfoHeader info;
    if (!Bmp_ReadHeaders(data, size, &file, &info)) return false;
    const uint32_t bits = info.bitsPerPixel;
    const bool topDown = info.height < 0;
    // Widened before the sign is turned, since the lowest 32-bit value has no positive counterpart
    // in 32 bits.
    const int64_t height = topDown ? -int64_t(info.height) : info.height;
    const int32_t width = info.width;
    if (info.size < kBmpInfoHeaderSize || !Image_SizeAllowed(width, height)) return false;
    if (!(info.compression == kBmpCompressionNone || (info.compression == kBmpCompressionBitfields && bits == 32)))
        return false;
    if (bits != 8 && bits != 24 && bits != 32) return false;

    // Five pixels of 24 bits take 15 bytes, which the stride rounds up to 16.
    const uint64_t stride = Bmp_RowStride(width, bits);
    ByteReader pixels(data, size);
    pixels.Seek(file.pixelOffset);
    // All rows are claimed at once, so the loops below need no bounds checks of their own.
    const uint8_t* rows = pixels.Bytes(stride * uint64_t(height));
    if (!rows) return false;
    std::vector<uint32_t> palette;
    if (bits == 8) {
        // A count of 0 stands for the full 256, and a larger one is cut to 256.
        uint32_t paletteCount = info.coloursUsed;
        if (paletteCount == 0 || paletteCount > kBmpPaletteEntries) paletteCount = kBmpPaletteEntries;
        // The palette follows the information header and ends before the pixels.
        ByteReader entries(data, file.pixelOffset);
        entries.Seek(kBmpFileHeaderSize + uint64_t(info.size));
        // The table has 256 entries whatever the file gives, so any pixel byte is a valid index;
        // entries the file leaves out are opaque black.
        palette.resize(kBmpPaletteEntries, 0xFF000000u);
        for (uint32_t i = 0; i < paletteCount; ++i) palette[i] = 0xFF000000u | (entries.LeU32() & 0xFFFFFFu);
        if (entries.Failed()) return false;
    }

    out->width = width;
    out->height = int32_t(height);
    out->argb.resize(size_t(width) * size_t(height));
    for (int64_t row = 0; row < height; ++row) {
        // Output rows run from the top. In a bottom-up picture of height 4, row 0 therefore comes
        // from stored row 3.
        const uint8_t* src = rows + stride * uint64_t(topDown ? row : height - 1 - row);
        uint32_t* dst = out->argb.data() + row * width;
        for (int32_t x = 0; x < width; ++x) {
            if (bits == 8) {
                dst[x] = palette[src[x]];
            } else if (bits == 24) {
                // Stored as blue, green, red: the bytes 10, 20, 30 (hex) become FF302010.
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

std::vector<uint8_t> Bmp_Encode8(int32_t width, int32_t height, const std::vector<uint8_t>& indices,
                                 const std::array<uint32_t, kBmpPaletteEntries>& colours) {
    // The index count must match the size exactly, because the row copies below rely on it.
    if (width <= 0 || height <= 0 || indices.size() != size_t(width) * size_t(height)) return {};
    const uint32_t stride = uint32_t(Bmp_RowStride(width, 8));
    const uint32_t pixelBytes = stride * uint32_t(height);
    std::vector<uint8_t> bytes;
    bytes.reserve(kBmp8PixelOffset + pixelBytes);
    ByteWriter out(bytes);
    out.U8('B');
    out.U8('M');
    // The whole file's size: a 2 x 2 picture has a stride of 4, so 8 pixel bytes after 1078 bytes
    // of headers and colours make 1086.
    out.LeU32(kBmp8PixelOffset + pixelBytes);
    out.LeU32(0);  // both reserved words
    out.LeU32(kBmp8PixelOffset);
    out.LeU32(kBmpInfoHeaderSize);
    out.LeI32(width);
    // Positive, which declares the bottom-up order the row loop below writes.
    out.LeI32(height);
    out.LeU16(1);  // planes
    out.LeU16(8);
    out.LeU32(kBmpCompressionNone);
    out.LeU32(pixelBytes);
    out.LeI32(0);  // resolutions: none given
    out.LeI32(0);
    out.LeU32(kBmpPaletteEntries);
    out.LeU32(0);
    // Low byte first gives the file's order of blue, green, red and reserved.
    for (const uint32_t argb : colours) {
        out.U8(uint8_t(argb));
        out.U8(uint8_t(argb >> 8));
        out.U8(uint8_t(argb >> 16));
        out.U8(uint8_t(argb >> 24));
    }
    for (int32_t row = height - 1; row >= 0; --row) {
        out.Bytes(indices.data() + size_t(row) * size_t(width), size_t(width));
        // A width of 5 has a stride of 8 and gets 3 zero bytes.
        out.Zeros(stride - uint32_t(width));
    }
    return bytes;
}

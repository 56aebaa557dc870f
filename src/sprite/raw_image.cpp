/*
 * Loads a raw picture from a stream, keeps its pixels in the file's own packing and unpacks one
 * pixel at a time when asked. Read validates the header and the pixel size before it allocates,
 * and sets the picture's fields only once all bytes have arrived. GetPixel depends on that: a
 * loaded picture has a known kind and a buffer that covers width x height. RawImage_Write produces
 * the same layout from a header and ready-packed pixels.
 */
#include "sprite/raw_image.h"

#include "files/byte_order.h"

namespace {

bool ReadField(lib::CAccess* stream, int32_t* out) {
    uint8_t bytes[4];
    if (stream->Read(bytes, sizeof bytes) != sizeof bytes) return false;
    *out = Le_ReadI32(bytes);
    return true;
}

// Scales so that the top value reaches 255 exactly: 31 gives 255, and 16 gives 4080 / 31 = 131,
// rounded down.
int32_t Expand5(uint32_t c) { return int32_t(c * 255 / 31); }
// Multiplying by 17 repeats the nibble: 0xA becomes 0xAA, or 170.
int32_t Expand4(uint32_t c) { return int32_t(c * 17); }

}  // namespace

int32_t RawImage_BytesPerPixel(int32_t kind) {
    switch (kind) {
        case kRawImage1555:
        case kRawImage4444: return 2;
        case kRawImageRgba: return 4;
        case kRawImageRgb: return 3;
        default: return 0;
    }
}

namespace lib {

void CCGImageRead::GetPixel(int32_t x, int32_t y, int32_t* red, int32_t* green, int32_t* blue,
                            int32_t* alpha) const {
    int32_t r = 0, g = 0, b = 0, a = 0;
    if (m_loaded && x >= 0 && y >= 0 && x < m_width && y < m_height) {
        // Widened before multiplying, so a large picture cannot overflow 32-bit arithmetic.
        const size_t index = size_t(x) + size_t(y) * size_t(m_width);
        const uint8_t* p = m_pixels.data() + index * size_t(RawImage_BytesPerPixel(m_kind));
        switch (m_kind) {
            case kRawImage1555: {
                // For example, 0xFC00 unpacks to red 255, green 0, blue 0, alpha 255.
                const uint32_t v = Le_ReadU16(p);
                r = Expand5(v >> 10 & 31);
                g = Expand5(v >> 5 & 31);
                b = Expand5(v & 31);
                a = (v & 0x8000) ? 255 : 0;
                break;
            }
            case kRawImage4444: {
                const uint32_t v = Le_ReadU16(p);
                a = Expand4(v >> 12 & 15);
                r = Expand4(v >> 8 & 15);
                g = Expand4(v >> 4 & 15);
                b = Expand4(v & 15);
                break;
            }
            case kRawImageRgba: r = p[0], g = p[1], b = p[2], a = p[3]; break;
            default: r = p[0], g = p[1], b = p[2], a = 255; break;
        }
    }
    // Callers pass null for the channels they do not need.
    if (red) *red = r;
    if (green) *green = g;
    if (blue) *blue = b;
    if (alpha) *alpha = a;
}

// Read starts from a cleared picture.
int CCGImageRead::Load(CAccess* stream) { return Read(stream); }

void CCGImageRead::Clear() {
    m_pixels.clear();
    m_pixels.shrink_to_fit();
    m_width = 0;
    m_height = 0;
    m_kind = 0;
    m_loaded = false;
}

int CCGImageRead::Read(CAccess* stream) {
    Clear();
    if (!stream) return 0;
    int32_t marker = 0, version = 0, kind = 0, width = 0, height = 0;
    if (!ReadField(stream, &marker)) return 0;
    // A non-zero marker skips the version check, and the next field is then already the kind.
    if (marker == 0 && (!ReadField(stream, &version) || version < kRawImageVersionMin || version > kRawImageVersionMax))
        return 0;
    if (!ReadField(stream, &kind) || !ReadField(stream, &width) || !ReadField(stream, &height)) return 0;
    const int32_t bytesPerPixel = RawImage_BytesPerPixel(kind);
    if (bytesPerPixel == 0 || width < 0 || height < 0) return 0;
    // The size comes from the file: it must fit what the stream still holds
    // before anything is allocated for it.
    const uint64_t bytes = uint64_t(width) * uint64_t(height) * uint64_t(bytesPerPixel);
    // Once the size is known to fit in this 32-bit remainder, the narrowing cast in the read below
    // loses nothing. A position at or past the end counts as nothing left.
    const uint32_t position = stream->Tell();
    const uint32_t left = stream->GetSize() > position ? stream->GetSize() - position : 0;
    if (bytes > left) return 0;
    m_pixels.resize(size_t(bytes));
    // A picture with a zero side has no bytes to read and still counts as loaded; GetPixel's range
    // test then rejects every coordinate.
    if (bytes > 0 && stream->Read(m_pixels.data(), uint32_t(bytes)) != bytes) {
        Clear();
        return 0;
    }
    m_width = width;
    m_height = height;
    m_kind = kind;
    m_loaded = true;
    return 1;
}

}  // namespace lib

std::vector<uint8_t> RawImage_Write(const RawImageHeader& header, std::span<const uint8_t> pixels) {
    std::vector<uint8_t> out;
    auto field = [&out](uint32_t value) {
        uint8_t bytes[4];
        Le_WriteU32(bytes, value);
        out.insert(out.end(), bytes, bytes + 4);
    };
    field(header.marker);
    // Must mirror Read, which expects a version only behind a zero marker; the header is thus 20
    // bytes with a version and 16 without. The pixel count is not checked against width and
    // height.
    if (header.marker == 0) field(uint32_t(header.version));
    field(uint32_t(header.kind));
    field(uint32_t(header.width));
    field(uint32_t(header.height));
    out.insert(out.end(), pixels.begin(), pixels.end());
    return out;
}

// Raw ".img" pictures that the game samples pixel by pixel on the processor
// (a stage's specular and blur-alpha maps), and their writer.
//
// Layout, little-endian 32-bit fields: a marker; when the marker is 0 a
// version (6, 7 or 8) follows; then the pixel kind (0-3), the width and the
// height; then the rows, top to bottom, without padding:
//   kind 0: 16 bits 1-5-5-5, alpha in bit 15, then red, green, blue
//   kind 1: 16 bits 4-4-4-4, alpha in the top nibble, then red, green, blue
//   kind 2: bytes red, green, blue, alpha
//   kind 3: bytes red, green, blue (alpha 255)
#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "files/data_access.h"

enum RawImageKind : int32_t {
    kRawImage1555 = 0,
    kRawImage4444 = 1,
    kRawImageRgba = 2,
    kRawImageRgb = 3,
};
constexpr int32_t kRawImageVersionMin = 6;
constexpr int32_t kRawImageVersionMax = 8;

// Bytes of one pixel of the kind; 0 for a kind outside 0-3.
int32_t RawImage_BytesPerPixel(int32_t kind);

namespace lib {

// A picture that answers any pixel as red, green, blue and alpha in 0-255.
class CCGRead {
public:
    virtual ~CCGRead() = default;
    virtual void GetPixel(int32_t x, int32_t y, int32_t* red, int32_t* green, int32_t* blue,
                          int32_t* alpha) const = 0;
    virtual int32_t Width() const = 0;
    virtual int32_t Height() const = 0;
};

// A ".img" picture read whole into memory.
class CCGImageRead : public CCGRead {
public:
    // A pixel outside the picture, or of a picture that is not loaded, is
    // transparent black.
    void GetPixel(int32_t x, int32_t y, int32_t* red, int32_t* green, int32_t* blue,
                  int32_t* alpha) const override;
    int32_t Width() const override { return m_width; }
    int32_t Height() const override { return m_height; }

    // Clear, then Read.
    virtual int Load(CAccess* stream);
    virtual void Clear();
    virtual bool IsLoaded() const { return m_loaded; }
    // Clears, then reads the header and the pixels from the stream's
    // position. 1 when the picture loaded; 0, with nothing loaded, for a
    // short stream, a version outside 6-8, a kind above 3, a negative size,
    // or pixels that the stream does not hold.
    virtual int Read(CAccess* stream);

private:
    std::vector<uint8_t> m_pixels;
    int32_t m_width = 0;
    int32_t m_height = 0;
    int32_t m_kind = 0;
    bool m_loaded = false;
};

}  // namespace lib

// How a file's header starts: a version behind a zero marker, or a
// non-zero marker with no version.
struct RawImageHeader {
    uint32_t marker = 0;
    int32_t version = kRawImageVersionMax;  // written only when marker is 0
    int32_t kind = kRawImageRgba;
    int32_t width = 0;
    int32_t height = 0;
};

// The file image of a picture; pixels holds width x height pixels of the
// kind, in the file's byte layout.
std::vector<uint8_t> RawImage_Write(const RawImageHeader& header, std::span<const uint8_t> pixels);

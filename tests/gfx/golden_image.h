// Golden pictures of the headless OpenGL tests: the back buffer read back
// and compared with a stored PNG, a few channel steps and a few edge pixels
// of slack allowed for differences between software rasterisers.
// TALVORIN_UPDATE_GOLDENS=1 writes the goldens instead.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "gfx/dx_device.h"
#include "gfx/image_pixels.h"

struct GoldenTolerance {
    int32_t channel = 24;
    double mismatchShare = 0.002;
};

inline ImagePixels ReadBackBuffer(int32_t width, int32_t height) {
    ImagePixels picture;
    picture.width = width;
    picture.height = height;
    picture.argb.resize(size_t(width) * size_t(height));
    EXPECT_EQ(DxDevice_ReadPixels(nullptr, 0, 0, width, height, picture.argb.data()), 1);
    return picture;
}

// Every 2 x 2 block of the picture averaged into one pixel: full-screen
// pictures are kept as half-size goldens.
inline ImagePixels ImageHalved(const ImagePixels& full) {
    ImagePixels half;
    half.width = full.width / 2;
    half.height = full.height / 2;
    half.argb.resize(size_t(half.width) * size_t(half.height));
    for (int32_t y = 0; y < half.height; ++y)
        for (int32_t x = 0; x < half.width; ++x) {
            uint32_t sum[3] = {};
            for (int32_t dy = 0; dy < 2; ++dy)
                for (int32_t dx = 0; dx < 2; ++dx) {
                    const uint32_t p = full.argb[size_t(2 * y + dy) * size_t(full.width) + size_t(2 * x + dx)];
                    for (int c = 0; c < 3; ++c) sum[c] += p >> (8 * c) & 0xFF;
                }
            half.argb[size_t(y) * size_t(half.width) + size_t(x)] =
                0xFF000000u | (sum[2] / 4) << 16 | (sum[1] / 4) << 8 | sum[0] / 4;
        }
    return half;
}

// Compares the picture with the golden; answers how many pixels are lit (not
// black), so a caller can tell that something was drawn at all.
inline size_t ExpectMatchesGolden(const ImagePixels& picture, const std::string& path,
                                  GoldenTolerance tolerance = {}) {
    size_t lit = 0;
    for (const uint32_t pixel : picture.argb) lit += (pixel & 0xFFFFFFu) != 0;
    if (std::getenv("TALVORIN_UPDATE_GOLDENS")) {
        std::vector<uint8_t> png;
        EXPECT_TRUE(Png_Encode(picture, &png));
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
        return lit;
    }
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << "no golden " << path;
    const std::vector<uint8_t> bytes(std::istreambuf_iterator<char>(in), {});
    ImagePixels golden;
    if (!Png_Decode(bytes.data(), uint32_t(bytes.size()), &golden)) {
        ADD_FAILURE() << "unreadable golden " << path;
        return lit;
    }
    EXPECT_EQ(golden.width, picture.width);
    EXPECT_EQ(golden.height, picture.height);
    if (golden.argb.size() != picture.argb.size()) return lit;
    size_t mismatched = 0;
    for (size_t i = 0; i < picture.argb.size(); ++i) {
        for (int shift = 0; shift < 24; shift += 8) {
            const int32_t a = int32_t(picture.argb[i] >> shift & 0xFF), b = int32_t(golden.argb[i] >> shift & 0xFF);
            if (std::abs(a - b) > tolerance.channel) {
                ++mismatched;
                break;
            }
        }
    }
    EXPECT_LE(double(mismatched), tolerance.mismatchShare * double(picture.argb.size()))
        << mismatched << " pixels differ from " << path;
    return lit;
}

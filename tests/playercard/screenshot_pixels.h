// A whole-game test's screenshot read back as pixels.
#pragma once
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "gfx/image_pixels.h"

// Empty when the file is missing or not a PNG.
inline ImagePixels ReadPng(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ImagePixels image;
    Png_Decode(reinterpret_cast<const uint8_t*>(bytes.data()), uint32_t(bytes.size()), &image);
    return image;
}

inline uint32_t Pixel(const ImagePixels& image, int32_t x, int32_t y) {
    return image.argb[size_t(y) * size_t(image.width) + size_t(x)];
}

// talvorin-stage-art: paints the sample stage's backdrop.
//
//   talvorin-stage-art GAMEDIR
//
// writes GAMEDIR/bg/sample/stage.png: a dusk sky, two ranges of hills and a
// tiled floor. The picture spans the stage's 2560 pixels across and the
// heights the battle draws it at (1120 pixels above the ground, 160 below),
// so the ground line lies at row 448 of its 512.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "gfx/image_pixels.h"
#include "tool_main.h"

namespace fs = std::filesystem;

namespace {

constexpr int32_t kWidth = 1024;
constexpr int32_t kHeight = 512;
constexpr int32_t kGroundRow = 448;

uint32_t Mix(uint32_t a, uint32_t b, float t) {
    auto channel = [&](int shift) {
        const float v = float(a >> shift & 0xFF) * (1.0f - t) + float(b >> shift & 0xFF) * t;
        return uint32_t(std::clamp(v, 0.0f, 255.0f)) << shift;
    };
    return 0xFF000000u | channel(16) | channel(8) | channel(0);
}

// The height of a range of hills above the ground at column x: a few waves
// of different lengths, so the outline does not repeat across the stage.
int32_t HillHeight(int32_t x, float base, float amplitude, float phase) {
    const float u = float(x) / float(kWidth) * 6.2831853f;
    const float wave = std::sin(u * 2.0f + phase) * 0.5f + std::sin(u * 5.0f + phase * 2.0f) * 0.3f +
                       std::sin(u * 11.0f + phase * 3.0f) * 0.2f;
    return int32_t(base + amplitude * wave);
}

ImagePixels Paint() {
    ImagePixels image;
    image.width = kWidth;
    image.height = kHeight;
    image.argb.resize(size_t(kWidth) * size_t(kHeight));
    auto at = [&](int32_t x, int32_t y) -> uint32_t& { return image.argb[size_t(y) * size_t(kWidth) + size_t(x)]; };
    for (int32_t y = 0; y < kGroundRow; ++y)
        for (int32_t x = 0; x < kWidth; ++x) at(x, y) = Mix(0xFF202A60u, 0xFFF0A070u, float(y) / float(kGroundRow));
    for (int32_t x = 0; x < kWidth; ++x) {
        const int32_t far = HillHeight(x, 120.0f, 40.0f, 0.7f);
        const int32_t near = HillHeight(x, 60.0f, 30.0f, 2.1f);
        for (int32_t y = kGroundRow - far; y < kGroundRow; ++y) at(x, y) = 0xFF5A4A78u;
        for (int32_t y = kGroundRow - near; y < kGroundRow; ++y) at(x, y) = 0xFF3A3050u;
    }
    // Floor tiles, darker towards the front, with joints every 32 texels.
    for (int32_t y = kGroundRow; y < kHeight; ++y)
        for (int32_t x = 0; x < kWidth; ++x) {
            const bool joint = x % 32 == 0 || (y - kGroundRow) % 16 == 0;
            const uint32_t tile = Mix(0xFF8A7050u, 0xFF4A3828u, float(y - kGroundRow) / float(kHeight - kGroundRow));
            at(x, y) = joint ? Mix(tile, 0xFF000000u, 0.35f) : tile;
        }
    return image;
}

int Run(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: talvorin-stage-art GAMEDIR\n");
        return 2;
    }
    std::vector<uint8_t> png;
    const fs::path path = fs::path(argv[1]) / "bg" / "sample" / "stage.png";
    if (!Png_Encode(Paint(), &png)) throw ToolError("cannot encode", path);
    Tool_WriteFile(path, png);
    return 0;
}

}  // namespace

int main(int argc, char** argv) { return Tool_Main("talvorin-stage-art", argc, argv, Run); }

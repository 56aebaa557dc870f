// talvorin-stage-art: paints the sample game's stage picture.
//
//   talvorin-stage-art OUT
//
// writes OUT/bg/BG00/stage.png, 1280 x 720: a dusk sky fading from violet
// to orange, a low sun, two ranges of hills, a courtyard wall with a gate
// and a stone floor whose joints run towards the middle of the horizon. The
// floor line is at y 560, where the fighters stand. Everything is computed
// in integers, so the picture is the same on every machine.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>

#include "gfx/image_pixels.h"
#include "tool_main.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kHorizon = 440;
constexpr int kFloor = 560;

uint32_t Rgb(int r, int g, int b) { return 0xFF000000u | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b); }

// The colour `t` thousandths of the way from a to b.
uint32_t Mix(uint32_t a, uint32_t b, int t) {
    auto channel = [&](int shift) {
        const int from = int(a >> shift & 0xFF), to = int(b >> shift & 0xFF);
        return from + (to - from) * t / 1000;
    };
    return Rgb(channel(16), channel(8), channel(0));
}

// A hill line: a triangle wave of the given period and height above `base`,
// with a second, shorter wave on top so the ridge is uneven.
int Ridge(int x, int base, int period, int height) {
    const auto tri = [](int v, int p) { const int m = ((v % p) + p) % p; return std::min(m, p - m) * 2000 / p; };
    return base - (tri(x, period) * height + tri(x + period / 3, period / 3) * height / 4) / 1000;
}

ImagePixels PaintStage() {
    ImagePixels image;
    image.width = kWidth;
    image.height = kHeight;
    image.argb.resize(size_t(kWidth * kHeight));
    const uint32_t skyTop = Rgb(58, 40, 110), skyLow = Rgb(242, 150, 90);
    const uint32_t farHill = Rgb(120, 80, 130), nearHill = Rgb(70, 56, 92);
    const uint32_t wall = Rgb(150, 110, 92), wallTop = Rgb(96, 60, 52), gate = Rgb(186, 52, 40);
    const uint32_t stoneA = Rgb(120, 112, 104), stoneB = Rgb(104, 98, 92), joint = Rgb(72, 66, 62);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            uint32_t c = Mix(skyTop, skyLow, std::min(1000, y * 1000 / kHorizon));
            const int sunX = x - 900, sunY = y - 300;
            if (sunX * sunX + sunY * sunY < 60 * 60) c = Rgb(255, 220, 140);
            if (y > Ridge(x, 380, 420, 120)) c = farHill;
            if (y > Ridge(x + 170, 430, 300, 70)) c = nearHill;
            if (y >= kHorizon) c = wall;
            if (y >= kHorizon && y < kHorizon + 12) c = wallTop;
            // The gate: two posts and two beams in the middle of the wall.
            const bool post = (x >= 560 && x < 584) || (x >= 696 && x < 720);
            if ((post && y >= 330 && y < kFloor) || (x >= 530 && x < 750 && ((y >= 330 && y < 348) || (y >= 370 && y < 382))))
                c = gate;
            if (y >= kFloor) {
                // Stone rows grow towards the viewer; joints fan out from
                // the middle of the screen.
                const int depth = y - kFloor + 20;
                const int row = (depth * depth) / 900;
                const int fan = (x - kWidth / 2) * 100 / depth;
                c = ((row + (fan + 10000) / 60) % 2) ? stoneA : stoneB;
                if ((depth * depth) % 900 < 2 * depth || ((fan % 60) + 60) % 60 < 2) c = joint;
                c = Mix(c, Rgb(40, 30, 50), std::max(0, 300 - depth * 2));
            }
            image.argb[size_t(y * kWidth + x)] = c;
        }
    }
    return image;
}

int Run(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: talvorin-stage-art OUT\n");
        return 2;
    }
    std::vector<uint8_t> png;
    const std::filesystem::path path = std::filesystem::path(argv[1]) / "bg" / "BG00" / "stage.png";
    if (!Png_Encode(PaintStage(), &png)) throw ToolError("cannot encode the stage picture", path);
    Tool_WriteFile(path, png);
    return 0;
}

}  // namespace

int main(int argc, char** argv) { return Tool_Main("talvorin-stage-art", argc, argv, Run); }

/*
 * Computes the sample movie's pictures and sound from the frame or sample number alone, so no
 * state passes from one call to the next. The band's colour holds the frame number's low four bits
 * in red and the next two in green over a constant blue, and the reverse function reads them back
 * within tolerances.
 */
#include "movie_sample.h"

#include <cmath>
#include <cstdlib>

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr double kToneHz = 440.0;
constexpr double kToneLevel = 0.3 * 32767.0;
constexpr int32_t kBandBlue = 200;
// Half the step between neighbouring codes, less a little.
constexpr int32_t kRedTolerance = 7;
constexpr int32_t kGreenTolerance = 30;
constexpr int32_t kBlueTolerance = 40;

// Each code sits in the middle of its cell: frame 37 is 5 and 2, so red 88 and green 160.
int32_t BandRed(int32_t frame) { return 16 * (frame % 16) + 8; }
int32_t BandGreen(int32_t frame) { return 64 * (frame / 16) + 32; }
}  // namespace

uint32_t MovieSample_BandColour(int32_t frame) {
    frame = frame < 0 ? 0 : frame % kMovieSampleMaxFrames;
    return uint32_t(BandRed(frame)) << 16 | uint32_t(BandGreen(frame)) << 8 | uint32_t(kBandBlue);
}

int32_t MovieSample_FrameOfColour(uint8_t red, uint8_t green, uint8_t blue) {
    if (std::abs(blue - kBandBlue) > kBlueTolerance) return -1;
    // Red 91 and green 150 fall in cells 5 and 2, frame 37, and lie 3 and 10 from its colour,
    // within tolerance.
    const int32_t low = red / 16, high = green / 64;
    const int32_t frame = high * 16 + low;
    if (std::abs(red - BandRed(frame)) > kRedTolerance || std::abs(green - BandGreen(frame)) > kGreenTolerance)
        return -1;
    return frame;
}

MovieWriteContent MovieSample_Content(const MovieWriteSpec& spec) {
    MovieWriteContent content;
    content.paint = [spec](int32_t frame, uint8_t* pixels, int32_t rowBytes) {
        const uint32_t band = MovieSample_BandColour(frame);
        const int32_t bandRows = spec.height / 4;
        // The last frame puts the bar against the right edge; a single frame would divide by zero.
        const int32_t barX = spec.frameCount > 1 ? frame * (spec.width - 8) / (spec.frameCount - 1) : 0;
        for (int32_t y = 0; y < spec.height; ++y) {
            uint8_t* row = pixels + size_t(y) * size_t(rowBytes);
            for (int32_t x = 0; x < spec.width; ++x) {
                uint8_t* p = row + x * 3;
                if (y < bandRows) {
                    p[0] = uint8_t(band), p[1] = uint8_t(band >> 8), p[2] = uint8_t(band >> 16);
                } else if (x >= barX && x < barX + 8) {
                    p[0] = p[1] = p[2] = 255;
                } else {
                    p[0] = uint8_t(60 + 80 * y / spec.height), p[1] = 24, p[2] = 16;
                }
            }
        }
    };
    content.sound = [spec](int64_t start, int16_t* samples, int32_t count) {
        for (int32_t i = 0; i < count; ++i) {
            // Time counts from the movie's start, so the tone runs on unbroken across calls.
            const double t = double(start + i) / double(spec.soundRate);
            const auto value = int16_t(kToneLevel * std::sin(2.0 * kPi * kToneHz * t));
            samples[2 * i] = value;
            samples[2 * i + 1] = value;
        }
    };
    return content;
}

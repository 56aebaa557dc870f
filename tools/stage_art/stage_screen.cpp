/*
 * Builds stage pictures in memory, then shrinks or saves them. StageScreen_Paint fills a screen
 * with the sky's top colour and passes the layers to AddLayer in the caller's order, so they must
 * come back to front. AddLayer paints a layer on its own canvas, grades it and blends it in by its
 * alpha. Nothing is kept between calls.
 */
#include "stage_screen.h"

#include <algorithm>
#include <vector>

#include "tool_main.h"

namespace {

// Straight-alpha "over" of one pixel.
uint32_t Over(uint32_t under, uint32_t over) {
    const uint32_t a = over >> 24;
    if (a == 0xFF) return over;
    if (a == 0) return under;
    // A partly clear pixel gives an opaque result whatever the alpha below, so this blend needs a
    // filled screen. At alpha 128, 200 over 100 gives (200 * 128 + 100 * 127) / 255 = 150.
    uint32_t out = 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t o = (over >> shift) & 0xFF, u = (under >> shift) & 0xFF;
        out |= ((o * a + u * (255 - a)) / 255) << shift;
    }
    return out;
}

void AddLayer(ImagePixels* screen, const BtlStageLayer& layer, LayerPainter paint, int32_t drop, PixelGrade grade,
              const void* context) {
    StageCanvas canvas(layer);
    paint(canvas);
    ImagePixels picture = canvas.Pixels();
    if (grade)
        for (uint32_t& pixel : picture.argb) pixel = grade(pixel, context);
    const int32_t left = kStageCentreColumn - picture.width / 2;
    // The sky, 1440 wide with ground row 700, starts at column -80 and row -60 when drop is 0; the
    // loops' bounds cut off what lies outside the screen.
    const int32_t top = kStageGroundScreenRow - layer.groundRow + drop;
    for (int32_t y = std::max(0, top); y < std::min(kStageScreenH, top + picture.height); ++y)
        for (int32_t x = std::max(0, left); x < std::min(kStageScreenW, left + picture.width); ++x) {
            uint32_t& out = screen->argb[size_t(y) * kStageScreenW + size_t(x)];
            out = Over(out, picture.argb[size_t(y - top) * size_t(picture.width) + size_t(x - left)]);
        }
}

}  // namespace

ImagePixels StageScreen_Filled(int32_t width, int32_t height, uint32_t argb) {
    ImagePixels image;
    image.width = width;
    image.height = height;
    image.argb.assign(size_t(width) * size_t(height), argb);
    return image;
}

ImagePixels StageScreen_Paint(const std::vector<std::pair<int32_t, LayerPainter>>& layers, int32_t drop,
                              PixelGrade grade, const void* context) {
    // The fill is graded too, as it shows above a lowered sky: with drop 160 the sky picture
    // starts at row 100.
    const uint32_t sky = grade ? grade(kStageSkyTopColour, context) : kStageSkyTopColour;
    ImagePixels screen = StageScreen_Filled(kStageScreenW, kStageScreenH, sky);
    for (const auto& [index, paint] : layers) AddLayer(&screen, kStageLayers[index], paint, drop, grade, context);
    return screen;
}

void StageScreen_Write(const ImagePixels& image, const std::filesystem::path& path) {
    std::vector<uint8_t> png;
    if (!Png_Encode(image, &png, true)) throw ToolError("cannot encode", path);
    std::filesystem::create_directories(path.parent_path());
    Tool_WriteFile(path.lexically_normal(), png);
}

ImagePixels StageScreen_Shrink(const ImagePixels& image, int32_t factor) {
    // Columns and rows left over by the division are dropped; factor must be at least 1. 1280 x
    // 720 by 5 gives 256 x 144.
    ImagePixels out = StageScreen_Filled(image.width / factor, image.height / factor, 0);
    for (int32_t y = 0; y < out.height; ++y)
        for (int32_t x = 0; x < out.width; ++x) {
            uint32_t sum[4] = {};
            for (int32_t dy = 0; dy < factor; ++dy)
                for (int32_t dx = 0; dx < factor; ++dx) {
                    const uint32_t p = image.argb[size_t(y * factor + dy) * size_t(image.width) + size_t(x * factor + dx)];
                    for (int c = 0; c < 4; ++c) sum[c] += (p >> (8 * c)) & 0xFF;
                }
            uint32_t pixel = 0;
            for (int c = 0; c < 4; ++c) pixel |= (sum[c] / uint32_t(factor * factor)) << (8 * c);
            out.argb[size_t(y) * size_t(out.width) + size_t(x)] = pixel;
        }
    return out;
}

// talvorin-stage-art: paints the sample stages' pictures.
//
//   talvorin-stage-art GAMEDIR DESCRIPTION...
//
// For each stage description (stage_description.h) writes under
// GAMEDIR/bg/<folder> one PNG with alpha per layer the stage uses (the sky,
// the far mountains, the temple and town beyond the courtyard, the
// courtyard's floor and the props at the stage's ends, each at the size and
// ground row of the layer table, stage_layers.h), graded to the stage's time
// of day, and its lighting strips ("stage_specular.img",
// "stage_bokashi_alpha.img"). Then the talk scenes' backgrounds and event
// pictures, made from the lantern court's paintings (talk_pictures.h), the
// endings' last pictures, staff-roll credits, fighters' cards and the back
// log's sheet (talk_ending_pictures.h), and
// the stage select's thumbnails GAMEDIR/grpdat/BgSelect/stage_sel%03d.png:
// one per stage that names its number, and number 0, the random position,
// a strip of each of them side by side.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "sprite/raw_image.h"
#include "stage_description.h"
#include "stage_paintings.h"
#include "stage_screen.h"
#include "talk_ending_pictures.h"
#include "talk_pictures.h"
#include "tool_main.h"

namespace fs = std::filesystem;

namespace {

using Painter = void (*)(StageCanvas&);
constexpr Painter kPainters[kStageLayerCount] = {PaintSky, PaintFar, PaintMid, PaintFloor, PaintNear};
// The strips run across the whole stage, one column per battle pixel.
constexpr int32_t kStripWidth = 2560;

int32_t Channel(uint32_t rgb, int shift) { return int32_t((rgb >> shift) & 0xFF); }

// The stage's time of day over one straight-alpha pixel.
uint32_t Grade(uint32_t argb, const StageArtDescription& d) {
    double c[3];
    for (int i = 0; i < 3; ++i) {
        const int shift = 16 - 8 * i;
        c[i] = Channel(argb, shift) * Channel(d.multiply, shift) / 255.0 + Channel(d.add, shift);
    }
    const double grey = 0.299 * c[0] + 0.587 * c[1] + 0.114 * c[2];
    uint32_t out = argb & 0xFF000000u;
    for (int i = 0; i < 3; ++i) {
        const double v = std::clamp(grey + (c[i] - grey) * d.saturation, 0.0, 255.0);
        out |= uint32_t(std::lround(v)) << (16 - 8 * i);
    }
    return out;
}

uint32_t GradeOf(uint32_t argb, const void* description) {
    return Grade(argb, *static_cast<const StageArtDescription*>(description));
}

// The thumbnails are the screen shrunk by this factor: 256 x 144.
constexpr int32_t kThumbnailShrink = 5;

fs::path ThumbnailPath(const fs::path& gameDir, int32_t number) {
    char name[32];
    std::snprintf(name, sizeof name, "stage_sel%03d.png", number);
    return gameDir / "grpdat" / "BgSelect" / name;
}

ImagePixels PaintThumbnail(const StageArtDescription& d) {
    std::vector<std::pair<int32_t, LayerPainter>> layers;
    for (int32_t i = 0; i < kStageLayerCount; ++i)
        if (std::find(d.layers.begin(), d.layers.end(), kStageLayerNames[i]) != d.layers.end())
            layers.emplace_back(i, kPainters[i]);
    return StageScreen_Shrink(StageScreen_Paint(layers, 0, GradeOf, &d), kThumbnailShrink);
}

// The random position: an equal vertical strip of each stage's thumbnail.
ImagePixels RandomThumbnail(const std::vector<ImagePixels>& thumbnails) {
    ImagePixels out = StageScreen_Filled(kStageScreenW / kThumbnailShrink, kStageScreenH / kThumbnailShrink, 0xFF000000u);
    if (thumbnails.empty()) return out;
    const size_t count = thumbnails.size();
    for (int32_t x = 0; x < out.width; ++x) {
        const ImagePixels& from = thumbnails[std::min(count - 1, size_t(x) * count / size_t(out.width))];
        for (int32_t y = 0; y < out.height; ++y)
            out.argb[size_t(y) * size_t(out.width) + size_t(x)] = from.argb[size_t(y) * size_t(from.width) + size_t(x)];
    }
    return out;
}

void PaintLayers(const fs::path& folder, const StageArtDescription& d) {
    for (int32_t i = 0; i < kStageLayerCount; ++i) {
        if (std::find(d.layers.begin(), d.layers.end(), kStageLayerNames[i]) == d.layers.end()) continue;
        StageCanvas canvas(kStageLayers[i]);
        kPainters[i](canvas);
        ImagePixels pixels = canvas.Pixels();
        for (uint32_t& pixel : pixels.argb) pixel = Grade(pixel, d);
        const fs::path path = folder / (fs::path(kStageLayers[i].picture).filename().string() + ".png");
        std::vector<uint8_t> png;
        if (!Png_Encode(pixels, &png, true)) throw ToolError("cannot encode", path);
        Tool_WriteFile(path, png);
    }
}

void WriteStrip(const fs::path& path, int32_t height, const std::vector<uint8_t>& rgba) {
    RawImageHeader header;
    header.kind = kRawImageRgba;
    header.width = kStripWidth;
    header.height = height;
    Tool_WriteFile(path, RawImage_Write(header, rgba));
}

void PutRgb(std::vector<uint8_t>& rgba, size_t pixel, double r, double g, double b) {
    rgba[pixel * 4 + 0] = uint8_t(std::clamp(std::lround(r), 0L, 255L));
    rgba[pixel * 4 + 1] = uint8_t(std::clamp(std::lround(g), 0L, 255L));
    rgba[pixel * 4 + 2] = uint8_t(std::clamp(std::lround(b), 0L, 255L));
    rgba[pixel * 4 + 3] = 255;
}

// Row 0 the highlight, brighter under each lamp; row 1 the base.
void WriteSpecularStrip(const fs::path& folder, const StageArtDescription& d) {
    std::vector<uint8_t> rgba(size_t(kStripWidth) * 2 * 4);
    for (int32_t x = 0; x < kStripWidth; ++x) {
        double lift = 1.0;
        for (const StageLamp& lamp : d.lamps) {
            const double t = double(x - kStripWidth / 2 - lamp.x) / double(lamp.width);
            lift += 0.6 * std::exp(-t * t);
        }
        const uint32_t hi = d.specularHighlight, base = d.specularBase;
        PutRgb(rgba, size_t(x), Channel(hi, 16) * lift, Channel(hi, 8) * lift, Channel(hi, 0) * lift);
        PutRgb(rgba, size_t(kStripWidth + x), Channel(base, 16), Channel(base, 8), Channel(base, 0));
    }
    WriteStrip(folder / "stage_specular.img", 2, rgba);
}

void WriteBlurStrip(const fs::path& folder, const StageArtDescription& d) {
    std::vector<uint8_t> rgba(size_t(kStripWidth) * 4);
    for (int32_t x = 0; x < kStripWidth; ++x) {
        const double t = std::fabs(double(x) / double(kStripWidth - 1) * 2.0 - 1.0);
        const double v = d.blurCentre + (d.blurEdge - d.blurCentre) * t * t;
        PutRgb(rgba, size_t(x), v, v, v);
    }
    WriteStrip(folder / "stage_bokashi_alpha.img", 1, rgba);
}

int Run(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: talvorin-stage-art GAMEDIR DESCRIPTION...\n");
        return 2;
    }
    std::vector<ImagePixels> thumbnails;
    for (int i = 2; i < argc; ++i) {
        StageArtDescription description;
        std::string error;
        if (!StageArtDescription_Parse(Tool_ReadFile(argv[i]), &description, &error))
            throw ToolError(error, argv[i]);
        const fs::path folder = (fs::path(argv[1]) / "bg" / description.folder).lexically_normal();
        PaintLayers(folder, description);
        if (description.hasSpecular) WriteSpecularStrip(folder, description);
        if (description.hasBlur) WriteBlurStrip(folder, description);
        if (description.thumbnail > 0) {
            thumbnails.push_back(PaintThumbnail(description));
            StageScreen_Write(thumbnails.back(), ThumbnailPath(argv[1], description.thumbnail));
        }
    }
    StageScreen_Write(RandomThumbnail(thumbnails), ThumbnailPath(argv[1], 0));
    PaintTalkPictures(argv[1]);
    PaintTalkEndingPictures(argv[1]);
    return 0;
}

}  // namespace

int main(int argc, char** argv) { return Tool_Main("talvorin-stage-art", argc, argv, Run); }

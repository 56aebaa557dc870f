#include "talk_pictures.h"

#include <algorithm>
#include <string>
#include <vector>

#include "stage_paintings.h"
#include "tool_main.h"

namespace fs = std::filesystem;

namespace {

constexpr int32_t kScreenW = 1280, kScreenH = 720;
constexpr uint32_t kFrameColour = 0xFFE8D8B0u;
constexpr int32_t kFrameWidth = 6;

using LayerPainter = void (*)(StageCanvas&);

ImagePixels Filled(int32_t width, int32_t height, uint32_t argb) {
    ImagePixels image;
    image.width = width;
    image.height = height;
    image.argb.assign(size_t(width) * size_t(height), argb);
    return image;
}

// Straight-alpha "over" of one pixel.
uint32_t Over(uint32_t under, uint32_t over) {
    const uint32_t a = over >> 24;
    if (a == 0xFF) return over;
    if (a == 0) return under;
    uint32_t out = 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t o = (over >> shift) & 0xFF, u = (under >> shift) & 0xFF;
        out |= ((o * a + u * (255 - a)) / 255) << shift;
    }
    return out;
}

// The layer painted and laid over the screen picture as the battle shows it
// with the camera at rest, lowered by `drop` rows.
void AddLayer(ImagePixels* screen, const BtlStageLayer& layer, LayerPainter paint, int32_t drop) {
    StageCanvas canvas(layer);
    paint(canvas);
    const ImagePixels picture = canvas.Pixels();
    const int32_t left = kStageCentreColumn - picture.width / 2;
    const int32_t top = kStageGroundScreenRow - layer.groundRow + drop;
    for (int32_t y = std::max(0, top); y < std::min(kScreenH, top + picture.height); ++y)
        for (int32_t x = std::max(0, left); x < std::min(kScreenW, left + picture.width); ++x) {
            uint32_t& out = screen->argb[size_t(y) * kScreenW + size_t(x)];
            out = Over(out, picture.argb[size_t(y - top) * size_t(picture.width) + size_t(x - left)]);
        }
}

ImagePixels Screen(const std::vector<std::pair<int32_t, LayerPainter>>& layers, int32_t drop) {
    ImagePixels screen = Filled(kScreenW, kScreenH, kStageSkyTopColour);
    for (const auto& [index, paint] : layers) AddLayer(&screen, kStageLayers[index], paint, drop);
    return screen;
}

// A part of a screen picture inside a light frame.
ImagePixels Framed(const ImagePixels& screen, int32_t left, int32_t top, int32_t width, int32_t height) {
    ImagePixels out = Filled(width, height, kFrameColour);
    for (int32_t y = kFrameWidth; y < height - kFrameWidth; ++y)
        for (int32_t x = kFrameWidth; x < width - kFrameWidth; ++x)
            out.argb[size_t(y) * size_t(width) + size_t(x)] = screen.argb[size_t(top + y) * kScreenW + size_t(left + x)];
    return out;
}

void Write(const ImagePixels& image, const fs::path& path) {
    std::vector<uint8_t> png;
    if (!Png_Encode(image, &png, true)) throw ToolError("cannot encode", path);
    fs::create_directories(path.parent_path());
    Tool_WriteFile(path.lexically_normal(), png);
}

}  // namespace

void PaintTalkPictures(const fs::path& gameDir) {
    const fs::path talk = gameDir / "BattleRes" / "talk";
    // The courtyard as the battle shows it, and the hills at dusk seen from
    // lower down, with more of the sky.
    const ImagePixels courtyard = Screen(
        {{kStageSky, PaintSky}, {kStageFar, PaintFar}, {kStageMid, PaintMid}, {kStageFloor, PaintFloor}, {kStageNear, PaintNear}},
        0);
    const ImagePixels hills = Screen({{kStageSky, PaintSky}, {kStageFar, PaintFar}}, 160);
    Write(courtyard, talk / "st_bg" / "bg_courtyard.png");
    Write(hills, talk / "st_bg" / "bg_hills.png");
    // The temple hall beyond the wall and the low sun over the hills.
    Write(Framed(courtyard, 340, 150, 600, 340), talk / "st_ev" / "ev_temple.png");
    Write(Framed(hills, 780, 250, 480, 300), talk / "st_ev" / "ev_sunset.png");
}

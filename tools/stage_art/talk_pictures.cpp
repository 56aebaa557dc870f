#include "talk_pictures.h"

#include <algorithm>
#include <string>
#include <vector>

#include "stage_paintings.h"
#include "stage_screen.h"
#include "tool_main.h"

namespace fs = std::filesystem;

namespace {

constexpr uint32_t kFrameColour = 0xFFE8D8B0u;
constexpr int32_t kFrameWidth = 6;

// A part of a screen picture inside a light frame.
ImagePixels Framed(const ImagePixels& screen, int32_t left, int32_t top, int32_t width, int32_t height) {
    ImagePixels out = StageScreen_Filled(width, height, kFrameColour);
    for (int32_t y = kFrameWidth; y < height - kFrameWidth; ++y)
        for (int32_t x = kFrameWidth; x < width - kFrameWidth; ++x)
            out.argb[size_t(y) * size_t(width) + size_t(x)] = screen.argb[size_t(top + y) * kStageScreenW + size_t(left + x)];
    return out;
}

}  // namespace

void PaintTalkPictures(const fs::path& gameDir) {
    const fs::path talk = gameDir / "BattleRes" / "talk";
    // The courtyard as the battle shows it, and the hills at dusk seen from
    // lower down, with more of the sky.
    const ImagePixels courtyard = StageScreen_Paint(
        {{kStageSky, PaintSky}, {kStageFar, PaintFar}, {kStageMid, PaintMid}, {kStageFloor, PaintFloor}, {kStageNear, PaintNear}},
        0);
    const ImagePixels hills = StageScreen_Paint({{kStageSky, PaintSky}, {kStageFar, PaintFar}}, 160);
    StageScreen_Write(courtyard, talk / "st_bg" / "bg_courtyard.png");
    StageScreen_Write(hills, talk / "st_bg" / "bg_hills.png");
    // The temple hall beyond the wall and the low sun over the hills.
    StageScreen_Write(Framed(courtyard, 340, 150, 600, 340), talk / "st_ev" / "ev_temple.png");
    StageScreen_Write(Framed(hills, 780, 250, 480, 300), talk / "st_ev" / "ev_sunset.png");
}

// talvorin-stage-art: paints the sample stage's depth layers.
//
//   talvorin-stage-art GAMEDIR
//
// writes one PNG with alpha per layer of the stage table (battle/
// stage_layers.h) under GAMEDIR/bg/sample: the sky, the far mountains, the
// temple and town beyond the courtyard, the courtyard's floor and the props
// at the stage's ends, each at the size and ground row the battle draws it
// at, one picture pixel per screen pixel; and the talk scenes' backgrounds
// and event pictures made from them (talk_pictures.h).
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "stage_paintings.h"
#include "talk_pictures.h"
#include "tool_main.h"

namespace fs = std::filesystem;

namespace {

using Painter = void (*)(StageCanvas&);
constexpr Painter kPainters[kStageLayerCount] = {PaintSky, PaintFar, PaintMid, PaintFloor, PaintNear};

int Run(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: talvorin-stage-art GAMEDIR\n");
        return 2;
    }
    for (int32_t i = 0; i < kStageLayerCount; ++i) {
        StageCanvas canvas(kStageLayers[i]);
        kPainters[i](canvas);
        const fs::path path = fs::path(argv[1]) / (std::string(kStageLayers[i].picture) + ".png");
        std::vector<uint8_t> png;
        if (!Png_Encode(canvas.Pixels(), &png, true)) throw ToolError("cannot encode", path);
        Tool_WriteFile(path.lexically_normal(), png);
    }
    PaintTalkPictures(argv[1]);
    return 0;
}

}  // namespace

int main(int argc, char** argv) { return Tool_Main("talvorin-stage-art", argc, argv, Run); }

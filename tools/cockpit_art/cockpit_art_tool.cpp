// talvorin-cockpit-art: paints the sample battle cockpit.
//
//   talvorin-cockpit-art GAMEDIR
//
// writes GAMEDIR/grpdat/Cockpit/gauge_00, gauge_02, gauge_03 (".png") and
// the effect patterns gauge_ef01.pat. The portrait sheets beside them
// (chara/gauge_chr%03d) are painted from the fighters' figures by
// talvorin-chara.
#include <cstdio>
#include <filesystem>
#include <vector>

#include "cockpit_sheets.h"
#include "tool_main.h"

namespace fs = std::filesystem;

namespace {

void Save(const ImagePixels& picture, const fs::path& path) {
    std::vector<uint8_t> png;
    if (!Png_Encode(picture, &png, true)) throw ToolError("cannot encode", path);
    Tool_WriteFile(path, png);
}

int Run(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: talvorin-cockpit-art GAMEDIR\n");
        return 2;
    }
    const fs::path dir = fs::path(argv[1]) / "grpdat" / "Cockpit";
    Save(Cockpit_PaintGaugeSheet(), dir / "gauge_00.png");
    Save(Cockpit_PaintBarSheet(), dir / "gauge_02.png");
    Save(Cockpit_PaintTopSheet(), dir / "gauge_03.png");
    Tool_WriteFile(dir / "gauge_ef01.pat", Cockpit_PaintEffectPatterns());
    return 0;
}

}  // namespace

int main(int argc, char** argv) { return Tool_Main("talvorin-cockpit-art", argc, argv, Run); }

// talvorin-cockpit-art: paints the sample battle cockpit.
//
//   talvorin-cockpit-art GAMEDIR
//
// writes GAMEDIR/grpdat/Cockpit/gauge_00, gauge_02, gauge_03 (".png") and
// the effect patterns gauge_ef01.pat and the TUG gauge's gauge_ef00.pat; the player plate's parts
// GAMEDIR/grpdat/Customize/plate/fr_, pa_, ch_ and ba_0000 to 0002, the
// select plate sys_card/csel_sysplate00 and the battle information's
// sys_card/sys_player00 and Winner/winner_side00. The portrait sheets beside them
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
    Tool_WriteFile(dir / "gauge_ef00.pat", Cockpit_PaintTugEffectPatterns());
    const fs::path grpdat = fs::path(argv[1]) / "grpdat";
    const char* const parts[] = {"fr", "pa", "ch", "ba"};
    for (int32_t kind = 0; kind < 4; ++kind)
        for (int32_t variant = 0; variant < kPlatePartVariants; ++variant) {
            char name[16];
            std::snprintf(name, sizeof name, "%s_%04d.png", parts[kind], variant);
            Save(Cockpit_PaintPlatePart(kind, variant), grpdat / "Customize" / "plate" / name);
        }
    Save(Cockpit_PaintSelectPlate(), grpdat / "sys_card" / "csel_sysplate00.png");
    Save(Cockpit_PaintSideBanner(0xFFE04848u), grpdat / "sys_card" / "sys_player00.png");
    Save(Cockpit_PaintSideBanner(0xFFE8B04Au), grpdat / "Winner" / "winner_side00.png");
    return 0;
}

}  // namespace

int main(int argc, char** argv) { return Tool_Main("talvorin-cockpit-art", argc, argv, Run); }

// talvorin-effect-art: paints the common effects every fighter's hits,
// guards and steps show (hit and guard sparks, counter-hit and clash bursts,
// landing and dash dust).
//
//   talvorin-effect-art GAMEDIR
//
// writes the common effect data GAMEDIR/data/effect.txt (a kdx6 project)
// with effect.dat, effect.bmc and effect.pal beside it.
#include <cstdio>
#include <filesystem>

#include "effect_set.h"
#include "tool_main.h"

namespace fs = std::filesystem;

namespace {

int Run(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: talvorin-effect-art GAMEDIR\n");
        return 2;
    }
    const fs::path folder = fs::path(argv[1]) / "data";
    EffectSet set;
    std::string error;
    if (!EffectSet_Build(&set, &error)) throw ToolError(error, folder);
    for (const CharaFile& file : EffectSet_Encode(set)) Tool_WriteFile(folder / file.name, file.bytes);
    return 0;
}

}  // namespace

int main(int argc, char** argv) { return Tool_Main("talvorin-effect-art", argc, argv, Run); }

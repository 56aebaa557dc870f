// talvorin-combo-art: letters the combo counter's digits and words.
//
//   talvorin-combo-art GAMEDIR
//
// writes GAMEDIR/grpdat/System/sys_combo00.pat, which the VS screen loads
// for the battle's combo display.
#include <cstdio>
#include <filesystem>

#include "combo_pattern.h"
#include "tool_main.h"

namespace fs = std::filesystem;

namespace {

int Run(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: talvorin-combo-art GAMEDIR\n");
        return 2;
    }
    const fs::path path = fs::path(argv[1]) / "grpdat" / "System" / "sys_combo00.pat";
    const PatFileDesc desc = ComboArt_Paint();
    if (desc.pages.front().image.empty()) throw ToolError("cannot encode the page", path);
    Tool_WriteFile(path, PatFile_Write(desc));
    return 0;
}

}  // namespace

int main(int argc, char** argv) { return Tool_Main("talvorin-combo-art", argc, argv, Run); }

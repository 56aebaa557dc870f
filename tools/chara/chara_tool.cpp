// talvorin-chara: builds characters from readable descriptions.
//   talvorin-chara build <description.txt> <out folder>
//   talvorin-chara tree <folder of descriptions> <game folder>
// "tree" builds every <folder>/<name>.txt into <game folder>/chr/<name>/.
#include <cstdio>
#include <filesystem>

#include "chara_description.h"
#include "tool_main.h"

namespace {

bool BuildOne(const std::filesystem::path& description, const std::filesystem::path& outFolder) {
    CharaBuild build;
    std::string error;
    if (!CharaDescription_Build(Tool_ReadFile(description), &build, &error) ||
        !CharaDescription_Write(build, (outFolder / build.name).string(), &error)) {
        Tool_Fail(error, description);
        return false;
    }
    return true;
}

int Run(int argc, char** argv) {
    const std::string mode = argc == 4 ? argv[1] : "";
    if (mode == "build") return BuildOne(argv[2], argv[3]) ? 0 : 1;
    if (mode == "tree") {
        Tool_RequireFolder(argv[2]);
        bool ok = true;
        for (const auto& entry : std::filesystem::directory_iterator(argv[2]))
            if (entry.path().extension() == ".txt") ok = BuildOne(entry.path(), std::filesystem::path(argv[3]) / "chr") && ok;
        return ok ? 0 : 1;
    }
    std::fprintf(stderr, "usage: talvorin-chara build <description.txt> <out folder>\n"
                         "       talvorin-chara tree <folder of descriptions> <game folder>\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) { return Tool_Main("talvorin-chara", argc, argv, Run); }

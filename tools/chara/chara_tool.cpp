// talvorin-chara: builds characters from readable descriptions.
//   talvorin-chara build <description.txt> <out folder>
//   talvorin-chara tree <folder of descriptions> <game folder>
// "tree" builds every <folder>/<name>.txt into <game folder>/chr/<name>/.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "chara_description.h"

namespace {

bool BuildOne(const std::filesystem::path& description, const std::filesystem::path& outFolder) {
    std::ifstream file(description);
    if (!file) {
        std::fprintf(stderr, "talvorin-chara: cannot read %s\n", description.c_str());
        return false;
    }
    std::stringstream text;
    text << file.rdbuf();
    CharaBuild build;
    std::string error;
    if (!CharaDescription_Build(text.str(), &build, &error) ||
        !CharaDescription_Write(build, (outFolder / build.name).string(), &error)) {
        std::fprintf(stderr, "talvorin-chara: %s: %s\n", description.c_str(), error.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc == 4 ? argv[1] : "";
    if (mode == "build") return BuildOne(argv[2], argv[3]) ? 0 : 1;
    if (mode == "tree") {
        bool ok = true;
        for (const auto& entry : std::filesystem::directory_iterator(argv[2]))
            if (entry.path().extension() == ".txt") ok = BuildOne(entry.path(), std::filesystem::path(argv[3]) / "chr") && ok;
        return ok ? 0 : 1;
    }
    std::fprintf(stderr, "usage: talvorin-chara build <description.txt> <out folder>\n"
                         "       talvorin-chara tree <folder of descriptions> <game folder>\n");
    return 2;
}

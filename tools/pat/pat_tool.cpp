// talvorin-pat: builds ".pat" pattern files from their readable descriptions
// (pat_description.h).
//
//   talvorin-pat build <description.txt> <out.pat>
//   talvorin-pat tree <source folder> <game folder>
//       every "*.txt" below the source folder becomes the ".pat" of the same
//       relative path and base name below the game folder
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "pat_description.h"
#include "sprite/pat_file.h"

namespace fs = std::filesystem;

namespace {

bool Build(const fs::path& source, const fs::path& target) {
    std::ifstream in(source, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "talvorin-pat: cannot read %s\n", source.c_str());
        return false;
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    PatFileDesc desc;
    std::string error;
    if (!PatDescription_Parse(text, source.parent_path().string(), &desc, &error)) {
        std::fprintf(stderr, "talvorin-pat: %s: %s\n", source.c_str(), error.c_str());
        return false;
    }
    std::vector<uint8_t> bytes = PatFile_Write(desc);
    // What is written must read back cleanly with the game's reader.
    PAniLoadResult result;
    std::unique_ptr<PAniDataRecord> check(PAniData_ParseMemory(bytes.data(), bytes.size(), false, &result));
    if (!check || result != PAniLoadResult::Ok) {
        std::fprintf(stderr, "talvorin-pat: %s: the written file does not read back\n", source.c_str());
        return false;
    }
    std::error_code ignored;
    fs::create_directories(target.parent_path(), ignored);
    fs::path temporary = target;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        if (!out) {
            std::fprintf(stderr, "talvorin-pat: cannot write %s\n", temporary.c_str());
            return false;
        }
    }
    fs::rename(temporary, target);
    return true;
}

bool BuildTree(const fs::path& source, const fs::path& game) {
    bool ok = true;
    for (const auto& entry : fs::recursive_directory_iterator(source)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".txt") continue;
        fs::path target = game / fs::relative(entry.path(), source);
        target.replace_extension(".pat");
        ok = Build(entry.path(), target) && ok;
    }
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    std::string command = argc > 1 ? argv[1] : "";
    if (argc == 4 && command == "build") return Build(argv[2], argv[3]) ? 0 : 1;
    if (argc == 4 && command == "tree") return BuildTree(argv[2], argv[3]) ? 0 : 1;
    std::fprintf(stderr,
                 "usage: talvorin-pat build <description.txt> <out.pat>\n"
                 "       talvorin-pat tree <source folder> <game folder>\n");
    return 2;
}

// talvorin-pat: builds ".pat" pattern files from their readable descriptions
// (pat_description.h).
//
//   talvorin-pat build <description.txt> <out.pat> [<picture folder>...]
//   talvorin-pat tree <source folder> <game folder>
//       every "*.txt" below the source folder becomes the ".pat" of the same
//       relative path and base name below the game folder
// An image a description names is read from beside it, else from beside the
// ".pat" it becomes (the art tools paint into the game folder first), else
// from each picture folder given in turn: a language folder's copy of a
// pattern reads the pictures painted for its language beside it and the
// others from the folder-less copy's folder.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "pat_description.h"
#include "sprite/pat_file.h"
#include "tool_main.h"

namespace fs = std::filesystem;

namespace {

// Images are read from beside the description, else from beside the target
// (in a game folder, where the art tools painted them), else from the
// further picture folders.
bool Build(const fs::path& source, const fs::path& target, std::vector<std::string> pictureFolders = {}) {
    pictureFolders.insert(pictureFolders.begin(), target.parent_path().string());
    PatFileDesc desc;
    std::string error;
    if (!PatDescription_Parse(Tool_ReadFile(source), source.parent_path().string(), &desc, &error, pictureFolders)) {
        Tool_Fail(error, source);
        return false;
    }
    std::vector<uint8_t> bytes = PatFile_Write(desc);
    // What is written must read back cleanly with the game's reader.
    PAniLoadResult result;
    std::unique_ptr<PAniDataRecord> check(PAniData_ParseMemory(bytes.data(), bytes.size(), false, &result));
    if (!check || result != PAniLoadResult::Ok) {
        Tool_Fail("the written file does not read back", source);
        return false;
    }
    Tool_WriteFile(target, bytes);
    return true;
}

bool BuildTree(const fs::path& source, const fs::path& game) {
    Tool_RequireFolder(source);
    bool ok = true;
    for (const auto& entry : fs::recursive_directory_iterator(source)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".txt") continue;
        fs::path target = game / fs::relative(entry.path(), source);
        target.replace_extension(".pat");
        ok = Build(entry.path(), target) && ok;
    }
    return ok;
}

int Run(int argc, char** argv) {
    std::string command = argc > 1 ? argv[1] : "";
    if (argc >= 4 && command == "build") return Build(argv[2], argv[3], {argv + 4, argv + argc}) ? 0 : 1;
    if (argc == 4 && command == "tree") return BuildTree(argv[2], argv[3]) ? 0 : 1;
    std::fprintf(stderr,
                 "usage: talvorin-pat build <description.txt> <out.pat> [<picture folder>...]\n"
                 "       talvorin-pat tree <source folder> <game folder>\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) { return Tool_Main("talvorin-pat", argc, argv, Run); }

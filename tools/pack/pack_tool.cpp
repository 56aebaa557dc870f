// talvorin-pack: builds a pack folder from a tree of game files, lists what a
// pack folder holds, and prints one packed file. It reads and writes the
// format through the game's own file layer.
//
//   talvorin-pack build SRC OUT   every file below SRC, by its path relative to SRC
//   talvorin-pack list OUT        one line per file: table, game path, size, offset, data file
//   talvorin-pack cat OUT PATH    the bytes of one game path on standard output
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "files/disk_file.h"
#include "files/dx_file.h"
#include "files/pack_folder.h"
#include "files/pack_index.h"
#include "files/pack_index_format.h"
#include "tool_main.h"

namespace fs = std::filesystem;

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: talvorin-pack build SRC OUT\n"
                 "       talvorin-pack list OUT\n"
                 "       talvorin-pack cat OUT PATH\n");
    return 2;
}

int Build(const fs::path& source, const fs::path& out) {
    Tool_RequireFolder(source);
    std::vector<fs::path> paths;
    for (const auto& entry : fs::recursive_directory_iterator(source))
        if (entry.is_regular_file()) paths.push_back(entry.path());
    std::sort(paths.begin(), paths.end());
    std::vector<PackSourceFile> files;
    for (const fs::path& path : paths) {
        PackSourceFile& file = files.emplace_back();
        file.path = fs::relative(path, source).generic_string();
        const std::string bytes = Tool_ReadFile(path);
        file.data.assign(bytes.begin(), bytes.end());
    }
    std::string error;
    if (!PackFolder_Build(files, out.string(), error)) return Tool_Fail(error, out);
    return 0;
}

// Registers the folder's tables the way the game does.
bool OpenFolder(const fs::path& folder) {
    Tool_RequireFolder(folder);
    if (PackFolder_Register(fs::absolute(folder).string())) return true;
    Tool_Fail("not a complete pack folder: an index file is missing or broken", folder);
    return false;
}

int List(const fs::path& folder) {
    if (!OpenFolder(folder)) return 1;
    for (size_t t = 0; t < kPackIndexFileNames.size(); ++t) {
        std::string block;
        DiskFile_ReadWhole((folder / kPackIndexFileNames[t]).string(), block);
        PackIndexView view;
        view.Attach(reinterpret_cast<const uint8_t*>(block.data()), block.size());
        const auto* nameField = reinterpret_cast<const char*>(view.DataFileNameField());
        const std::string dataFile(nameField, strnlen(nameField, kPackDataFileNameSize));
        for (int32_t d = 0; d < view.DirCount(); ++d) {
            const PackDirRecord dir = view.Dir(d);
            for (int32_t f = dir.firstFile; f < dir.firstFile + dir.fileCount; ++f) {
                const PackFileRecord file = view.File(f);
                const std::string path =
                    dir.path.empty() ? std::string(file.name) : std::string(dir.path) + "\\" + std::string(file.name);
                std::printf("%s\t%s\t%u\t%u\t%s\n", kPackIndexFileNames[t], path.c_str(), file.size, file.offset,
                            dataFile.c_str());
            }
        }
    }
    return 0;
}

int Cat(const fs::path& folder, const std::string& gamePath) {
    if (!OpenFolder(folder)) return 1;
    PackFileLocation location;
    if (!PackIndex_LookupFile(gamePath.c_str(), &location)) return Tool_Fail("not in the pack", gamePath);
    const std::string dataFile(location.dataFileName, strnlen(location.dataFileName, sizeof(location.dataFileName)));
    CDxFile file;
    std::vector<uint8_t> bytes(location.size);
    const bool read = file.Open(fs::absolute(folder / dataFile).c_str()) &&
                      file.Seek(location.offset, DxFileSeek_Begin) == location.offset &&
                      (location.size == 0 || file.Read(bytes.data(), location.size, location.size)) &&
                      file.GetTransferred() == location.size;
    if (!read) return Tool_Fail(gamePath + " is cut short", folder / dataFile);
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), stdout);
    return 0;
}

int Run(int argc, char** argv) {
    if (argc < 3) return Usage();
    const std::string command = argv[1];
    if (command == "build" && argc == 4) return Build(argv[2], argv[3]);
    if (command == "list" && argc == 3) return List(argv[2]);
    if (command == "cat" && argc == 4) return Cat(argv[2], argv[3]);
    return Usage();
}

}  // namespace

int main(int argc, char** argv) { return Tool_Main("talvorin-pack", argc, argv, Run); }

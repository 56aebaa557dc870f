/*
 * Builds the pack folder from a list of game files and registers its index files at start-up.
 * Building sorts the files into 30 tables by a hash of their directory, then writes one index file
 * and one data file per table. Registering reads the index files in list order, checks each and
 * hands it to the pack index, which takes over the block. Registering does not use the hash:
 * look-ups search the tables themselves, so the hash only matters while building.
 */
#include "files/pack_folder.h"

#include <map>

#include "files/ascii_case.h"
#include "files/disk_file.h"
#include "files/dx_file.h"
#include "files/pack_index.h"
#include "files/pack_index_format.h"
#include "platform/os/folders.h"

// The order here is the order of registration, and so the order in which look-ups ask the tables.
const std::array<const char*, kPackIndexFileCount> kPackIndexFileNames = {
    "tv00.idx", "tv01.idx", "tv02.idx", "tv03.idx", "tv04.idx", "tv05.idx", "tv06.idx", "tv07.idx",
    "tv08.idx", "tv09.idx", "tv10.idx", "tv11.idx", "tv12.idx", "tv13.idx", "tv14.idx", "tv15.idx",
    "tv16.idx", "tv17.idx", "tv18.idx", "tv19.idx", "tv20.idx", "tv21.idx", "tv22.idx", "tv23.idx",
    "tv24.idx", "tv25.idx", "tv26.idx", "tv27.idx", "tv28.idx", "tv29.idx",
};

const std::array<const char*, kPackIndexFileCount> kPackDataFileNames = {
    "tv00.dat", "tv01.dat", "tv02.dat", "tv03.dat", "tv04.dat", "tv05.dat", "tv06.dat", "tv07.dat",
    "tv08.dat", "tv09.dat", "tv10.dat", "tv11.dat", "tv12.dat", "tv13.dat", "tv14.dat", "tv15.dat",
    "tv16.dat", "tv17.dat", "tv18.dat", "tv19.dat", "tv20.dat", "tv21.dat", "tv22.dat", "tv23.dat",
    "tv24.dat", "tv25.dat", "tv26.dat", "tv27.dat", "tv28.dat", "tv29.dat",
};

namespace {

// Reads one index file whole; "" or what is wrong with it.
std::string ReadIndexFile(const std::string& path, std::vector<uint8_t>& block) {
    // Asked first, so that a missing index is told once, by the caller.
    if (!DxFile_Exists(path.c_str())) return "is missing";
    CDxFile file;
    if (!file.Open(path.c_str())) return "cannot be opened";
    const uint32_t size = file.GetSize();
    block.assign(size, 0);
    // A table with no directories is still a full header, so anything shorter than that cannot be
    // an index. The transferred count is compared as well, to catch a read that succeeds but
    // delivers less than the file's size.
    if (size < kPackHeaderSize || !file.Read(block.data(), size, 0) || file.GetTransferred() != size)
        return "is empty or cut short";
    if (!PackIndex_TableFits(block)) return "holds records that do not fit inside it";
    return {};
}

// The table that holds a directory: a hash of its lower-case path, so that
// directories spread over the tables and always land in the same one.
size_t TableOfDirectory(const std::string& lowerPath) {
    // This is the 32-bit FNV-1a hash. The cast to uint8_t keeps characters above 127 from being
    // sign-extended into the upper bits. Files without a directory hash the empty string, which
    // leaves 2166136261 % 30 = 1, so they go to table 1.
    uint32_t hash = 2166136261u;
    for (char c : lowerPath) hash = (hash ^ uint8_t(c)) * 16777619u;
    return hash % kPackIndexFileCount;
}

// Splits a game path into its directory (joined by '\') and file name.
bool SplitSourcePath(const std::string& path, std::string& directory, std::string& name, std::string& error) {
    std::vector<std::string> parts;
    std::string part;
    // The index runs one past the end so that the last part is closed like the others. A leading,
    // trailing or doubled separator gives an empty part and is refused, as is an empty path; parts
    // therefore holds at least the file name after the loop. "a/b/c.ogg" ends as directory "a\b"
    // and name "c.ogg".
    for (size_t i = 0; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/' || path[i] == '\\') {
            if (part.empty() || part == "." || part == "..") {
                error = "cannot pack \"" + path + "\": empty, \".\" or \"..\" part";
                return false;
            }
            parts.push_back(part);
            part.clear();
        } else {
            part += path[i];
        }
    }
    name = parts.back();
    parts.pop_back();
    directory.clear();
    for (const std::string& dirPart : parts) directory += (directory.empty() ? "" : "\\") + dirPart;
    // Equal sizes are refused too, which leaves room for a terminating zero: at most 115
    // characters of directory and 63 of file name.
    if (directory.size() >= kPackDirPathSize || name.size() >= kPackFileNameSize) {
        error = "cannot pack \"" + path + "\": directory or file name too long for the index";
        return false;
    }
    return true;
}

struct PlannedDir {
    std::string path;
    std::map<std::string, const PackSourceFile*> files;  // by lower-case name
};

}  // namespace

bool PackFolder_Register(const std::string& folder, std::string* problem) {
    for (const char* indexName : kPackIndexFileNames) {
        std::vector<uint8_t> block;
        const std::string wrong = ReadIndexFile(folder + "\\" + indexName, block);
        if (!wrong.empty()) {
            if (problem) *problem = "the pack index \"" + folder + "/" + indexName + "\" " + wrong;
            // Tables are registered one by one as they are read, so a failure at a later file has
            // to drop the earlier ones. This empties the whole registry, including tables added
            // before this call.
            PackIndex_Clear();
            return false;
        }
        // A table beyond the registry's 128 is not registered; its files are
        // simply not found.
        PackIndex_AddTable(std::move(block));
    }
    return true;
}

bool PackFolder_Build(const std::vector<PackSourceFile>& files, const std::string& outFolder, std::string& error) {
    // The maps hold pointers into files, which stays unchanged during the build. Their sorted keys
    // make the order of records and data independent of the order of the input.
    std::array<std::map<std::string, PlannedDir>, kPackIndexFileCount> plan;  // by lower-case directory
    for (const PackSourceFile& file : files) {
        std::string directory;
        std::string name;
        if (!SplitSourcePath(file.path, directory, name, error)) return false;
        const std::string lowerDir = LowerAscii(directory);
        PlannedDir& dir = plan[TableOfDirectory(lowerDir)][lowerDir];
        if (dir.path.empty()) dir.path = directory;
        // The first file of a directory fixes its spelling. "Data/a.ogg" followed by "data/b.ogg"
        // is refused by the first test; "data/a.ogg" followed by "data/A.ogg", or by the very same
        // path again, fails at the emplace.
        if (dir.path != directory || !dir.files.emplace(LowerAscii(name), &file).second) {
            error = "cannot pack \"" + file.path + "\": another name differs only in letter case";
            return false;
        }
    }
    // All paths are checked before this point, so a path that cannot be packed leaves the disk
    // untouched. A later failure can leave the files of earlier tables behind.
    if (!Os_MakeFolders(outFolder)) {
        error = "cannot create " + outFolder;
        return false;
    }
    for (size_t t = 0; t < plan.size(); ++t) {
        std::vector<PackTableDir> dirs;
        std::vector<uint8_t> data;
        for (const auto& [lowerDir, planned] : plan[t]) {
            PackTableDir& dir = dirs.emplace_back(PackTableDir{planned.path, {}});
            for (const auto& [lowerName, source] : planned.files) {
                // Sizes and offsets are stored as uint32, so the data file may grow to 4294967295
                // bytes at most.
                if (data.size() + source->data.size() > UINT32_MAX) {
                    error = std::string("pack data file ") + kPackDataFileNames[t] + " would pass 4 GiB";
                    return false;
                }
                // Without a separator find_last_of gives npos, and npos + 1 wraps to 0, so the
                // whole path is the name. The name keeps its letter case; the lower-case key only
                // sorts.
                std::string name = source->path.substr(source->path.find_last_of("/\\") + 1);
                // The offset is the data size before this file is appended: files of 10 and 20
                // bytes get offsets 0 and 10.
                dir.files.push_back({std::move(name), uint32_t(source->data.size()), uint32_t(data.size())});
                data.insert(data.end(), source->data.begin(), source->data.end());
            }
        }
        std::vector<uint8_t> index;
        if (!PackIndex_WriteTable(kPackDataFileNames[t], 0, dirs, index)) {
            error = "cannot encode index table " + std::string(kPackIndexFileNames[t]);
            return false;
        }
        // Tables without files are written too, because PackFolder_Register fails when one index
        // file is missing.
        if (!DiskFile_WriteWhole(outFolder + "/" + kPackIndexFileNames[t], index.data(), index.size()) ||
            !DiskFile_WriteWhole(outFolder + "/" + kPackDataFileNames[t], data.data(), data.size())) {
            error = "cannot write into " + outFolder;
            return false;
        }
    }
    return true;
}

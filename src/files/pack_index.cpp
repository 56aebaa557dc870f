/*
 * Keeps the registered pack tables in memory and answers which data file, offset and size belong
 * to a game path. PackIndex_AddTable takes over a block, attaches a view to it and folds its
 * directory paths for fast comparison. PackIndex_LookupFile normalizes the path, lets
 * PackIndex_FindFile search the tables in order of registration, and copies the record out. All
 * functions share g_tables without a lock, so adding and clearing must not overlap with look-ups.
 */
#include "files/pack_index.h"

#include <cstring>
#include <string>
#include <string_view>

#include "files/ascii_case.h"
#include "files/pack_index_format.h"

namespace {

// A registered table. Beside the block it keeps each directory path folded to
// lower case at a fixed stride, with its length, so that the directory scan
// compares a length and a few bytes per record instead of folding every
// record's text on every look-up. The scan order stays the records' order.
struct PackIndexTable {
    // The view points into this block, so the block must not be changed or resized after Attach.
    // Moving the table is fine because a moved vector keeps its buffer; a copied table's view
    // would still point at the source's block.
    std::vector<uint8_t> block;
    PackIndexView view;
    std::vector<uint8_t> dirLengths;
    std::string foldedDirs;
};

// Filled before any other thread starts and read-only afterwards, so look-ups
// need no lock.
std::vector<PackIndexTable> g_tables;


void FoldDirectories(PackIndexTable& table) {
    const int32_t count = table.view.DirCount();
    table.dirLengths.resize(size_t(count));
    table.foldedDirs.assign(size_t(count) * kPackDirPathSize, '\0');
    for (int32_t d = 0; d < count; ++d) {
        const std::string_view path = table.view.Dir(d).path;
        // A path is at most its field's 116 bytes long, so the length fits in a byte.
        table.dirLengths[size_t(d)] = uint8_t(path.size());
        for (size_t i = 0; i < path.size(); ++i) table.foldedDirs[size_t(d) * kPackDirPathSize + i] = AsciiLower(path[i]);
    }
}

// The path with a leading "./" dropped and every '/' turned into '\'; false
// when it does not fit the 260-character buffer.
bool PackPath(const char* path, char (&out)[kGamePathMax + 1], size_t& length) {
    if (!path) return false;
    // Only one such prefix is dropped: "././a.ogg" becomes ".\a.ogg".
    if (path[0] == '.' && (path[1] == '/' || path[1] == '\\')) path += 2;
    // The scan stops at 260 characters, so an overlong path is recognized without reading on to
    // its end.
    length = strnlen(path, kGamePathMax + 1);
    if (length > kGamePathMax) return false;
    for (size_t i = 0; i < length; ++i) out[i] = path[i] == '/' ? '\\' : path[i];
    out[length] = '\0';
    return true;
}

std::string_view DirectoryPart(std::string_view path) {
    // "a\b\c.ogg" gives "a\b". A path without a separator gives an empty directory, which is how a
    // table names the game folder itself.
    const size_t cut = path.rfind('\\');
    return cut == std::string_view::npos ? std::string_view() : path.substr(0, cut);
}

}  // namespace

bool PackIndex_TableFits(const std::vector<uint8_t>& block) {
    PackIndexView view;
    return view.Attach(block.data(), block.size());
}

bool PackIndex_AddTable(std::vector<uint8_t> block) {
    if (g_tables.size() >= size_t(kPackIndexMaxTables)) return false;
    if (g_tables.capacity() < size_t(kPackIndexMaxTables)) g_tables.reserve(kPackIndexMaxTables);
    PackIndexTable table;
    table.block = std::move(block);
    // The view is attached only after the block has moved into the table, so that it points at the
    // buffer the registry will keep.
    if (!table.view.Attach(table.block.data(), table.block.size())) return false;
    FoldDirectories(table);
    g_tables.push_back(std::move(table));
    return true;
}

int PackIndex_TableCount() { return int(g_tables.size()); }

void PackIndex_Clear() { g_tables.clear(); }

bool PackIndex_FindFile(const char* path, int* tableIndex, int* fileIndex) {
    *tableIndex = -1;
    *fileIndex = -1;
    const std::string_view whole(path);
    const std::string_view directory = DirectoryPart(whole);
    const size_t cut = whole.rfind('\\');
    const std::string_view name = cut == std::string_view::npos ? whole : whole.substr(cut + 1);
    // This bounds the folded copy below. A path written by PackIndex_WriteTable is shorter than
    // its field, so no directory it stored is lost by this.
    if (directory.size() >= kPackDirPathSize) return false;
    char folded[kPackDirPathSize];
    for (size_t i = 0; i < directory.size(); ++i) folded[i] = AsciiLower(directory[i]);
    for (size_t t = 0; t < g_tables.size(); ++t) {
        const PackIndexTable& table = g_tables[t];
        const PackIndexView& view = table.view;
        for (int32_t d = 0; d < view.DirCount(); ++d) {
            // The length test comes first: it rejects most records cheaply and keeps "data" from
            // matching the start of "data\sound".
            if (table.dirLengths[size_t(d)] != directory.size() ||
                std::memcmp(table.foldedDirs.data() + size_t(d) * kPackDirPathSize, folded, directory.size()) != 0)
                continue;
            const PackDirRecord dir = view.Dir(d);
            // File indices count through the whole table, not from the start of the directory:
            // with firstFile 3 and fileCount 2 the records 3 and 4 are compared.
            for (int32_t f = dir.firstFile; f < dir.firstFile + dir.fileCount; ++f) {
                if (EqualNoCase(view.File(f).name, name)) {
                    *tableIndex = int(t);
                    *fileIndex = f;
                    return true;
                }
            }
            // The first record with this directory settles the answer, even when a later record or
            // table lists the same directory with the wanted file.
            return false;
        }
    }
    return false;
}

bool PackIndex_LookupFile(const char* path, PackFileLocation* location) {
    char buffer[kGamePathMax + 1];
    size_t length = 0;
    if (!PackPath(path, buffer, length)) return false;
    int tableIndex = -1;
    int fileIndex = -1;
    if (!PackIndex_FindFile(buffer, &tableIndex, &fileIndex)) return false;
    // A null location only asks whether the file exists. On failure the caller's record is left as
    // it was.
    if (location) {
        const PackIndexView& view = g_tables[size_t(tableIndex)].view;
        const PackFileRecord file = view.File(fileIndex);
        location->size = file.size;
        location->offset = file.offset;
        std::memcpy(location->dataFileName, view.DataFileNameField(), sizeof(location->dataFileName));
        location->headerWord = view.HeaderWord();
    }
    return true;
}

bool PackIndex_HasDirectory(const char* path) {
    char buffer[kGamePathMax + 1];
    size_t length = 0;
    if (!PackPath(path, buffer, length)) return false;
    const std::string_view whole(buffer, length);
    const std::string_view directory = DirectoryPart(whole);
    for (const PackIndexTable& table : g_tables) {
        for (int32_t d = 0; d < table.view.DirCount(); ++d) {
            const std::string_view recordPath = table.view.Dir(d).path;
            // For "data\sound" this accepts a record "data" or one starting with "data\sound". The
            // second test is on plain text, so "data\so" also matches "data\sound". File names are
            // not looked at, so true does not mean that a file of this path exists.
            if (EqualNoCase(recordPath, directory) || StartsWithNoCase(recordPath, whole)) return true;
        }
    }
    return false;
}

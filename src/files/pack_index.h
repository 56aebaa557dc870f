// The pack index: up to 128 tables, registered at start-up and read-only
// afterwards, that say in which pack data file (under "d") each game path
// lies. Look-ups ignore ASCII letter case and accept '/' and '\'.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

constexpr int kPackIndexMaxTables = 128;
// Game paths are built in 260-character buffers; longer ones are refused.
constexpr size_t kGamePathMax = 259;

struct PackFileLocation {
    uint32_t size = 0;
    uint32_t offset = 0;
    char dataFileName[48] = {};  // the table's whole field, zero-terminated within it
    uint32_t headerWord = 0;
};

// True when the block is a table whose records all lie inside it.
bool PackIndex_TableFits(const std::vector<uint8_t>& block);
// Registers a table (the registry keeps the block). False when 128 tables are
// registered already or the block does not fit (then it is not used).
bool PackIndex_AddTable(std::vector<uint8_t> block);
int PackIndex_TableCount();
// Drops every table (shutdown, tests); only while no look-up runs.
void PackIndex_Clear();

// True when the path is in the index; fills location when given. The first
// table that lists the path's directory decides: later tables are not asked.
bool PackIndex_LookupFile(const char* path, PackFileLocation* location);
// The search behind the look-up over a path with '\' separators; both outs
// are -1 when nothing is found.
bool PackIndex_FindFile(const char* path, int* tableIndex, int* fileIndex);
// True when some directory record equals the path's directory part or starts
// with the whole path.
bool PackIndex_HasDirectory(const char* path);

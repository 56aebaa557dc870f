// The pack folder "d": the game's fixed list of 30 index files (each naming
// its own data file), how start-up registers them, and how the pack tool
// builds them from a tree of game files.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

constexpr int kPackIndexFileCount = 30;
// Index file i describes the data file kPackDataFileNames[i].
extern const std::array<const char*, kPackIndexFileCount> kPackIndexFileNames;
extern const std::array<const char*, kPackIndexFileCount> kPackDataFileNames;

// Reads every index file of the folder (a game path such as "d") whole and
// registers it. False, with nothing registered, when one is missing, read
// short or holds records that do not fit inside it; problem (when given)
// then says which and what, as 'the pack index "d/tv05.idx" is missing'.
bool PackFolder_Register(const std::string& folder, std::string* problem = nullptr);

struct PackSourceFile {
    std::string path;  // game path, parts joined by '/' or '\'
    std::vector<uint8_t> data;
};

// Writes the 30 index files and their data files into the disk folder
// outFolder. Each directory lies in exactly one table, so that look-ups, which
// stop at the first table listing a directory, find all of its files. False
// with a message in error for a path that cannot be packed (too long, "." or
// ".." parts, two names that differ only in letter case) or a write failure.
bool PackFolder_Build(const std::vector<PackSourceFile>& files, const std::string& outFolder, std::string& error);

// What a disk path names and what a folder holds.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

enum class OsPathKind { None, File, Folder };

struct OsPathInfo {
    OsPathKind kind = OsPathKind::None;
    // When the entry last changed (nanoseconds since the epoch); a folder's
    // moves whenever a name in it is added, removed or renamed.
    int64_t changedNs = 0;
};
// Follows links; kind None when nothing can be found there.
OsPathInfo Os_PathInfo(const std::string& path);

// Every name in the folder ("." and ".." included), unsorted; empty when it
// cannot be read.
std::vector<std::string> Os_ListFolder(const std::string& path);

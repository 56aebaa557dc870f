#include "files/disk_path.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "files/ascii_case.h"
#include "platform/os/folders.h"

namespace {

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// The path's parts with "." dropped and ".." taking back the part before it.
std::vector<std::string_view> SplitParts(std::string_view path) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = start;
        while (end < path.size() && !IsSeparator(path[end])) ++end;
        std::string_view part = path.substr(start, end - start);
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    return parts;
}

// One folder's names, kept until the folder's change time moves.
struct FolderListing {
    struct timespec changed {};
    std::vector<std::string> names;
};

std::mutex g_listingLock;
std::unordered_map<std::string, FolderListing> g_listings;

bool SameTime(const struct timespec& a, const struct timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// The name in the folder equal to part without regard to case ("" for none).
// Names are sorted, so the choice among several is always the same one.
std::string FindNoCase(const std::string& folder, std::string_view part) {
    struct stat info {};
    if (stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return {};
    std::lock_guard<std::mutex> lock(g_listingLock);
    FolderListing& listing = g_listings[folder];
    if (listing.names.empty() || !SameTime(listing.changed, info.st_mtim)) {
        listing.names.clear();
        listing.changed = info.st_mtim;
        if (DIR* dir = opendir(folder.c_str())) {
            while (const dirent* entry = readdir(dir)) listing.names.emplace_back(entry->d_name);
            closedir(dir);
        }
        std::sort(listing.names.begin(), listing.names.end());
    }
    for (const std::string& name : listing.names)
        if (EqualNoCase(name, part)) return name;
    return {};
}

const std::array<std::string_view, 4> kWritableFolders = {"Save", "winsave", "Replay", "ScreenShot"};

}  // namespace

bool DiskPath_IsUserPath(std::string_view gamePath) {
    if (!gamePath.empty() && gamePath[0] == '/') return false;
    const std::vector<std::string_view> parts = SplitParts(gamePath);
    if (parts.empty()) return false;
    return std::any_of(kWritableFolders.begin(), kWritableFolders.end(),
                       [&](std::string_view folder) { return EqualNoCase(folder, parts[0]); });
}

std::string DiskPath_Locate(std::string_view gamePath, DiskPathUse use) {
    std::string path;
    if (!gamePath.empty() && gamePath[0] == '/') {
        path = "";
    } else if (use == DiskPathUse::Write || DiskPath_IsUserPath(gamePath)) {
        path = Os_UserFolder();
    } else {
        path = Os_GameFolder();
    }
    bool resolving = true;
    for (std::string_view part : SplitParts(gamePath)) {
        std::string next = path + "/" + std::string(part);
        struct stat info {};
        if (resolving && stat(next.c_str(), &info) != 0) {
            const std::string found = FindNoCase(path.empty() ? "/" : path, part);
            if (found.empty()) {
                resolving = false;
            } else {
                next = path + "/" + found;
            }
        }
        path = std::move(next);
    }
    return path.empty() ? "/" : path;
}

DiskEntryKind DiskPath_Kind(const std::string& diskPath) {
    struct stat info {};
    if (stat(diskPath.c_str(), &info) != 0) return DiskEntryKind::None;
    return S_ISDIR(info.st_mode) ? DiskEntryKind::Directory : DiskEntryKind::File;
}

void DiskPath_ForgetListings() {
    std::lock_guard<std::mutex> lock(g_listingLock);
    g_listings.clear();
}

std::string DxFile_SafeFileName(std::string_view name) {
    std::string safe;
    safe.reserve(name.size());
    for (char c : name) {
        const unsigned char byte = static_cast<unsigned char>(c);
        const bool refused = byte < 0x20 || byte == 0x7F || IsSeparator(c) ||
                             std::string_view("<>:\"|?*").find(c) != std::string_view::npos;
        safe.push_back(refused ? '_' : c);
    }
    // A leading dot would hide the file or, doubled, name the parent folder;
    // two dots in a row anywhere could rebuild ".." once joined with a separator.
    const std::string kept = safe;
    for (size_t i = 0; i < kept.size(); ++i) {
        if (kept[i] != '.') continue;
        const bool doubled = (i + 1 < kept.size() && kept[i + 1] == '.') || (i > 0 && kept[i - 1] == '.');
        if (i == 0 || doubled) safe[i] = '_';
    }
    if (safe.empty()) safe = "_";
    return safe;
}

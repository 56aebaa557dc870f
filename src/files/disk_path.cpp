/*
 * Maps game paths to disk paths, accepting either slash and names whose case differs from the
 * disk. A path is cut into parts, a base folder is chosen, and the parts are joined one by one,
 * each corrected to the spelling found on disk. Folder listings are cached for that search behind
 * one mutex, so lookups may come from several threads. Cleaning a single file name is a separate,
 * purely textual step.
 */
#include "files/disk_path.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "files/ascii_case.h"
#include "platform/os/file_system.h"
#include "platform/os/folders.h"

namespace {

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// The path's parts with "." dropped and ".." taking back the part before it.
std::vector<std::string_view> SplitParts(std::string_view path) {
    // The parts are views into path, so its characters must outlive the result.
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = start;
        while (end < path.size() && !IsSeparator(path[end])) ++end;
        std::string_view part = path.substr(start, end - start);
        if (part == "..") {
            // With nothing left to take back, ".." is dropped: "a/../../b" gives just "b".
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
    int64_t changedNs = 0;
    std::vector<std::string> names;
};

std::mutex g_listingLock;
std::unordered_map<std::string, FolderListing> g_listings;

// The name in the folder equal to part without regard to case ("" for none).
// Names are sorted, so the choice among several is always the same one.
std::string FindNoCase(const std::string& folder, std::string_view part) {
    const OsPathInfo info = Os_PathInfo(folder);
    if (info.kind != OsPathKind::Folder) return {};
    std::lock_guard<std::mutex> lock(g_listingLock);
    FolderListing& listing = g_listings[folder];
    // An empty listing is read again on each lookup, since it cannot be told from a new cache
    // entry.
    if (listing.names.empty() || listing.changedNs != info.changedNs) {
        listing.names = Os_ListFolder(folder);
        listing.changedNs = info.changedNs;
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
    // The test uses the first part after "." and ".." are resolved, so "x/../save/a" counts as a
    // user path.
    const std::vector<std::string_view> parts = SplitParts(gamePath);
    if (parts.empty()) return false;
    return std::any_of(kWritableFolders.begin(), kWritableFolders.end(),
                       [&](std::string_view folder) { return EqualNoCase(folder, parts[0]); });
}

std::string DiskPath_Locate(std::string_view gamePath, DiskPathUse use) {
    std::string path;
    if (!gamePath.empty() && gamePath[0] == '/') {
        // The root is held as an empty string because each part brings its own leading slash.
        path = "";
    } else if (use == DiskPathUse::Write || DiskPath_IsUserPath(gamePath)) {
        path = Os_UserFolder();
    } else {
        path = Os_GameFolder();
    }
    // Once a part has no match on disk, nothing below it can exist either, so the remaining parts
    // are added as written. With "Save" on disk, "save/New/a.dat" becomes "Save/New/a.dat" under
    // the base, and a.dat is not looked up.
    bool resolving = true;
    for (std::string_view part : SplitParts(gamePath)) {
        std::string next = path + "/" + std::string(part);
        // An exact spelling wins, and the folder is only searched when that name is missing.
        if (resolving && Os_PathInfo(next).kind == OsPathKind::None) {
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
    switch (Os_PathInfo(diskPath).kind) {
    case OsPathKind::File: return DiskEntryKind::File;
    case OsPathKind::Folder: return DiskEntryKind::Directory;
    default: return DiskEntryKind::None;
    }
}

void DiskPath_ForgetListings() {
    std::lock_guard<std::mutex> lock(g_listingLock);
    g_listings.clear();
}

std::string DxFile_SafeFileName(std::string_view name) {
    std::string safe;
    safe.reserve(name.size());
    for (char c : name) {
        // As a signed char, bytes from 0x80 up would be negative and fall under the control
        // character test; unsigned, they are kept.
        const unsigned char byte = static_cast<unsigned char>(c);
        const bool refused = byte < 0x20 || byte == 0x7F || IsSeparator(c) ||
                             std::string_view("<>:\"|?*").find(c) != std::string_view::npos;
        safe.push_back(refused ? '_' : c);
    }
    // A leading dot would hide the file or, doubled, name the parent folder;
    // two dots in a row anywhere could rebuild ".." once joined with a separator.
    const std::string kept = safe;
    // Neighbours are read from the unchanged copy. In "a..b" the second dot would otherwise see
    // '_' before it and stay, giving "a_.b" instead of "a__b". Single dots inside a name survive,
    // so ".a.b" becomes "_a.b".
    for (size_t i = 0; i < kept.size(); ++i) {
        if (kept[i] != '.') continue;
        const bool doubled = (i + 1 < kept.size() && kept[i + 1] == '.') || (i > 0 && kept[i - 1] == '.');
        if (i == 0 || doubled) safe[i] = '_';
    }
    if (safe.empty()) safe = "_";
    return safe;
}

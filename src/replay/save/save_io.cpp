/*
 * Moves whole save files between memory and disk and leaves each outcome in g_SaveFileStatus,
 * which callers read afterwards. Game paths become disk paths through DiskPath_Locate, with the
 * Read or Write use that fits the operation. The existence check and the transfers fill separate
 * fields, since 7 means a missing file in one and a failed open in the other. Keeping a backup and
 * clearing temporaries leave the status record alone.
 */
#include "replay/save/save_io.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <cstring>

#include "files/disk_file.h"
#include "files/disk_path.h"
#include "files/dx_file.h"
#include "platform/os/log.h"

SaveFileStatus g_SaveFileStatus;

namespace {
constexpr const char* kTemporaryMark = ".tmp.";
// A whole save is written in well under a second; a temporary file this old
// belongs to no write that is still running, even in another copy of the
// game on the same user folder.
constexpr std::chrono::minutes kStaleTemporaryAge{10};

// Looks for the last separator of either kind; a path without one gives an empty folder, and
// SaveIo_WriteFile then makes no directories.
std::string FolderOf(const std::string& gamePath) {
    const size_t slash = gamePath.find_last_of("\\/");
    return slash == std::string::npos ? std::string() : gamePath.substr(0, slash);
}
}  // namespace

bool SaveIo_CheckExists(const std::string& gamePath) {
    const bool exists = DiskPath_Kind(DiskPath_Locate(gamePath, DiskPathUse::Read)) == DiskEntryKind::File;
    g_SaveFileStatus.exists = exists ? kSaveFileExists : kSaveFileMissing;
    return exists;
}

void SaveIo_ReadFile(const std::string& gamePath, std::vector<uint8_t>& buffer, size_t size) {
    g_SaveFileStatus.io = kSaveIoBusy;
    buffer.assign(size, 0);
    std::string content;
    if (!DiskFile_ReadWhole(DiskPath_Locate(gamePath, DiskPathUse::Read), content)) {
        Log_Line("talvorin: %s could not be opened", gamePath.c_str());
        g_SaveFileStatus.io = kSaveIoOpenFailed;
        return;
    }
    g_SaveFileStatus.io = kSaveIoReading;
    // Bytes past size in a longer file are ignored. With size 100 and a 60-byte file, 60 bytes are
    // copied, 40 stay zero and the status still becomes failed, so a caller has to look at the
    // status before it uses the buffer.
    std::memcpy(buffer.data(), content.data(), std::min(size, content.size()));
    // A short file would leave the rest of the image unset: it is no save.
    if (content.size() < size) {
        Log_Line("talvorin: %s holds %zu bytes, fewer than %zu", gamePath.c_str(), content.size(), size);
        g_SaveFileStatus.io = kSaveIoFailed;
        return;
    }
    g_SaveFileStatus.io = kSaveIoDone;
}

void SaveIo_WriteFile(size_t size, const std::string& gamePath, const uint8_t* buffer) {
    g_SaveFileStatus.io = kSaveIoWriting;
    const std::string folder = FolderOf(gamePath);
    if (!folder.empty()) DxFile_MakeDirectories(folder.c_str());
    const bool written = DiskFile_WriteWhole(DiskPath_Locate(gamePath, DiskPathUse::Write), buffer, size);
    if (written) {
        g_SaveFileStatus.io = kSaveIoDone;
    } else if (g_SaveFileStatus.writeFailureOverride) {
        Log_Line("talvorin: %s could not be written; playing on with the previous file", gamePath.c_str());
        g_SaveFileStatus.io = kSaveIoDone;
    } else {
        Log_Line("talvorin: %s could not be written; the previous file stays", gamePath.c_str());
        g_SaveFileStatus.io = kSaveIoFailed;
    }
    // The override counts for one write only: it is cleared after a success as well, and has to be
    // set again before the next write.
    g_SaveFileStatus.writeFailureOverride = 0;
}

bool SaveIo_KeepBackup(const std::string& gamePath) {
    const std::string disk = DiskPath_Locate(gamePath, DiskPathUse::Write);
    if (DiskPath_Kind(disk) != DiskEntryKind::File) return true;
    if (DiskFile_KeepCopy(disk, disk + ".bak")) {
        Log_Line("talvorin: %s is kept as %s.bak", gamePath.c_str(), gamePath.c_str());
        return true;
    }
    Log_Line("talvorin: %s could not be kept as a .bak; it is not written over", gamePath.c_str());
    return false;
}

int32_t SaveIo_RemoveStaleTemporaries(const std::vector<std::string>& gameFolders) {
    namespace fs = std::filesystem;
    int32_t removed = 0;
    const auto now = fs::file_time_type::clock::now();
    for (const std::string& gameFolder : gameFolders) {
        const std::string folder = DiskPath_Locate(gameFolder, DiskPathUse::Write);
        std::error_code error;
        // An error in the walk itself ends this folder and the next one is tried. Trouble with a
        // single file goes to ignored instead and skips only that file.
        for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
            const std::string name = it->path().filename().string();
            // In save.bin.tmp.Ab12Cd the mark is at 8 and the length is 8 + 5 + 6 = 19, so the
            // name matches.
            const size_t mark = name.rfind(kTemporaryMark);
            // The writer's names: the target, ".tmp." and six characters.
            if (mark == std::string::npos || mark == 0 || name.size() != mark + std::strlen(kTemporaryMark) + 6) continue;
            std::error_code ignored;
            if (!it->is_regular_file(ignored)) continue;
            const auto written = it->last_write_time(ignored);
            // A file dated in the future has a negative age and is kept, as is one whose time
            // cannot be read.
            if (ignored || now - written < kStaleTemporaryAge) continue;
            if (fs::remove(it->path(), ignored)) {
                Log_Line("talvorin: removed %s, left by a write that never finished", it->path().c_str());
                ++removed;
            }
        }
    }
    return removed;
}

#include "replay/save/save_io.h"

#include <algorithm>
#include <cstring>

#include "files/disk_file.h"
#include "files/disk_path.h"
#include "files/dx_file.h"
#include "platform/os/log.h"

SaveFileStatus g_SaveFileStatus;

namespace {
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
    g_SaveFileStatus.writeFailureOverride = 0;
}

/*
 * Replaces files by writing a temporary one and renaming it over the target. A writer goes from
 * Create through any number of WriteAt calls to Commit, and one failed write makes that Commit
 * refuse the rename. Leaving early is enough to cancel, because the destructor abandons whatever
 * is still open.
 */
#include "files/disk_file.h"

#include <algorithm>

#include "platform/os/file_io.h"

namespace {
DiskFileFaultHook g_faultHook = nullptr;

bool StepAllowed(DiskFileStep step) { return !g_faultHook || g_faultHook(step); }

std::string FolderOf(const std::string& path) {
    // "a/b" gives "a", "/b" gives "/", and a name without a slash gives an empty string.
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash == 0 ? 1 : slash);
}
}  // namespace

void DiskFile_SetFaultHook(DiskFileFaultHook hook) { g_faultHook = hook; }

DiskFileWriter::~DiskFileWriter() { Abandon(); }

bool DiskFileWriter::Create(const std::string& diskPath) {
    Abandon();
    std::string temporary;
    const OsFile file = Os_CreateTemporary(diskPath, &temporary);
    if (file == kOsNoFile) return false;
    m_fd = file;
    m_failed = false;
    m_target = diskPath;
    m_temporary = std::move(temporary);
    return true;
}

size_t DiskFileWriter::WriteAt(const void* data, size_t size, uint64_t offset) {
    if (m_fd < 0) return 0;
    // A step the hook refuses takes the same path as a failed system write.
    const int64_t written = StepAllowed(DiskFileStep::Write) ? Os_WriteAt(m_fd, data, size, offset) : -1;
    if (written <= 0) {
        m_failed = true;
        return 0;
    }
    return size_t(written);
}

bool DiskFileWriter::Commit(DiskFileSync sync) {
    if (m_fd < 0) return false;
    bool flushed = true;
    if (sync == DiskFileSync::Full) flushed = Os_SyncAndClose(m_fd);
    else Os_Close(m_fd);
    // Cleared before the rename so that the destructor's Abandon neither closes the file again nor
    // removes the temporary name.
    m_fd = kOsNoFile;
    if (m_failed || !flushed || !StepAllowed(DiskFileStep::Rename) || !Os_Rename(m_temporary, m_target)) {
        Os_RemoveFile(m_temporary);
        return false;
    }
    // The rename itself lives in the folder; without this a power cut could
    // bring back the old entry after the game reported the save as done.
    if (sync == DiskFileSync::Full) Os_SyncFolder(FolderOf(m_target));
    return true;
}

void DiskFileWriter::Abandon() {
    if (m_fd < 0) return;
    Os_Close(m_fd);
    m_fd = kOsNoFile;
    Os_RemoveFile(m_temporary);
}

bool DiskFile_WriteWhole(const std::string& diskPath, const void* data, size_t size, DiskFileSync sync) {
    DiskFileWriter writer;
    if (!writer.Create(diskPath)) return false;
    const auto* bytes = static_cast<const uint8_t*>(data);
    size_t done = 0;
    // A write may take fewer bytes than asked, so the offset advances by what was written. In full
    // writes, 150000 bytes go out as 65536, 65536 and 18928; size 0 skips the loop and commits an
    // empty file.
    while (done < size) {
        const size_t written = writer.WriteAt(bytes + done, std::min(size - done, kDiskFileWriteChunk), done);
        if (written == 0) return false;
        done += written;
    }
    return writer.Commit(sync);
}

bool DiskFile_ReadWhole(const std::string& diskPath, std::string& out) { return Os_ReadWhole(diskPath, out); }

bool DiskFile_KeepCopy(const std::string& diskPath, const std::string& copyPath) {
    std::string content;
    // The copy is only touched once the source has been read completely into memory.
    return Os_ReadWhole(diskPath, content) && DiskFile_WriteWhole(copyPath, content.data(), content.size());
}

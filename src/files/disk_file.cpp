#include "files/disk_file.h"

#include "platform/os/file_io.h"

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
    const int64_t written = Os_WriteAt(m_fd, data, size, offset);
    if (written <= 0) {
        m_failed = true;
        return 0;
    }
    return size_t(written);
}

bool DiskFileWriter::Commit() {
    if (m_fd < 0) return false;
    const bool synced = Os_SyncAndClose(m_fd);
    m_fd = kOsNoFile;
    if (m_failed || !synced || !Os_Rename(m_temporary, m_target)) {
        Os_RemoveFile(m_temporary);
        return false;
    }
    return true;
}

void DiskFileWriter::Abandon() {
    if (m_fd < 0) return;
    Os_Close(m_fd);
    m_fd = kOsNoFile;
    Os_RemoveFile(m_temporary);
}

bool DiskFile_WriteWhole(const std::string& diskPath, const void* data, size_t size) {
    DiskFileWriter writer;
    if (!writer.Create(diskPath)) return false;
    const auto* bytes = static_cast<const uint8_t*>(data);
    size_t done = 0;
    while (done < size) {
        const size_t written = writer.WriteAt(bytes + done, size - done, done);
        if (written == 0) return false;
        done += written;
    }
    return writer.Commit();
}

bool DiskFile_ReadWhole(const std::string& diskPath, std::string& out) { return Os_ReadWhole(diskPath, out); }

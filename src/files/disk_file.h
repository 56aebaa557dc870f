// Whole-file writes that never leave half a file: the data goes to a
// temporary name beside the target and is renamed over it only once every
// byte is on disk. A crash or a failed write keeps the old file intact.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/os/file_io.h"

class DiskFileWriter {
public:
    DiskFileWriter() = default;
    ~DiskFileWriter();
    DiskFileWriter(const DiskFileWriter&) = delete;
    DiskFileWriter& operator=(const DiskFileWriter&) = delete;

    // Creates the temporary file beside diskPath; false when the folder is
    // missing or not writable.
    bool Create(const std::string& diskPath);
    bool IsOpen() const { return m_fd >= 0; }
    // Writes at the given offset; returns the bytes written (0 at a failure,
    // which also spoils the file so that Commit keeps the old one).
    size_t WriteAt(const void* data, size_t size, uint64_t offset);
    // Renames the temporary file over the target; false (and the temporary
    // file removed) when any write failed.
    bool Commit();
    // Drops the temporary file and keeps the target as it was.
    void Abandon();

private:
    OsFile m_fd = kOsNoFile;
    bool m_failed = false;
    std::string m_target;
    std::string m_temporary;
};

// Writes size bytes as the whole new content of diskPath.
bool DiskFile_WriteWhole(const std::string& diskPath, const void* data, size_t size);
// Reads a whole disk file; false when it cannot be read.
bool DiskFile_ReadWhole(const std::string& diskPath, std::string& out);

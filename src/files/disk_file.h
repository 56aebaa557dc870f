// Whole-file writes that never leave half a file: the data goes to a
// temporary name beside the target and is renamed over it only once every
// byte is on disk. A crash or a failed write keeps the old file intact.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/os/file_io.h"

// How sure a write makes that its bytes reached the disk before it reports
// success. Full flushes the file before the rename and the folder after it,
// so that even a power cut leaves the old file or the new one, whole. NoSync
// only renames: a crash of the game still leaves a whole file, a power cut
// may lose the newest one (the periodic play-time write, where a lost second
// is harmless and a flush every second is not).
enum class DiskFileSync { Full, NoSync };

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
    bool Commit(DiskFileSync sync = DiskFileSync::Full);
    // Drops the temporary file and keeps the target as it was.
    void Abandon();

private:
    OsFile m_fd = kOsNoFile;
    bool m_failed = false;
    std::string m_target;
    std::string m_temporary;
};

// The largest piece DiskFile_WriteWhole hands to one write call.
constexpr size_t kDiskFileWriteChunk = 65536;

// Writes size bytes as the whole new content of diskPath; true only when
// every byte was written and the file replaced.
bool DiskFile_WriteWhole(const std::string& diskPath, const void* data, size_t size,
                         DiskFileSync sync = DiskFileSync::Full);
// Reads a whole disk file; false when it cannot be read.
bool DiskFile_ReadWhole(const std::string& diskPath, std::string& out);
// Copies diskPath to copyPath (an older copy is replaced) the same safe way;
// false when the file cannot be read or the copy not written.
bool DiskFile_KeepCopy(const std::string& diskPath, const std::string& copyPath);

// The failures a player may meet in the middle of a write (a full disk, a
// crash), for tests: when a hook is set it is asked before every write call
// and before the rename, and false makes that step fail. Null: no hook.
enum class DiskFileStep { Write, Rename };
using DiskFileFaultHook = bool (*)(DiskFileStep step);
void DiskFile_SetFaultHook(DiskFileFaultHook hook);

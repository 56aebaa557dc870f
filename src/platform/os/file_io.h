// Files on disk for the layers above: reads at an offset, whole-file reads,
// and writes into a temporary file beside the target that is renamed over
// it once complete. Paths are disk paths (files/disk_path.h makes them from
// game paths). Interrupted calls are retried here, never by callers.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

using OsFile = int;
constexpr OsFile kOsNoFile = -1;

// Opens a regular file for reading; kOsNoFile when it cannot be opened or
// is a folder.
OsFile Os_OpenRead(const std::string& path);
// The file's size in bytes, 0 when it cannot be told.
uint64_t Os_FileSize(OsFile file);
// Reads up to size bytes at offset: the bytes read, 0 at the end, -1 at an error.
int64_t Os_ReadAt(OsFile file, void* data, size_t size, uint64_t offset);
void Os_Close(OsFile file);
// Reads a whole file; false when it cannot be read.
bool Os_ReadWhole(const std::string& path, std::string& out);

// Creates a new file with a unique name beside target (an ordinary file that
// others may read, as saves and settings are); kOsNoFile when the folder is
// missing or not writable. Its name goes to temporaryPath.
OsFile Os_CreateTemporary(const std::string& target, std::string* temporaryPath);
// Writes up to size bytes at offset: the bytes written, -1 at an error.
int64_t Os_WriteAt(OsFile file, const void* data, size_t size, uint64_t offset);
// Flushes the file to the disk and closes it; false when the flush failed.
bool Os_SyncAndClose(OsFile file);
// Flushes a folder's entries (a rename in it) to the disk; false when the
// folder cannot be opened or flushed.
bool Os_SyncFolder(const std::string& path);
// Renames a file over another in one step; false when it cannot.
bool Os_Rename(const std::string& from, const std::string& to);
void Os_RemoveFile(const std::string& path);

// File objects and search paths: every game file is read and every local file
// written through CDxFile.
//
// Open looks a game path up under each non-empty search-path prefix (slots 0
// to 3, tried in order) in the in-memory archives, then prefix by prefix in
// the pack index or else on disk, and last by the bare path in the same three
// places. A pack hit reads the entry from "d\" + the table's data-file name.
// Disk paths follow the rules of files/disk_path.h.
//
// A file that cannot be opened, or that reads short, is logged once by its
// game path (platform/os/log.h); callers need not report it again.
//
// Reads run synchronously in passes of 8 MiB: StartRead has finished its
// transfer when it returns, so PollRead always answers "done". A pass that
// moves no bytes (a file shorter than its index says) ends the transfer
// short; callers compare GetTransferred with GetSize.
//
// Writes go to a temporary file that replaces the target at Close, so a
// crash or failed write never leaves half a file behind.
#pragma once
#include <cstdint>
#include <string>

#include "files/disk_file.h"
#include "files/pack_index.h"
#include "platform/os/file_io.h"

enum CDxFileKind : int32_t {
    DxFileKind_Read = 0,     // disk file or pack-backed file
    DxFileKind_Write = 1,
    DxFileKind_Memory = 2,
    DxFileKind_Archive = 4,
    DxFileKind_Closed = 5,
};

enum DxFileSeekOrigin : int32_t { DxFileSeek_Begin = 0, DxFileSeek_Current = 1, DxFileSeek_End = 2 };

constexpr uint32_t kDxFileChunk = 0x800000;

class CDxFile {
public:
    CDxFile() = default;
    ~CDxFile();
    CDxFile(const CDxFile&) = delete;
    CDxFile& operator=(const CDxFile&) = delete;

    // 1 when the file was found and opened for reading, 0 otherwise.
    int Open(const char* path);
    // A memory file over the caller's block (which stays the caller's); 1.
    int OpenMemory(const void* block, uint32_t size);
    // Creates a new empty file for writing, under the user folder; 1 on success.
    int OpenWrite(const char* path);
    // Ends a write by renaming the finished file into place, then closes.
    // False when a write or the rename failed: the old file stays as it was.
    // (Close also puts a written file in place, but cannot say whether it did.)
    bool CommitWrite();
    void Close();

    uint32_t GetSize();
    // origin 0 begin, 1 current, 2 end. A result below 0 or past 0xFFFFFFFF
    // gives the starting point instead. The position is not clamped to the size.
    uint32_t Seek(int64_t distance, int32_t origin);
    uint32_t GetPosition() const { return m_position; }
    uint32_t GetTransferred() const { return m_transferred; }

    // Reads count bytes (0: the whole file) from the position into buffer
    // (cut to bufferLength) or, with a null buffer, into a block of its own
    // with two zero bytes after the data. 1 when the transfer ran.
    int StartRead(void* buffer, uint32_t bufferLength, uint32_t count);
    int Read(void* buffer, uint32_t bufferLength, uint32_t count);
    // 2 when the transfer has finished or there is none.
    int PollRead(uint32_t milliseconds);
    // Nothing to stop: a transfer has always finished when StartRead returns.
    void AbortRead() {}
    // Hands over the block of a read without a caller's buffer; the caller
    // frees it with FileArchiver_FreeData.
    void* TakeData();

    // Writes count bytes at the position; 1 when all were written.
    int Write(const void* buffer, uint32_t count);

    CDxFileKind GetKind() const { return m_kind; }
    bool IsPackBacked() const { return m_packBacked; }
    const PackFileLocation& GetLocation() const { return m_location; }
    // Size of a block the object allocated itself, rounded up to 4096.
    uint32_t GetCapacity() const { return m_capacity; }

private:
    int OpenDisk(const std::string& diskPath);
    int OpenPackEntry(const PackFileLocation& location);
    int OpenArchiveEntry(const char* name);
    void BecomeMemory(CDxFileKind kind, const void* block, uint32_t size);
    bool PrepareTransfer(void* buffer, uint32_t bufferLength, uint32_t count);
    void RunReadPasses();

    OsFile m_fd = kOsNoFile;
    // The game path a read opened, for the log.
    std::string m_name;
    const uint8_t* m_memory = nullptr;
    uint32_t m_position = 0;
    CDxFileKind m_kind = DxFileKind_Closed;
    uint32_t m_transferred = 0;
    uint32_t m_transferLength = 0;
    uint32_t m_size = 0;
    uint32_t m_capacity = 0;
    uint8_t* m_data = nullptr;
    bool m_ownsData = false;
    bool m_packBacked = false;
    PackFileLocation m_location;
    DiskFileWriter m_writer;
};

// Search-path prefixes: slots 0-3, used unchanged (a prefix ends with "/"
// itself). Slots above 3 are ignored; a leading "./" is dropped.
constexpr int kDxFileSearchSlots = 4;
void DxFile_SetSearchPath(int slot, const char* text);
std::string DxFile_GetSearchPath(int slot);
// Prefix of the slot followed by the name (leading "./" dropped); the name
// unchanged for a slot above 3.
void DxFile_MakeSearchName(int slot, const char* name, std::string& out);

int DxFile_Exists(const char* path);
int DxFile_DirExists(const char* path);
// The first prefixed name that exists on disk as a file, else the name.
void DxFile_ResolvePath(const char* name, std::string& out);
// Directory with its trailing separator, and file name with extension.
void DxFile_GetDirectory(std::string& out, const char* path);
void DxFile_GetFileName(std::string& out, const char* path);
// Drops "." parts and ".." parts with the part before them, joins with '/'.
void DxFile_NormalizePath(std::string& out, const char* path);
// Creates every folder of the path (all of it is a folder) under the user
// folder; 1 when the last one exists afterwards.
int DxFile_MakeDirectories(const char* path);
// The same below the first non-empty prefix; 0 when every slot is empty.
int DxFile_MakeDirectoriesInSearchPath(const char* path);

// Diagnostic hook: bit 0 reports "file not found.  -> " from DxFile_Exists,
// bit 1 "file open error.  -> " from CDxFile::Open. Nothing sets it in the game.
using DxFileLogHook = void (*)(const char* text);
void DxFile_SetLogHook(DxFileLogHook hook, uint32_t flags);

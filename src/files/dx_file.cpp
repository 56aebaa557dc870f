/*
 * Turns game names into open files and moves their bytes. Each opening call first closes whatever
 * the object held, then sets m_kind, which later decides whether a transfer copies from m_memory
 * or reads from m_fd. A read has two steps: PrepareTransfer picks the target block and the length,
 * then StartRead copies from memory or lets RunReadPasses loop over the file; both advance
 * m_position. Writes pass through m_writer and are committed by CommitWrite or Close. The search
 * prefixes are shared by all objects and the free functions, which work on copies taken under a
 * lock.
 */
#include "files/dx_file.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>
#include <vector>

#include "files/disk_path.h"
#include "files/file_archiver.h"
#include "platform/os/file_io.h"
#include "platform/os/folders.h"
#include "platform/os/log.h"

namespace {

// The language reload changes the prefixes while loader threads open files,
// so every reader takes a copy under the lock.
std::mutex g_searchLock;
std::array<std::string, kDxFileSearchSlots> g_searchPaths;

DxFileLogHook g_logHook = nullptr;
uint32_t g_logFlags = 0;

// Here bit is a mask value, not a bit number: callers pass 1 or 2. The joined text lives only for
// the call, so a hook that keeps the message must copy it.
void Report(uint32_t bit, const char* text, const char* path) {
    if (g_logHook && (g_logFlags & bit)) g_logHook((std::string(text) + path).c_str());
}

// Every game file is opened here, so a load that fails is told here, once
// for each name however often the game asks for it again.
std::mutex g_failedLock;
std::set<std::string> g_failedNames;

// The name alone is the key, compared as spelt: after "not found" has been logged for a name, a
// later "read error" for the same name stays silent.
void LogLoadFailure(const char* path, const char* problem) {
    std::lock_guard<std::mutex> lock(g_failedLock);
    if (!g_failedNames.insert(path).second) return;
    Log_Line("talvorin: cannot load \"%s\": %s (game folder %s)", path, problem, Os_GameFolder().c_str());
}

// Returns a pointer into its argument, so the result lives only as long as that text. Just one
// "./" is dropped: "././a" becomes "./a".
const char* DropDotSlash(const char* path) {
    return (path[0] == '.' && (path[1] == '/' || path[1] == '\\')) ? path + 2 : path;
}

std::array<std::string, kDxFileSearchSlots> SearchPaths() {
    std::lock_guard<std::mutex> lock(g_searchLock);
    return g_searchPaths;
}

// The names Open tries in order: each non-empty prefix followed by the name.
// Names too long for the game's 260-character buffers are left out.
std::vector<std::string> PrefixedNames(const char* name) {
    std::vector<std::string> names;
    for (const std::string& prefix : SearchPaths()) {
        // An empty prefix would only yield the bare name, which callers fall back on themselves.
        if (prefix.empty()) continue;
        std::string candidate = prefix + name;
        if (candidate.size() <= kGamePathMax) names.push_back(std::move(candidate));
    }
    return names;
}

// The scan stops one byte past the limit, enough to tell a name that just fits from a longer one.
bool FitsGamePath(const char* name) { return strnlen(name, kGamePathMax + 1) <= kGamePathMax; }

bool IsDiskFile(const std::string& gamePath) {
    return DiskPath_Kind(DiskPath_Locate(gamePath, DiskPathUse::Read)) == DiskEntryKind::File;
}

bool IsDiskFolder(const std::string& gamePath) {
    return DiskPath_Kind(DiskPath_Locate(gamePath, DiskPathUse::Read)) == DiskEntryKind::Directory;
}

}  // namespace

// Going out of scope therefore commits an open write too.
CDxFile::~CDxFile() { Close(); }

int CDxFile::OpenDisk(const std::string& diskPath) {
    m_fd = Os_OpenRead(diskPath);
    return m_fd != kOsNoFile ? 1 : 0;
}

int CDxFile::OpenPackEntry(const PackFileLocation& location) {
    // The length is bounded by the field, so a name that fills it needs no terminating zero.
    const std::string dataFile(location.dataFileName, strnlen(location.dataFileName, sizeof(location.dataFileName)));
    if (!OpenDisk(DiskPath_Locate("d/" + dataFile, DiskPathUse::Read))) return 0;
    // Set only once the data file is open. The entry's offset is added at read time, so m_position
    // stays relative to the entry's start.
    m_packBacked = true;
    m_location = location;
    return 1;
}

int CDxFile::OpenArchiveEntry(const char* name) {
    uint32_t size = 0;
    const void* entry = FileArchiver_FindEntry(name, &size);
    if (!entry) return 0;
    BecomeMemory(DxFileKind_Archive, entry, size);
    return 1;
}

// Keeps the pointer without copying, so the block must outlive the reads. It is held in m_memory,
// apart from m_data, and so Close does not free it.
void CDxFile::BecomeMemory(CDxFileKind kind, const void* block, uint32_t size) {
    m_kind = kind;
    m_memory = static_cast<const uint8_t*>(block);
    m_size = size;
    m_position = 0;
}

int CDxFile::Open(const char* path) {
    Close();
    if (!path) return 0;
    const char* name = DropDotSlash(path);
    const std::vector<std::string> prefixed = PrefixedNames(name);
    for (const std::string& candidate : prefixed)
        if (OpenArchiveEntry(candidate.c_str())) return 1;

    bool opened = false;
    for (const std::string& candidate : prefixed) {
        PackFileLocation location;
        // An index hit settles the source for this candidate: if its data file cannot be opened,
        // the disk is not tried under the same name and the loop goes on to the next prefix.
        if (PackIndex_LookupFile(candidate.c_str(), &location)) {
            opened = OpenPackEntry(location);
        } else if (IsDiskFile(candidate)) {
            opened = OpenDisk(DiskPath_Locate(candidate, DiskPathUse::Read));
        }
        if (opened) break;
    }
    if (!opened) {
        if (OpenArchiveEntry(name)) return 1;
        if (FitsGamePath(name)) {
            PackFileLocation location;
            opened = PackIndex_LookupFile(name, &location) ? OpenPackEntry(location)
                                                           : OpenDisk(DiskPath_Locate(name, DiskPathUse::Read));
        }
    }
    if (!opened) {
        Report(2, "file open error.  -> ", path);
        LogLoadFailure(path, "not found");
        return 0;
    }
    // Kept so that RunReadPasses can name the file when a transfer stops short.
    m_name = path;
    m_kind = DxFileKind_Read;
    m_position = 0;
    return 1;
}

// A null block still gives 1 here; the refusal comes later, from PrepareTransfer.
int CDxFile::OpenMemory(const void* block, uint32_t size) {
    Close();
    BecomeMemory(DxFileKind_Memory, block, size);
    return 1;
}

int CDxFile::OpenWrite(const char* path) {
    Close();
    if (!path) return 0;
    const char* name = DropDotSlash(path);
    bool created = false;
    for (const std::string& candidate : PrefixedNames(name)) {
        created = m_writer.Create(DiskPath_Locate(candidate, DiskPathUse::Write));
        if (created) break;
    }
    if (!created && FitsGamePath(name)) created = m_writer.Create(DiskPath_Locate(name, DiskPathUse::Write));
    if (!created) return 0;
    m_kind = DxFileKind_Write;
    m_position = 0;
    return 1;
}

bool CDxFile::CommitWrite() {
    // The result must be taken before Close, which discards the result of its own Commit. Also
    // false when nothing was open for writing.
    const bool committed = m_writer.IsOpen() && m_writer.Commit();
    Close();
    return committed;
}

void CDxFile::Close() {
    if (m_writer.IsOpen()) m_writer.Commit();
    Os_Close(m_fd);
    // Frees only a block that PrepareTransfer allocated and TakeData has not handed over; a
    // caller's buffer is left alone.
    if (m_ownsData) FileArchiver_FreeData(m_data);
    m_fd = kOsNoFile;
    m_name.clear();
    m_memory = nullptr;
    m_position = 0;
    m_kind = DxFileKind_Closed;
    m_transferred = 0;
    m_transferLength = 0;
    // GetSize reads 0 as "not asked yet", so a leftover value would be reported as the size of the
    // next disk file.
    m_size = 0;
    m_capacity = 0;
    m_data = nullptr;
    m_ownsData = false;
    m_packBacked = false;
    m_location = PackFileLocation{};
}

uint32_t CDxFile::GetSize() {
    if (m_kind == DxFileKind_Memory || m_kind == DxFileKind_Archive) return m_size;
    if (m_packBacked) return m_size = m_location.size;
    if (m_fd < 0) return 0;
    if (m_size == 0) m_size = uint32_t(Os_FileSize(m_fd));
    return m_size;
}

uint32_t CDxFile::Seek(int64_t distance, int32_t origin) {
    if (origin == DxFileSeek_Current && distance == 0) return m_position;
    int64_t start;
    switch (origin) {
        case DxFileSeek_Begin: start = 0; break;
        case DxFileSeek_Current: start = m_position; break;
        case DxFileSeek_End: start = GetSize(); break;
        default: return m_position;
    }
    const int64_t target = start + distance;
    // The fallback is the start of the chosen origin, not the old position: in a file of 1000
    // bytes, Seek(-1200, DxFileSeek_End) leaves the position at 1000.
    m_position = uint32_t((target < 0 || target > int64_t(UINT32_MAX)) ? start : target);
    return m_position;
}

// Sets the target block, length and counters, but moves no data. The length is cut by the file
// size, then by the caller's buffer, then by what is left after the position. The early failures
// return before the previous block is released.
bool CDxFile::PrepareTransfer(void* buffer, uint32_t bufferLength, uint32_t count) {
    const bool memoryKind = (m_kind == DxFileKind_Memory || m_kind == DxFileKind_Archive) && m_memory;
    const bool diskKind = m_kind == DxFileKind_Read && m_fd >= 0;
    if (!memoryKind && !diskKind) return false;
    const uint32_t size = GetSize();
    uint32_t length = (count == 0 || count > size) ? size : count;
    if (buffer) {
        if (bufferLength == 0) return false;
        if (m_ownsData) FileArchiver_FreeData(m_data);
        m_data = static_cast<uint8_t*>(buffer);
        m_ownsData = false;
        if (length > bufferLength) length = bufferLength;
    } else {
        // Rounded up to whole pages, plus room for the two zero bytes that let
        // text be parsed in place. Zero-filled, so that a short transfer never
        // leaves stale memory for a parser to read.
        const uint64_t rounded = (uint64_t(size) + 4095) / 4096 * 4096;
        // The block is sized for the whole file even when count is smaller. A size of 5000 rounds
        // to 8192 and allocates 8200 bytes; a size of 8192 allocates 8200 as well, where the extra
        // 8 supply the zeros.
        auto* block = static_cast<uint8_t*>(std::calloc(size_t(rounded + 8), 1));
        if (!block) return false;
        if (m_ownsData) FileArchiver_FreeData(m_data);
        m_data = block;
        m_ownsData = true;
        m_capacity = uint32_t(rounded);
    }
    // With size 10000, position 9000 and count 0, the length drops from 10000 to 1000. At or past
    // the end it becomes 0 and the transfer still succeeds. The sum is 64-bit so that a high
    // position cannot wrap.
    if (uint64_t(m_position) + length > size) length = m_position >= size ? 0 : size - m_position;
    m_transferLength = length;
    m_transferred = 0;
    return true;
}

void CDxFile::RunReadPasses() {
    const uint64_t base = m_packBacked ? m_location.offset : 0;
    while (m_transferred < m_transferLength) {
        const uint32_t want = std::min(kDxFileChunk, m_transferLength - m_transferred);
        // The offset is explicit: an entry starting at 4096 with position 100 is read at 4196. A
        // pass that returns fewer bytes than asked simply continues from there.
        const int64_t got = Os_ReadAt(m_fd, m_data + m_transferred, want, base + m_position);
        // A pass that moves nothing (the file is shorter than its index says)
        // ends the transfer short rather than trying again for ever.
        if (got <= 0) {
            LogLoadFailure(m_name.c_str(), got < 0 ? "read error" : "shorter than its size");
            break;
        }
        m_position += uint32_t(got);
        m_transferred += uint32_t(got);
    }
}

int CDxFile::StartRead(void* buffer, uint32_t bufferLength, uint32_t count) {
    if (!PrepareTransfer(buffer, bufferLength, count)) return 0;
    if (m_kind == DxFileKind_Read) {
        // The result is 1 even if the passes ended short, hence the need to check GetTransferred.
        RunReadPasses();
        return 1;
    }
    // With nothing left to copy, m_position may lie beyond the block, so no pointer is formed from
    // it.
    if (m_transferLength > 0) std::memcpy(m_data, m_memory + m_position, m_transferLength);
    m_position += m_transferLength;
    m_transferred = m_transferLength;
    return 1;
}

int CDxFile::Read(void* buffer, uint32_t bufferLength, uint32_t count) {
    return StartRead(buffer, bufferLength, count);
}

int CDxFile::PollRead(uint32_t) { return 2; }

// Only ownership changes: m_data keeps its value until the next read or Close, so a second call
// returns the same pointer, which must be freed only once.
void* CDxFile::TakeData() {
    m_ownsData = false;
    return m_data;
}

// A count of 0 is reported as failure. After a partial write m_position stands behind the bytes
// that were written.
int CDxFile::Write(const void* buffer, uint32_t count) {
    if (m_kind != DxFileKind_Write || !buffer || count == 0) return 0;
    const auto* bytes = static_cast<const uint8_t*>(buffer);
    m_transferLength = count;
    m_transferred = 0;
    while (m_transferred < count) {
        const uint32_t want = std::min(kDxFileChunk, count - m_transferred);
        const size_t written = m_writer.WriteAt(bytes + m_transferred, want, m_position);
        if (written == 0) break;
        m_position += uint32_t(written);
        m_transferred += uint32_t(written);
    }
    return m_transferred == count ? 1 : 0;
}

void DxFile_SetSearchPath(int slot, const char* text) {
    if (slot < 0 || slot >= kDxFileSearchSlots || !text) return;
    std::lock_guard<std::mutex> lock(g_searchLock);
    // Longer text is cut at kGamePathMax. Empty text clears the slot, since PrefixedNames skips
    // it.
    g_searchPaths[size_t(slot)] = std::string(DropDotSlash(text), strnlen(DropDotSlash(text), kGamePathMax));
}

std::string DxFile_GetSearchPath(int slot) {
    if (slot < 0 || slot >= kDxFileSearchSlots) return {};
    std::lock_guard<std::mutex> lock(g_searchLock);
    return g_searchPaths[size_t(slot)];
}

void DxFile_MakeSearchName(int slot, const char* name, std::string& out) {
    if (slot < 0 || slot >= kDxFileSearchSlots) {
        out = name;
        return;
    }
    out = DxFile_GetSearchPath(slot) + DropDotSlash(name);
}

int DxFile_Exists(const char* path) {
    if (!path || !*path) return 0;
    const char* name = DropDotSlash(path);
    if (FileArchiver_FindEntry(name, nullptr)) return 1;
    // An index hit counts without touching the data file, so Open can still fail for a name found
    // here.
    for (const std::string& candidate : PrefixedNames(name))
        if (PackIndex_LookupFile(candidate.c_str(), nullptr) || IsDiskFile(candidate)) return 1;
    if (FitsGamePath(name) && (PackIndex_LookupFile(name, nullptr) || IsDiskFile(name))) return 1;
    Report(1, "file not found.  -> ", path);
    return 0;
}

int DxFile_DirExists(const char* path) {
    if (!path) return 0;
    for (const std::string& candidate : PrefixedNames(DropDotSlash(path)))
        if (PackIndex_HasDirectory(candidate.c_str()) || IsDiskFolder(candidate)) return 1;
    return (PackIndex_HasDirectory(path) || (FitsGamePath(path) && IsDiskFolder(path))) ? 1 : 0;
}

// The result is a game path, not a disk path, and the pack index is not asked: a name held only in
// a pack comes back unchanged.
void DxFile_ResolvePath(const char* name, std::string& out) {
    for (const std::string& candidate : PrefixedNames(DropDotSlash(name))) {
        if (IsDiskFile(candidate)) {
            out = candidate;
            return;
        }
    }
    out = name;
}

void DxFile_GetDirectory(std::string& out, const char* path) {
    const std::string_view text(path);
    const size_t cut = text.find_last_of("/\\");
    // "d\x.idx" gives "d\", and a name without a separator gives an empty string.
    out = cut == std::string_view::npos ? std::string() : std::string(text.substr(0, cut + 1));
}

void DxFile_GetFileName(std::string& out, const char* path) {
    const std::string_view text(path);
    const size_t cut = text.find_last_of("/\\");
    out = cut == std::string_view::npos ? std::string(text) : std::string(text.substr(cut + 1));
}

// The parts are views into path, so path must not point into out, which is emptied before they are
// copied. For example "a\.\b\..\c/" splits into a, ., b, .., c and an empty part, and ends as
// "a/c".
void DxFile_NormalizePath(std::string& out, const char* path) {
    std::vector<std::string_view> parts;
    const std::string_view text(path);
    size_t start = 0;
    for (;;) {
        const size_t end = text.find_first_of("/\\", start);
        parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    if (parts.size() > 1 && parts.back().empty()) parts.pop_back();
    std::vector<std::string_view> kept;
    for (std::string_view part : parts) {
        if (part == ".") continue;
        if (part == "..") {
            // With nothing left to remove, the ".." is dropped: "../a" becomes "a".
            if (!kept.empty()) kept.pop_back();
            continue;
        }
        kept.push_back(part);
    }
    out.clear();
    for (size_t i = 0; i < kept.size(); ++i) {
        if (i > 0) out += '/';
        out += kept[i];
    }
}

int DxFile_MakeDirectories(const char* path) {
    return Os_MakeFolders(DiskPath_Locate(path, DiskPathUse::Write)) ? 1 : 0;
}

// Only the first non-empty prefix is used; a failure there does not move on to the next.
int DxFile_MakeDirectoriesInSearchPath(const char* path) {
    for (const std::string& prefix : SearchPaths())
        if (!prefix.empty()) return DxFile_MakeDirectories((prefix + path).c_str());
    return 0;
}

// The two globals have no lock, so set them before other threads open files.
void DxFile_SetLogHook(DxFileLogHook hook, uint32_t flags) {
    g_logHook = hook;
    g_logFlags = flags;
}

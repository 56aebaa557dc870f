/*
 * Wraps the POSIX file calls behind plain descriptors and simple results. Reads and writes at an
 * offset leave the descriptor's position alone, while Os_ReadWhole moves through the file in
 * sequence. To replace a file, create a temporary, write it, then call Os_SyncAndClose, Os_Rename
 * and Os_SyncFolder in that order: flushing before the rename keeps a crash from putting the final
 * name on incomplete data.
 */
#include "platform/os/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

OsFile Os_OpenRead(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return kOsNoFile;
    struct stat info {};
    // Opening a folder read-only succeeds, so it has to be turned away here.
    if (fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
        close(fd);
        return kOsNoFile;
    }
    return fd;
}

uint64_t Os_FileSize(OsFile file) {
    struct stat info {};
    return file >= 0 && fstat(file, &info) == 0 ? uint64_t(info.st_size) : 0;
}

// May deliver fewer bytes than asked for, so a caller that needs them all must go on from offset
// plus the result.
int64_t Os_ReadAt(OsFile file, void* data, size_t size, uint64_t offset) {
    ssize_t got;
    do {
        got = pread(file, data, size, off_t(offset));
    } while (got < 0 && errno == EINTR);
    return got;
}

void Os_Close(OsFile file) {
    if (file >= 0) close(file);
}

bool Os_ReadWhole(const std::string& path, std::string& out) {
    out.clear();
    const OsFile file = Os_OpenRead(path);
    if (file == kOsNoFile) return false;
    char buffer[65536];
    bool ok = true;
    // Read in sequence rather than at offsets, so pipes read whole too.
    for (;;) {
        const ssize_t got = read(file, buffer, sizeof(buffer));
        if (got < 0 && errno == EINTR) continue;
        // After an error, out still holds what was read before it.
        if (got < 0) ok = false;
        if (got <= 0) break;
        out.append(buffer, size_t(got));
    }
    Os_Close(file);
    return ok;
}

OsFile Os_CreateTemporary(const std::string& target, std::string* temporaryPath) {
    std::vector<char> name(target.begin(), target.end());
    const char suffix[] = ".tmp.XXXXXX";
    // sizeof counts the closing zero too, which mkostemp needs because it fills in the X
    // characters in place.
    name.insert(name.end(), suffix, suffix + sizeof(suffix));
    const int fd = mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return kOsNoFile;
    // mkstemp makes the file private; saves and settings are ordinary files.
    const mode_t mask = umask(0);
    // The mask can only be read by setting it, so this puts it back. A mask of 022 gives the file
    // mode 0644.
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    *temporaryPath = name.data();
    return fd;
}

int64_t Os_WriteAt(OsFile file, const void* data, size_t size, uint64_t offset) {
    ssize_t written;
    do {
        written = pwrite(file, data, size, off_t(offset));
    } while (written < 0 && errno == EINTR);
    return written;
}

bool Os_SyncAndClose(OsFile file) {
    const bool synced = fsync(file) == 0;
    // Closed even when the flush failed, so the caller must not close it again.
    close(file);
    return synced;
}

bool Os_SyncFolder(const std::string& path) {
    const int fd = open(path.empty() ? "." : path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = fsync(fd) == 0;
    close(fd);
    return synced;
}

bool Os_Rename(const std::string& from, const std::string& to) { return rename(from.c_str(), to.c_str()) == 0; }

void Os_RemoveFile(const std::string& path) { unlink(path.c_str()); }

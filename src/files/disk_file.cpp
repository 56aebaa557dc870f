#include "files/disk_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

DiskFileWriter::~DiskFileWriter() { Abandon(); }

bool DiskFileWriter::Create(const std::string& diskPath) {
    Abandon();
    std::vector<char> name(diskPath.begin(), diskPath.end());
    const char suffix[] = ".tmp.XXXXXX";
    name.insert(name.end(), suffix, suffix + sizeof(suffix));
    const int fd = mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return false;
    // mkstemp makes the file private; saves and settings are ordinary files.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    m_fd = fd;
    m_failed = false;
    m_target = diskPath;
    m_temporary = name.data();
    return true;
}

size_t DiskFileWriter::WriteAt(const void* data, size_t size, uint64_t offset) {
    if (m_fd < 0) return 0;
    ssize_t written;
    do {
        written = pwrite(m_fd, data, size, off_t(offset));
    } while (written < 0 && errno == EINTR);
    if (written <= 0) {
        m_failed = true;
        return 0;
    }
    return size_t(written);
}

bool DiskFileWriter::Commit() {
    if (m_fd < 0) return false;
    const bool synced = fsync(m_fd) == 0;
    close(m_fd);
    m_fd = -1;
    if (m_failed || !synced || rename(m_temporary.c_str(), m_target.c_str()) != 0) {
        unlink(m_temporary.c_str());
        return false;
    }
    return true;
}

void DiskFileWriter::Abandon() {
    if (m_fd < 0) return;
    close(m_fd);
    m_fd = -1;
    unlink(m_temporary.c_str());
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

bool DiskFile_ReadWhole(const std::string& diskPath, std::string& out) {
    out.clear();
    const int fd = open(diskPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char buffer[65536];
    bool ok = true;
    for (;;) {
        const ssize_t got = read(fd, buffer, sizeof(buffer));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) ok = false;
        if (got <= 0) break;
        out.append(buffer, size_t(got));
    }
    close(fd);
    return ok;
}

#include "platform/os/log.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

namespace {
// Lines logged before the file starts; a run that never starts it keeps
// only the first ones.
constexpr size_t kKeptLineLimit = 256;

std::mutex g_logLock;
int g_fd = -1;
// Never destroyed: destructors of other globals may still log at exit.
std::vector<std::string>& Kept() {
    static auto* kept = new std::vector<std::string>;
    return *kept;
}

void WriteAll(int fd, const std::string& line) {
    size_t done = 0;
    while (done < line.size()) {
        const ssize_t written = write(fd, line.data() + done, line.size() - done);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;
        done += size_t(written);
    }
}

// One whole line into the file (or the kept lines) and, for the terminal's
// lines, onto stderr.
void Write(bool terminal, const char* format, va_list args) {
    char buffer[1024];
    const int length = std::vsnprintf(buffer, sizeof buffer, format, args);
    if (length < 0) return;
    std::string line(buffer, std::min(size_t(length), sizeof buffer - 1));
    line += '\n';
    std::lock_guard<std::mutex> lock(g_logLock);
    if (terminal) WriteAll(STDERR_FILENO, line);
    if (g_fd >= 0) WriteAll(g_fd, line);
    else if (Kept().size() < kKeptLineLimit) Kept().push_back(std::move(line));
}
}  // namespace

void Log_Line(const char* format, ...) {
    va_list args;
    va_start(args, format);
    Write(true, format, args);
    va_end(args);
}

void Log_Trace(const char* format, ...) {
    va_list args;
    va_start(args, format);
    Write(false, format, args);
    va_end(args);
}

bool Log_StartFile(const std::string& path) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    std::lock_guard<std::mutex> lock(g_logLock);
    if (g_fd >= 0) close(g_fd);
    g_fd = fd;
    for (const std::string& line : Kept()) WriteAll(g_fd, line);
    Kept().clear();
    return true;
}

void Log_StopFile() {
    std::lock_guard<std::mutex> lock(g_logLock);
    if (g_fd >= 0) close(g_fd);
    g_fd = -1;
}

/*
 * Maps the whole pages around a byte range and points data at the first byte asked for.
 * Os_UnmapFile releases by pages and pageBytes, since data itself need not lie on a page boundary.
 */
#include "platform/os/file_mapping.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

bool Os_MapFile(const std::string& path, uint64_t offset, uint64_t length, OsFileView* view) {
    *view = OsFileView{};
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info {};
    // Refusing an offset at or past the end also keeps the subtraction below from wrapping.
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || uint64_t(info.st_size) <= offset) {
        close(fd);
        return false;
    }
    const uint64_t present = uint64_t(info.st_size) - offset;
    const uint64_t size = std::min(length ? length : present, present);
    const uint64_t page = uint64_t(sysconf(_SC_PAGESIZE));
    // mmap takes only page-aligned offsets. With 4096-byte pages, offset 5000 maps from 4096 and
    // data starts 904 bytes in.
    const uint64_t viewStart = offset / page * page;
    const size_t pageBytes = size_t(offset - viewStart + size);
    void* pages = mmap(nullptr, pageBytes, PROT_READ, MAP_PRIVATE, fd, off_t(viewStart));
    // The mapping keeps the file's pages; the descriptor is not needed for it.
    close(fd);
    if (pages == MAP_FAILED) return false;
    view->pages = pages;
    view->pageBytes = pageBytes;
    view->data = static_cast<const uint8_t*>(pages) + (offset - viewStart);
    view->size = size;
    return true;
}

void Os_UnmapFile(OsFileView* view) {
    if (view->pages) munmap(view->pages, view->pageBytes);
    *view = OsFileView{};
}

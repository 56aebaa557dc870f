// Read-only views of part of a file, mapped into memory.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

struct OsFileView {
    // The bytes asked for, and how many the file holds of them.
    const uint8_t* data = nullptr;
    uint64_t size = 0;
    // The mapped pages, which start at a page boundary before data.
    void* pages = nullptr;
    size_t pageBytes = 0;
};

// Maps length bytes of a regular file from offset (length 0: up to its end).
// A file shorter than offset + length is mapped up to its end only. False
// (and the view empty) when the file cannot be opened or mapped or ends at or
// before offset.
bool Os_MapFile(const std::string& path, uint64_t offset, uint64_t length, OsFileView* view);
// Releases the mapping; the view is empty afterwards.
void Os_UnmapFile(OsFileView* view);

/*
 * Answers every archive look-up with a miss and releases blocks with std::free, the counterpart of
 * the calloc in CDxFile::PrepareTransfer.
 */
#include "files/file_archiver.h"

#include <cstdlib>

uint32_t FileArchiver_NameHash(const char* name) {
    uint32_t hash = 0;
    uint32_t i = 0;
    for (const char* p = name; *p; ++p, i += 3) hash += uint32_t(int32_t(static_cast<signed char>(*p))) * i * i;
    return hash;
}

const void* FileArchiver_FindEntry(const char*, uint32_t* size) {
    if (size) *size = 0;
    return nullptr;
}

void FileArchiver_FreeData(void* data) { std::free(data); }

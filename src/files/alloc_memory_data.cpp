/*
 * Reads a whole file into an owned heap block, setting the block and size only after a complete
 * read.
 */
#include "files/alloc_memory_data.h"

#include "files/dx_file.h"

void CFileAllocMemoyData::Release() {
    delete[] block;
    block = nullptr;
    size = 0;
}

bool CFileAllocMemoyData::LoadFile(const char* path) {
    Release();
    CDxFile file;
    if (!file.Open(path)) return false;
    const uint32_t fileSize = file.GetSize();
    if (fileSize == 0 || fileSize >= 0x7FFFFFFF) return false;
    // The extra zero byte is not counted in size: a 10-byte file allocates 11 bytes and reports
    // 10.
    uint8_t* data = new uint8_t[fileSize + 1];
    data[fileSize] = 0;
    if (!file.Read(data, fileSize, fileSize) || file.GetTransferred() != fileSize) {
        delete[] data;
        return false;
    }
    block = data;
    size = int32_t(fileSize);
    return true;
}

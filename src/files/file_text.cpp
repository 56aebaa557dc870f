/*
 * Lets CDxFile allocate the block and takes it over only when the transferred count equals the
 * size; otherwise the file object frees it.
 */
#include "files/file_text.h"

#include "files/dx_file.h"
#include "files/file_archiver.h"

bool FileText::Load(const char* path) {
    Free();
    CDxFile file;
    if (!path || !file.Open(path)) return false;
    const uint32_t size = file.GetSize();
    if (!file.Read(nullptr, 0, 0) || file.GetTransferred() != size) return false;
    m_data = static_cast<char*>(file.TakeData());
    m_size = size;
    return m_data != nullptr;
}

void FileText::Free() {
    FileArchiver_FreeData(m_data);
    m_data = nullptr;
    m_size = 0;
}

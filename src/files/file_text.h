// A whole game file read through CDxFile into a block of its own, followed by
// zero bytes so that it can be parsed in place as text. The block is freed
// with FileArchiver_FreeData, as every block the file layer hands out.
#pragma once
#include <cstdint>

class FileText {
public:
    FileText() = default;
    ~FileText() { Free(); }
    FileText(const FileText&) = delete;
    FileText& operator=(const FileText&) = delete;

    // False, and empty, when the file is missing or was read short.
    bool Load(const char* path);
    void Free();

    char* Data() const { return m_data; }
    uint32_t Size() const { return m_size; }

private:
    char* m_data = nullptr;
    uint32_t m_size = 0;
};

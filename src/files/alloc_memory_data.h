// Whole-file memory blocks: a file read into one block with a terminating
// zero after its data.
#pragma once
#include <cstdint>

class CAllocMemoyDataBase {
public:
    virtual ~CAllocMemoyDataBase() = default;
    virtual void Release() = 0;

    uint8_t* block = nullptr;
    int32_t size = 0;
};

class CFileAllocMemoyData : public CAllocMemoyDataBase {
public:
    ~CFileAllocMemoyData() override { CFileAllocMemoyData::Release(); }
    void Release() override;
    // Reads the whole file; false (and no block) when it is missing, empty or
    // could not be read whole.
    bool LoadFile(const char* path);
};

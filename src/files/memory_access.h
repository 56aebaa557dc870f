// A byte stream over a block of memory. An attached block stays the
// caller's; an owned one (a malloc'ed block handed over with Own) is freed
// by Release, Close and the destructor. The block never grows: reads and
// writes stop at its end, and seeks stay inside it.
#pragma once
#include <cstdint>

#include "files/data_access.h"

namespace lib {

class CMemoryAccess : public CAccess {
public:
    enum Mode : int32_t { kNoBlock = 0, kOwnedBlock = 1, kAttachedBlock = 2 };

    CMemoryAccess() = default;
    ~CMemoryAccess() override;
    CMemoryAccess(const CMemoryAccess&) = delete;
    CMemoryAccess& operator=(const CMemoryAccess&) = delete;

    // Closes what was there, then reads and writes the caller's block from
    // its start.
    void Attach(void* block, uint32_t size);
    // As Attach, and the stream frees the block (with free) when done.
    void Own(void* block, uint32_t size);

    uint32_t Read(void* destination, uint32_t length) override;
    uint32_t Write(const void* source, uint32_t length) override;
    uint32_t GetSize() override { return m_size; }
    // Origin kAccessBegin, kAccessCurrent or kAccessEnd; any other leaves the
    // position. The result is held to 0..size. 0 without a block.
    uint32_t Seek(int32_t offset, int32_t origin) override;
    void Close() override;
    uint32_t Tell() override { return m_position; }
    // Frees an owned block; the stream then has none.
    virtual void Release();

    Mode GetMode() const { return m_mode; }

private:
    // Bytes from the position to the end, cut to length.
    uint32_t Fit(uint32_t length) const;

    Mode m_mode = kNoBlock;
    uint8_t* m_block = nullptr;
    uint32_t m_size = 0;
    uint32_t m_position = 0;
};

}  // namespace lib

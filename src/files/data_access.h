// The byte-stream interface readers take, so one reader can be fed from any
// source: a block in memory (memory_access.h) or anything else that can
// read, write, seek and tell.
#pragma once
#include <cstdint>

namespace lib {

// Seek origins.
enum AccessOrigin : int32_t { kAccessBegin = 0, kAccessCurrent = 1, kAccessEnd = 2 };

class CAccess {
public:
    virtual ~CAccess() = default;
    // Bytes moved; fewer than asked at the end of the stream.
    virtual uint32_t Read(void* destination, uint32_t length) = 0;
    virtual uint32_t Write(const void* source, uint32_t length) = 0;
    virtual uint32_t GetSize() = 0;
    // The new position.
    virtual uint32_t Seek(int32_t offset, int32_t origin) = 0;
    virtual void Close() = 0;
    virtual uint32_t Tell() = 0;
};

}  // namespace lib

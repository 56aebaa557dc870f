// Where a movie's bytes come from: the game reads movies through its own
// file layer (packs or disk), tests from memory. The decoder reads and seeks
// on its own thread; a source is used by one stream only.
#pragma once
#include <cstdint>

class MovieByteSource {
public:
    virtual ~MovieByteSource() = default;
    // Reads up to size bytes at the position and moves past them: the count
    // read, 0 at the end, below 0 on a read error.
    virtual int32_t Read(uint8_t* buffer, int32_t size) = 0;
    // Moves to an absolute position from 0 to Size(); false when it cannot.
    virtual bool SeekTo(int64_t position) = 0;
    virtual int64_t Size() = 0;
};

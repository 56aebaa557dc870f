// A movie source that feeds a movie's bytes from memory.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/movie/movie_source.h"

// Keeps its own copy of the bytes and one position, which Read moves on and SeekTo replaces.
class MemoryMovieSource final : public MovieByteSource {
public:
    explicit MemoryMovieSource(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
    int32_t Read(uint8_t* buffer, int32_t size) override {
        // With 10 bytes and position 8, a read of 5 gives 2. The signed 64-bit difference goes
        // negative past the end, which answers 0.
        const int64_t n = std::min<int64_t>(size, int64_t(bytes_.size()) - position_);
        if (n <= 0) return 0;
        std::memcpy(buffer, bytes_.data() + position_, size_t(n));
        position_ += n;
        return int32_t(n);
    }
    bool SeekTo(int64_t position) override {
        position_ = position;
        return true;
    }
    int64_t Size() override { return int64_t(bytes_.size()); }

private:
    std::vector<uint8_t> bytes_;
    int64_t position_ = 0;
};

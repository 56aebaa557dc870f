// Bounded cursors over a battle-state snapshot buffer: integers big-endian,
// floats and matrices in little-endian byte order, strings as a big-endian
// length and their bytes. A write past the buffer's end or a read past the
// data sets failed instead of touching memory outside.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "gfx/dx_math.h"

class SnapWriter {
public:
    SnapWriter(uint8_t* buffer, size_t capacity) : p_(buffer), capacity_(capacity) {}
    void I32(int32_t value);
    void U8(uint8_t value);
    void Float(float value);
    void Matrix(const DxMatrix& m);
    void String(const std::string& text);
    size_t Size() const { return pos_; }
    bool failed = false;

private:
    uint8_t* Take(size_t n);
    uint8_t* p_;
    size_t capacity_;
    size_t pos_ = 0;
};

class SnapReader {
public:
    SnapReader(const uint8_t* buffer, size_t size) : p_(buffer), size_(size) {}
    int32_t I32();
    uint8_t U8();
    float Float();
    DxMatrix Matrix();
    std::string String();
    size_t Size() const { return pos_; }
    bool failed = false;

private:
    const uint8_t* Take(size_t n);
    const uint8_t* p_;
    size_t size_;
    size_t pos_ = 0;
};

// The battle snapshot's string form; both return the bytes used (4 + length),
// 0 when the buffer is too small.
size_t BtlSnap_WriteString(uint8_t* buffer, size_t capacity, const std::string& text);
size_t BtlSnap_ReadString(const uint8_t* buffer, size_t size, std::string* text);

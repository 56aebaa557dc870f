// Writing a block of bytes field by field, the counterpart of ByteReader:
// integers in the byte order the caller names, floats as the bits of such an
// integer, fixed text fields, raw blocks. A writer either fills a fixed
// buffer (a snapshot: a write that does not fit writes nothing and leaves the
// writer failed, as every later write) or appends to a vector that grows as
// needed (a file). Seek goes back to a field written before, to fill in a size
// or an offset once it is known, or to a field of a record held in a buffer.
#pragma once
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "files/byte_order.h"

class ByteWriter {
public:
    ByteWriter(uint8_t* buffer, size_t capacity) : data_(buffer), capacity_(buffer ? capacity : 0) {}
    // Appends to out; positions count from out's start. Nobody else may
    // change out while the writer writes to it.
    explicit ByteWriter(std::vector<uint8_t>& out)
        : vector_(&out), data_(out.data()), capacity_(out.size()), pos_(out.size()), size_(out.size()) {}
    ByteWriter(const ByteWriter&) = delete;
    ByteWriter& operator=(const ByteWriter&) = delete;

    void U8(uint8_t value) {
        if (uint8_t* p = Take(1)) *p = value;
    }
    void LeU16(uint16_t value) {
        if (uint8_t* p = Take(2)) Le_WriteU16(p, value);
    }
    void LeU32(uint32_t value) {
        if (uint8_t* p = Take(4)) Le_WriteU32(p, value);
    }
    void LeI32(int32_t value) { LeU32(uint32_t(value)); }
    void LeF32(float value) { LeU32(std::bit_cast<uint32_t>(value)); }
    void BeU16(uint16_t value) {
        if (uint8_t* p = Take(2)) Be_WriteU16(p, value);
    }
    void BeI16(int16_t value) { BeU16(uint16_t(value)); }
    void BeU32(uint32_t value) {
        if (uint8_t* p = Take(4)) Be_WriteU32(p, value);
    }
    void BeI32(int32_t value) { BeU32(uint32_t(value)); }
    void BeU64(uint64_t value) {
        if (uint8_t* p = Take(8)) Be_WriteU64(p, value);
    }

    void Bytes(const void* data, size_t n) {
        if (uint8_t* p = Take(n); p && n) std::memcpy(p, data, n);
    }
    void Zeros(size_t n) {
        if (uint8_t* p = Take(n); p && n) std::memset(p, 0, n);
    }
    // A text field of n bytes: the text, then zeros to the field's end. Text
    // that leaves no room for one zero is cut; false then.
    bool Text(std::string_view text, size_t n) {
        const size_t length = n ? std::min(text.size(), n - 1) : 0;
        Bytes(text.data(), length);
        Zeros(n - length);
        return length == text.size();
    }

    // Moves to an offset from the start within the bytes the target holds
    // (a fixed buffer's whole capacity, a vector's bytes so far); writing on
    // from there overwrites, then extends.
    bool Seek(size_t position) {
        if (failed_ || position > capacity_) {
            Fail();
            return false;
        }
        size_ = std::max(size_, pos_);
        pos_ = position;
        return true;
    }

    size_t Position() const { return pos_; }
    // The bytes written: the furthest position reached.
    size_t Size() const { return std::max(size_, pos_); }
    bool Failed() const { return failed_; }

private:
    // One test a field: a failed writer has no room left (its capacity is
    // its position) and no vector to grow into. The size is the furthest of
    // the position and what it was before a Seek moved back.
    uint8_t* Take(size_t n) {
        if (n > capacity_ - pos_) [[unlikely]] {
            if (!Grow(n)) return nullptr;
        }
        uint8_t* p = data_ + pos_;
        pos_ += n;
        return p;
    }
    void Fail() {
        failed_ = true;
        vector_ = nullptr;
        capacity_ = pos_;
    }
    // A vector grows to hold n more bytes; a fixed buffer fails. Kept out
    // of line, so that each field's write inlines into its caller.
    [[gnu::noinline]] bool Grow(size_t n) {
        if (!vector_ || n > vector_->max_size() - pos_) {
            Fail();
            return false;
        }
        vector_->resize(pos_ + n);
        data_ = vector_->data();
        capacity_ = vector_->size();
        return true;
    }

    std::vector<uint8_t>* vector_ = nullptr;
    uint8_t* data_ = nullptr;
    size_t capacity_ = 0;
    size_t pos_ = 0;
    size_t size_ = 0;
    bool failed_ = false;
};

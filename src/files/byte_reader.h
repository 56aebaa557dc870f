// Reading a block of bytes field by field: every binary format the game loads
// (pack index, pattern, kdx6, cut-bitmap and palette files, fonts, pictures,
// waves) and every snapshot block goes through it. Integers come in the byte
// order the caller names (Le... or Be...), floats as the bits of such an
// integer. A read that would pass the end reads nothing, answers 0 (or null),
// and leaves the reader failed: every later read fails too, so a parser may
// read a whole record and test Failed() once.
#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "files/byte_order.h"

class ByteReader {
public:
    ByteReader() = default;
    ByteReader(const uint8_t* data, size_t size) : data_(data), size_(data ? size : 0) {}

    uint8_t U8() {
        const uint8_t* p = Take(1);
        return p ? *p : 0;
    }
    uint16_t LeU16() {
        const uint8_t* p = Take(2);
        return p ? Le_ReadU16(p) : 0;
    }
    int16_t LeI16() { return int16_t(LeU16()); }
    uint32_t LeU32() {
        const uint8_t* p = Take(4);
        return p ? Le_ReadU32(p) : 0;
    }
    int32_t LeI32() { return int32_t(LeU32()); }
    float LeF32() { return std::bit_cast<float>(LeU32()); }
    uint16_t BeU16() {
        const uint8_t* p = Take(2);
        return p ? Be_ReadU16(p) : 0;
    }
    int16_t BeI16() { return int16_t(BeU16()); }
    uint32_t BeU32() {
        const uint8_t* p = Take(4);
        return p ? Be_ReadU32(p) : 0;
    }
    int32_t BeI32() { return int32_t(BeU32()); }
    uint64_t BeU64() {
        const uint8_t* p = Take(8);
        return p ? Be_ReadU64(p) : 0;
    }

    // The next n bytes in place, or null when fewer remain.
    const uint8_t* Bytes(size_t n) { return Take(n); }
    // Copies the next n bytes; false, with nothing copied, when fewer remain.
    bool Copy(void* out, size_t n) {
        const uint8_t* p = Take(n);
        if (p && n) std::memcpy(out, p, n);
        return !failed_;
    }
    // A text field of n bytes: the text ends at its first zero or the field's end.
    std::string_view Text(size_t n) {
        const auto* p = reinterpret_cast<const char*>(Take(n));
        return p ? std::string_view(p, strnlen(p, n)) : std::string_view();
    }
    // The next n bytes as a reader of their own (a chunk whose size the data
    // gives); a failed, empty reader when fewer remain.
    ByteReader Slice(size_t n) {
        const uint8_t* p = Take(n);
        ByteReader slice(p, failed_ ? 0 : n);
        slice.failed_ = failed_;
        return slice;
    }

    bool Skip(size_t n) {
        Take(n);
        return !failed_;
    }
    // Moves to an offset from the start; an offset past the end fails.
    bool Seek(size_t position) {
        if (failed_ || position > size_) return Fail();
        pos_ = position;
        return true;
    }
    // Marks the data broken for a reason the caller found (a count no file
    // holds); answers false so that a parser can return it.
    bool Fail() {
        failed_ = true;
        return false;
    }

    size_t Position() const { return pos_; }
    size_t Remaining() const { return size_ - pos_; }
    size_t Size() const { return size_; }
    bool Failed() const { return failed_; }

private:
    const uint8_t* Take(size_t n) {
        if (failed_ || n > size_ - pos_) [[unlikely]] {
            failed_ = true;
            return nullptr;
        }
        const uint8_t* p = data_ + pos_;
        pos_ += n;
        return p;
    }

    const uint8_t* data_ = nullptr;
    size_t size_ = 0;
    size_t pos_ = 0;
    bool failed_ = false;
};

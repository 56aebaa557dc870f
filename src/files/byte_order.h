// Loads and stores of the byte layouts the game reads and writes: little-endian
// for files (pack index, pattern and character data), big-endian for the
// battle-state snapshot, network messages and replay input words. Records are
// never copied as structs. ByteReader and ByteWriter build on these.
#pragma once
#include <bit>
#include <cstdint>
#include <cstring>

// A chunk tag of four ASCII bytes in file order, read as one little-endian
// word ("P_ST" is the bytes 'P' '_' 'S' 'T').
constexpr uint32_t Le_Tag(const char (&text)[5]) {
    return uint32_t(uint8_t(text[0])) | uint32_t(uint8_t(text[1])) << 8 | uint32_t(uint8_t(text[2])) << 16 |
           uint32_t(uint8_t(text[3])) << 24;
}

inline uint16_t Le_ReadU16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

inline uint32_t Le_ReadU32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

inline int32_t Le_ReadI32(const uint8_t* p) { return int32_t(Le_ReadU32(p)); }

inline void Le_WriteU16(uint8_t* p, uint16_t value) {
    p[0] = uint8_t(value);
    p[1] = uint8_t(value >> 8);
}

inline void Le_WriteU32(uint8_t* p, uint32_t value) {
    p[0] = uint8_t(value);
    p[1] = uint8_t(value >> 8);
    p[2] = uint8_t(value >> 16);
    p[3] = uint8_t(value >> 24);
}

inline uint16_t Be_ReadU16(const uint8_t* p) { return uint16_t(p[0] << 8 | p[1]); }

inline uint32_t Be_ReadU32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

inline uint64_t Be_ReadU64(const uint8_t* p) { return uint64_t(Be_ReadU32(p)) << 32 | Be_ReadU32(p + 4); }

// One 16-bit store: written as two bytes, GCC keeps both byte stores in the
// loops of a snapshot's arrays.
inline void Be_WriteU16(uint8_t* p, uint16_t value) {
    if constexpr (std::endian::native == std::endian::little) value = __builtin_bswap16(value);
    std::memcpy(p, &value, sizeof value);
}

inline void Be_WriteU32(uint8_t* p, uint32_t value) {
    p[0] = uint8_t(value >> 24);
    p[1] = uint8_t(value >> 16);
    p[2] = uint8_t(value >> 8);
    p[3] = uint8_t(value);
}

inline void Be_WriteU64(uint8_t* p, uint64_t value) {
    Be_WriteU32(p, uint32_t(value >> 32));
    Be_WriteU32(p + 4, uint32_t(value));
}

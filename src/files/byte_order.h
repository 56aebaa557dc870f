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

// Each load and store is one access of the whole word, swapped where the
// machine's order differs: written byte by byte, GCC vectorises the loops of
// a snapshot's arrays into byte shuffles and then stores every byte alone.
namespace byte_order {
template <std::endian Order, typename T>
inline T Swapped(T value) {
    if constexpr (Order == std::endian::native) return value;
    if constexpr (sizeof(T) == 2)
        return T(__builtin_bswap16(value));
    else if constexpr (sizeof(T) == 4)
        return T(__builtin_bswap32(value));
    else
        return T(__builtin_bswap64(value));
}
template <std::endian Order, typename T>
inline T Load(const uint8_t* p) {
    T value;
    std::memcpy(&value, p, sizeof value);
    return Swapped<Order>(value);
}
template <std::endian Order, typename T>
inline void Store(uint8_t* p, T value) {
    value = Swapped<Order>(value);
    std::memcpy(p, &value, sizeof value);
}
}  // namespace byte_order

inline uint16_t Le_ReadU16(const uint8_t* p) { return byte_order::Load<std::endian::little, uint16_t>(p); }

inline uint32_t Le_ReadU32(const uint8_t* p) { return byte_order::Load<std::endian::little, uint32_t>(p); }

inline int32_t Le_ReadI32(const uint8_t* p) { return int32_t(Le_ReadU32(p)); }

inline void Le_WriteU16(uint8_t* p, uint16_t value) { byte_order::Store<std::endian::little>(p, value); }

inline void Le_WriteU32(uint8_t* p, uint32_t value) { byte_order::Store<std::endian::little>(p, value); }

inline uint16_t Be_ReadU16(const uint8_t* p) { return byte_order::Load<std::endian::big, uint16_t>(p); }

inline uint32_t Be_ReadU32(const uint8_t* p) { return byte_order::Load<std::endian::big, uint32_t>(p); }

inline uint64_t Be_ReadU64(const uint8_t* p) { return byte_order::Load<std::endian::big, uint64_t>(p); }

inline void Be_WriteU16(uint8_t* p, uint16_t value) { byte_order::Store<std::endian::big>(p, value); }

inline void Be_WriteU32(uint8_t* p, uint32_t value) { byte_order::Store<std::endian::big>(p, value); }

inline void Be_WriteU64(uint8_t* p, uint64_t value) { byte_order::Store<std::endian::big>(p, value); }

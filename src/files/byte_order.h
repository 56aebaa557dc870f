// Loads and stores of the byte layouts the game reads and writes: little-endian
// for files (pack index, pattern and character data), big-endian for the
// battle-state snapshot, network messages and replay input words. Records are
// never copied as structs. ByteReader and ByteWriter build on these.
#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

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

// Runs of big-endian 16-bit words, four to one 64-bit access: a snapshot
// holds arrays of thousands of them (the effect pool's reuse serials, the
// input histories' hold counters), where a swap and a store per word take
// several times what a copy of the same bytes takes.
namespace byte_order {
inline uint64_t SwapEachU16(uint64_t four) {
    if constexpr (std::endian::native == std::endian::big) return four;
    constexpr uint64_t kLowBytes = 0x00FF00FF00FF00FFull;
    return ((four & kLowBytes) << 8) | ((four >> 8) & kLowBytes);
}
}  // namespace byte_order

template <typename T>
inline void Be_WriteU16s(uint8_t* out, const T* values, size_t count) {
    static_assert(sizeof(T) == 2 && std::is_trivially_copyable_v<T>);
    size_t i = 0;
    for (; i + 4 <= count; i += 4) {
        uint64_t four;
        std::memcpy(&four, values + i, sizeof four);
        four = byte_order::SwapEachU16(four);
        std::memcpy(out + 2 * i, &four, sizeof four);
    }
    for (; i < count; ++i) Be_WriteU16(out + 2 * i, uint16_t(values[i]));
}

template <typename T>
inline void Be_ReadU16s(const uint8_t* in, T* values, size_t count) {
    static_assert(sizeof(T) == 2 && std::is_trivially_copyable_v<T>);
    size_t i = 0;
    for (; i + 4 <= count; i += 4) {
        uint64_t four;
        std::memcpy(&four, in + 2 * i, sizeof four);
        four = byte_order::SwapEachU16(four);
        std::memcpy(values + i, &four, sizeof four);
    }
    for (; i < count; ++i) {
        const uint16_t word = Be_ReadU16(in + 2 * i);
        std::memcpy(values + i, &word, sizeof word);
    }
}

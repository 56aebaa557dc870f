// Little-endian loads and stores for the byte layouts the file layer reads
// and writes (pack index tables). Records are never copied as structs.
#pragma once
#include <cstdint>

inline uint32_t Le_ReadU32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

inline int32_t Le_ReadI32(const uint8_t* p) { return int32_t(Le_ReadU32(p)); }

inline void Le_WriteU32(uint8_t* p, uint32_t value) {
    p[0] = uint8_t(value);
    p[1] = uint8_t(value >> 8);
    p[2] = uint8_t(value >> 16);
    p[3] = uint8_t(value >> 24);
}

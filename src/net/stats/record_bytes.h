// The 64-bit fields of the records callers hand the score service and the
// title cloud: little-endian, as the records' 32-bit fields are.
#pragma once
#include <cstdint>

#include "files/byte_order.h"

inline uint64_t Record_ReadU64(const uint8_t* p) { return Le_ReadU32(p) | uint64_t(Le_ReadU32(p + 4)) << 32; }

inline void Record_WriteU64(uint8_t* p, uint64_t value) {
    Le_WriteU32(p, uint32_t(value));
    Le_WriteU32(p + 4, uint32_t(value >> 32));
}

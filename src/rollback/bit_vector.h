// Bit streams read and written one bit at a time, least significant bit of
// each byte first: the delta-compressed inputs of the endpoint messages. The
// caller keeps the offset in bits and makes sure it stays inside its buffer.
#pragma once
#include <cstdint>

// 16 bits, so that an index into any input record fits.
constexpr int kBitVectorNibbletBits = 16;

inline void BitVector_SetBit(uint8_t* vector, int* offset) {
    vector[*offset / 8] |= uint8_t(1u << (*offset % 8));
    *offset += 1;
}

inline void BitVector_ClearBit(uint8_t* vector, int* offset) {
    vector[*offset / 8] &= uint8_t(~(1u << (*offset % 8)));
    *offset += 1;
}

inline int BitVector_ReadBit(const uint8_t* vector, int* offset) {
    const int bit = (vector[*offset / 8] >> (*offset % 8)) & 1;
    *offset += 1;
    return bit;
}

inline void BitVector_WriteNibblet(uint8_t* vector, int value, int* offset) {
    for (int i = 0; i < kBitVectorNibbletBits; ++i) {
        if (value & (1 << i)) {
            BitVector_SetBit(vector, offset);
        } else {
            BitVector_ClearBit(vector, offset);
        }
    }
}

inline int BitVector_ReadNibblet(const uint8_t* vector, int* offset) {
    int value = 0;
    for (int i = 0; i < kBitVectorNibbletBits; ++i) value |= BitVector_ReadBit(vector, offset) << i;
    return value;
}

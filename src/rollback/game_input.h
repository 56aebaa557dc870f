// One frame of input as the rollback session stores and sends it: a frame
// number and a fixed bit record. A player's queue holds records of that
// player's input size; the records forwarded to spectators hold both players'
// inputs side by side. Bit i is bit (i mod 8) of byte (i div 8).
#pragma once
#include <cstdint>

struct GameInput {
    // The frame number of a record that holds no frame.
    static constexpr int32_t NullFrame = -1;
    // Room for two players of 16 bytes and two spare bytes.
    static constexpr int32_t kMaxBytes = 34;

    int32_t frame = NullFrame;
    int32_t size = 0;  // meaningful bytes of bits
    uint8_t bits[kMaxBytes] = {};

    // Sets frame and size (cut to 0..kMaxBytes), clears the bits and copies
    // size bytes from source when one is given.
    void Init(int32_t frame, const uint8_t* source, int32_t size);
    void Erase();
    bool Value(int i) const { return (bits[i / 8] >> (i % 8)) & 1; }
    void Set(int i) { bits[i / 8] |= uint8_t(1u << (i % 8)); }
    void Clear(int i) { bits[i / 8] &= uint8_t(~(1u << (i % 8))); }
    // Same size and the same first size bytes; the frame numbers are not
    // compared.
    bool Equal(const GameInput& other) const;
};

// The draw-state buffer of the HUD: each HUD piece pushes the record it is
// about to draw and draws the one it pushed at the previous draw instead. An
// update-only pass in between (a rollback re-simulating frames) therefore
// never changes what is seen. Two blocks, the current one and the previous
// one, each 6144 data bytes with a valid flag.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

class BtlDrawStateBuffer {
public:
    static constexpr size_t kBlockBytes = 6144;

    // The previous block takes the current one; the record (at most 6144
    // bytes of it) becomes the valid current block.
    void Push(const uint8_t* record, size_t length);
    // Copies min(length, 6144) bytes of the block out; false when the block
    // is not valid.
    bool ReadCurrent(uint8_t* out, size_t length) const;
    bool ReadPrevious(uint8_t* out, size_t length) const;
    // Both blocks zero and invalid, as at construction.
    void Clear();

private:
    struct Block {
        std::array<uint8_t, kBlockBytes> data{};
        bool valid = false;
    };
    static bool Read(const Block& block, uint8_t* out, size_t length);
    Block current_;
    Block previous_;
};

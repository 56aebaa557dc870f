// The direction word of a pad: the held numpad direction and, on the frame
// it changed, the new and the old direction.
#pragma once
#include <cstdint>

constexpr uint8_t kPadDirUnchanged = 255;

struct PadDirWord {
    uint8_t dir = 0;                      // numpad 1-9 without 5; 0 neutral
    uint8_t newDir = kPadDirUnchanged;    // the new direction on a change, else 255
    uint8_t oldDir = kPadDirUnchanged;    // the previous direction on a change, else 255
    uint8_t zero = 0;

    bool Changed() const { return newDir != kPadDirUnchanged; }
    // The four bytes as one little-endian word; a cleared word is 0x00FFFF00.
    uint32_t Packed() const {
        return uint32_t(dir) | uint32_t(newDir) << 8 | uint32_t(oldDir) << 16 | uint32_t(zero) << 24;
    }
};

// Merges a pad's word into a word gathered from several pads. The first pad
// holding a direction wins; a change to neutral shows only while no other
// merged pad holds a direction.
void PadDir_Merge(PadDirWord& target, const PadDirWord& source);

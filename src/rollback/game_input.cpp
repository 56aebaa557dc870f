/*
 * Fills, clears and compares input records; Init zeroes the whole bit array before copying, so
 * bytes past size stay zero and a null source leaves a blank record.
 */
#include "rollback/game_input.h"

#include <algorithm>
#include <cstring>

void GameInput::Init(int32_t frame_number, const uint8_t* source, int32_t byte_count) {
    frame = frame_number;
    size = std::clamp(byte_count, 0, kMaxBytes);
    Erase();
    if (source && size) std::memcpy(bits, source, size_t(size));
}

void GameInput::Erase() { std::memset(bits, 0, sizeof bits); }

bool GameInput::Equal(const GameInput& other) const {
    return size == other.size && std::memcmp(bits, other.bits, size_t(size)) == 0;
}

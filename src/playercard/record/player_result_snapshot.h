// The two side records in the battle-state snapshot: per side, side 0 then
// side 1, the seven leading words (big-endian), the 16384-byte block as it
// is, then the 28 rank indices (big-endian): 16524 bytes a side. The reader
// takes the block whole or not at all.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr size_t kPlayerResultSnapshotSideBytes = 7 * 4 + 16384 + 28 * 4;

size_t PlayerResultSides_Save(uint8_t* out, size_t room);
size_t PlayerResultSides_Load(const uint8_t* in, size_t size);

// Directions as command steps and the input history hold them: one bit per
// numpad digit, neutral (0 and 5) sharing bit 0x1. Mirroring turns a command
// written for a fighter facing right into the one facing left: 1 and 3, 4 and
// 6, 7 and 9 swap; 2, 8 and neutral stay.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int32_t kCommandDirectionCount = 10;
constexpr uint32_t kDirBitNeutral = 0x1;
constexpr uint32_t kDirBitsAll = 0x3FF;

// The bits of a numpad digit 0-9; any other value counts as neutral.
uint32_t CommandDirection_Bits(uint8_t digit);
// Direction bits seen from the other side. Only the nine directions and
// neutral survive; bits 0x20, 0x400 and up are dropped.
uint32_t CommandDirection_Mirror(uint32_t bits);

// The digit-to-bits table is constant, but the battle-state snapshot carries
// it: ten big-endian 32-bit words, 40 bytes. The reader checks the bytes
// against the table and never changes it; it returns the bytes read, or 0
// when the block is cut short or does not hold the table.
constexpr size_t kCommandDirectionSnapshotSize = 4 * kCommandDirectionCount;
size_t CommandDirection_SaveTable(uint8_t* out, size_t room);
size_t CommandDirection_LoadTable(const uint8_t* in, size_t size);

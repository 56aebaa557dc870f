// A copy of the sound engine's 128-byte music-state block that the battle
// can keep; its last word is the one read back.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr size_t kBtlMusicBlockBytes = 128;

void BtlMusicBlock_Set(const uint8_t (&block)[kBtlMusicBlockBytes]);
// The block's last 32-bit word (little-endian, as the engine keeps it).
int32_t BtlMusicBlock_Get();

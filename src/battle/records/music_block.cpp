/*
 * Holds a private copy of the block; the word read back starts at byte 124 and is 0 until a block
 * is set.
 */
#include "battle/records/music_block.h"

#include <algorithm>
#include <iterator>

#include "files/byte_order.h"

namespace {
uint8_t g_musicBlock[kBtlMusicBlockBytes] = {};
}

void BtlMusicBlock_Set(const uint8_t (&block)[kBtlMusicBlockBytes]) {
    std::copy(std::begin(block), std::end(block), std::begin(g_musicBlock));
}

int32_t BtlMusicBlock_Get() { return Le_ReadI32(g_musicBlock + kBtlMusicBlockBytes - 4); }

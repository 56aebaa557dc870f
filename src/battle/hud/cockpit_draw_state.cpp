/*
 * Keeps the last two pushed records, so a caller can push its live state, draw the one before and
 * then read the live one back.
 */
#include "battle/hud/cockpit_draw_state.h"

#include <algorithm>
#include <cstring>

void BtlDrawStateBuffer::Push(const uint8_t* record, size_t length) {
    previous_ = current_;
    current_ = Block{};
    if (record) std::memcpy(current_.data.data(), record, std::min(length, kBlockBytes));
    current_.valid = true;
}

bool BtlDrawStateBuffer::Read(const Block& block, uint8_t* out, size_t length) {
    // The output stays untouched here, so after a single push a ReadPrevious caller keeps its live
    // record.
    if (!block.valid) return false;
    std::memcpy(out, block.data.data(), std::min(length, kBlockBytes));
    return true;
}

bool BtlDrawStateBuffer::ReadCurrent(uint8_t* out, size_t length) const { return Read(current_, out, length); }

bool BtlDrawStateBuffer::ReadPrevious(uint8_t* out, size_t length) const { return Read(previous_, out, length); }

void BtlDrawStateBuffer::Clear() {
    current_ = Block{};
    previous_ = Block{};
}

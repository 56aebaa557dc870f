/*
 * Serves reads, writes and seeks over one memory block with a shared position, and frees the block
 * only when it was handed over for ownership. Attach and Own both close the previous block first.
 */
#include "files/memory_access.h"

#include <cstdlib>
#include <cstring>

namespace lib {

CMemoryAccess::~CMemoryAccess() { Close(); }

void CMemoryAccess::Attach(void* block, uint32_t size) {
    Close();
    m_mode = kAttachedBlock;
    m_block = static_cast<uint8_t*>(block);
    m_size = block ? size : 0;
}

void CMemoryAccess::Own(void* block, uint32_t size) {
    // Attach frees a block owned before, so the one passed in must not be the block this stream
    // already owns.
    Attach(block, size);
    m_mode = kOwnedBlock;
}

// With size 10 and position 8, a length of 5 is cut to 2; at the end the result is 0.
uint32_t CMemoryAccess::Fit(uint32_t length) const {
    const uint32_t left = m_position < m_size ? m_size - m_position : 0;
    return length < left ? length : left;
}

uint32_t CMemoryAccess::Read(void* destination, uint32_t length) {
    if (!m_block || !destination) return 0;
    const uint32_t n = Fit(length);
    if (n > 0) std::memcpy(destination, m_block + m_position, n);
    m_position += n;
    return n;
}

uint32_t CMemoryAccess::Write(const void* source, uint32_t length) {
    if (!m_block || !source) return 0;
    const uint32_t n = Fit(length);
    if (n > 0) std::memcpy(m_block + m_position, source, n);
    m_position += n;
    return n;
}

uint32_t CMemoryAccess::Seek(int32_t offset, int32_t origin) {
    if (!m_block) return 0;
    int64_t base;
    switch (origin) {
        case kAccessBegin: base = 0; break;
        case kAccessCurrent: base = m_position; break;
        case kAccessEnd: base = m_size; break;
        default: return m_position;
    }
    // Worked out in 64 bits so that neither a negative target nor a large one wraps before it is
    // clamped: position 4 with offset -10 gives 0.
    const int64_t target = base + offset;
    m_position = target < 0 ? 0 : target > int64_t(m_size) ? m_size : uint32_t(target);
    return m_position;
}

void CMemoryAccess::Release() {
    if (m_mode == kOwnedBlock) {
        std::free(m_block);
        m_block = nullptr;
    }
    m_mode = kNoBlock;
}

void CMemoryAccess::Close() {
    Release();
    m_block = nullptr;
    m_size = 0;
    m_position = 0;
}

}  // namespace lib

#include "rollback/btl_state_buffers.h"

#include <memory>
#include <vector>

#include "rollback/btl_state.h"

namespace {

// One allocation for every buffer, made on first use and kept for the
// process; `free` lists the buffers not handed out, the last given back on
// top, so a buffer just freed is reused while it is still in cache.
struct BufferPool {
    std::unique_ptr<uint8_t[]> memory{new uint8_t[kBtlStateBufferBytes * kBtlStateBufferCount]};
    std::vector<int32_t> free;
    BufferPool() {
        for (int32_t i = kBtlStateBufferCount - 1; i >= 0; --i) free.push_back(i);
    }
    uint8_t* At(int32_t index) const { return memory.get() + size_t(index) * kBtlStateBufferBytes; }
};

BufferPool& Pool() {
    static BufferPool pool;
    return pool;
}

}  // namespace

uint8_t* BtlStateBuffers_Take() {
    BufferPool& pool = Pool();
    if (pool.free.empty()) return nullptr;
    const int32_t index = pool.free.back();
    pool.free.pop_back();
    return pool.At(index);
}

void BtlStateBuffers_Give(uint8_t* buffer) {
    BufferPool& pool = Pool();
    const uintptr_t first = reinterpret_cast<uintptr_t>(pool.At(0));
    const uintptr_t at = reinterpret_cast<uintptr_t>(buffer);
    if (at < first || (at - first) % kBtlStateBufferBytes != 0) return;
    const size_t index = (at - first) / kBtlStateBufferBytes;
    if (index >= size_t(kBtlStateBufferCount)) return;
    for (int32_t held : pool.free)
        if (size_t(held) == index) return;
    pool.free.push_back(int32_t(index));
}

int32_t BtlStateBuffers_FreeCount() { return int32_t(Pool().free.size()); }

bool BtlStateBuffers_Save(bool rollback, uint8_t** buffer, size_t* length) {
    *buffer = nullptr;
    *length = 0;
    uint8_t* taken = BtlStateBuffers_Take();
    if (!taken) return false;
    const size_t written = BtlState_Save(rollback, taken, kBtlStateBufferBytes);
    if (written == 0) {
        BtlStateBuffers_Give(taken);
        return false;
    }
    *buffer = taken;
    *length = written;
    return true;
}

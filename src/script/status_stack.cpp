#include "script/status_stack.h"

#include "files/byte_order.h"

#include <algorithm>

CBtlStatusStack g_BtlStatusStack;

namespace {

constexpr size_t kCountBytes = 4;
constexpr size_t kEntryBytes = 12;

}  // namespace

void CBtlStatusStack::Push(const BtlStatusEntry& entry) {
    if (entries_.size() == entries_.capacity()) {
        const size_t grown = entries_.capacity() + entries_.capacity() / 2;
        entries_.reserve(std::max(entries_.size() + 1, grown));
    }
    entries_.push_back(entry);
}

void CBtlStatusStack::Pop() {
    if (!entries_.empty()) entries_.pop_back();
}

BtlStatusEntry CBtlStatusStack::Top() const {
    return entries_.empty() ? BtlStatusEntry{} : entries_.back();
}

size_t CBtlStatusStack::SaveState(uint8_t* out) const {
    Be_WriteU32(out, uint32_t(entries_.size()));
    uint8_t* p = out + kCountBytes;
    for (const BtlStatusEntry& entry : entries_) {
        // The handle goes out as a signed 32-bit value widened to 64 bits.
        Be_WriteU64(p, uint64_t(int64_t(int32_t(entry.object))));
        Be_WriteU32(p + 8, uint32_t(entry.extra));
        p += kEntryBytes;
    }
    return size_t(p - out);
}

size_t CBtlStatusStack::LoadState(const uint8_t* in, size_t size) {
    if (size < kCountBytes) return 0;
    const uint32_t count = Be_ReadU32(in);
    if (count > (size - kCountBytes) / kEntryBytes) return 0;
    // Every stored object word must be a widened 32-bit handle.
    for (uint32_t i = 0; i < count; ++i) {
        const int64_t object = int64_t(Be_ReadU64(in + kCountBytes + i * kEntryBytes));
        if (object != int64_t(int32_t(object))) return 0;
    }
    entries_.clear();
    const uint8_t* p = in + kCountBytes;
    for (uint32_t i = 0; i < count; ++i) {
        BtlStatusEntry entry;
        entry.object = uint32_t(Be_ReadU64(p));
        entry.extra = int32_t(Be_ReadU32(p + 8));
        Push(entry);
        p += kEntryBytes;
    }
    return size_t(p - in);
}

CBtlStatusStack_Auto::CBtlStatusStack_Auto(CBtlStatusStack& stack, const BtlStatusEntry& entry)
    : stack_(stack) {
    stack_.Push(entry);
}

CBtlStatusStack_Auto::~CBtlStatusStack_Auto() { stack_.Pop(); }

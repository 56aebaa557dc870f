/*
 * Keeps the stack of acting objects and turns it into snapshot bytes and back. LoadState checks
 * the whole input on a copied reader before it refills the entries through Push, and the guard
 * class restores a remembered depth.
 */
#include "script/status_stack.h"

#include "files/byte_reader.h"
#include "files/byte_writer.h"

#include <algorithm>

CBtlStatusStack g_BtlStatusStack;

namespace {

// Eight bytes of object handle and four of extra; must agree with SnapshotSize and SaveState.
constexpr size_t kEntryBytes = 12;

}  // namespace

void CBtlStatusStack::Push(const BtlStatusEntry& entry) {
    if (entries_.size() == entries_.capacity()) {
        const size_t grown = entries_.capacity() + entries_.capacity() / 2;
        // From capacity 4 this asks for 6; from 0 or 1 the half adds nothing, so size + 1 makes
        // the room.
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
    ByteWriter writer(out, SnapshotSize());
    writer.BeU32(uint32_t(entries_.size()));
    for (const BtlStatusEntry& entry : entries_) {
        // The handle goes out as a signed 32-bit value widened to 64 bits.
        writer.BeU64(uint64_t(int64_t(int32_t(entry.object))));
        writer.BeI32(entry.extra);
    }
    return writer.Size();
}

size_t CBtlStatusStack::LoadState(const uint8_t* in, size_t size) {
    ByteReader reader(in, size);
    const uint32_t count = reader.BeU32();
    // Dividing the remaining bytes avoids the overflow that multiplying a huge count could cause.
    if (reader.Failed() || count > reader.Remaining() / kEntryBytes) return 0;
    // Every stored object word must be a widened 32-bit handle; the stack
    // changes only once all of them are checked.
    ByteReader check = reader;
    for (uint32_t i = 0; i < count; ++i) {
        const int64_t object = int64_t(check.BeU64());
        check.Skip(4);
        // 0xFFFFFFFF80000001 passes as handle 0x80000001, while 0x0000000080000001 is refused.
        if (object != int64_t(int32_t(object))) return 0;
    }
    entries_.clear();
    for (uint32_t i = 0; i < count; ++i) {
        BtlStatusEntry entry;
        entry.object = uint32_t(reader.BeU64());
        entry.extra = reader.BeI32();
        Push(entry);
    }
    return reader.Position();
}

CBtlStatusStack_Auto::CBtlStatusStack_Auto(CBtlStatusStack& stack, const BtlStatusEntry& entry)
    : stack_(stack), depth_(stack.Depth()) {
    stack_.Push(entry);
}

CBtlStatusStack_Auto::~CBtlStatusStack_Auto() {
    while (stack_.Depth() > depth_) stack_.Pop();
}

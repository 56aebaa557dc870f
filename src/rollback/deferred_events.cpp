#include "rollback/deferred_events.h"

#include <algorithm>

#include "files/byte_reader.h"
#include "files/byte_writer.h"

namespace {

struct DeferredQueue {
    std::vector<BtlDeferredStat> entries;
    std::vector<int32_t> free;
    BtlDeferredSinks sinks;
};

DeferredQueue& Queue() {
    static DeferredQueue queue;
    return queue;
}

bool ValidIndex(int32_t index) { return index >= 0 && size_t(index) < Queue().entries.size(); }

constexpr size_t kHeadBytes = 8;
constexpr size_t kEntryBytes = 1 + 4 + 4 + 4 + 2 + 4 + 4;

}  // namespace

void BtlDeferredStat_SetSinks(const BtlDeferredSinks& sinks) { Queue().sinks = sinks; }

int32_t BtlDeferredStat_AllocSlot() {
    DeferredQueue& q = Queue();
    if (!q.free.empty()) {
        const int32_t index = q.free.back();
        q.free.pop_back();
        return index;
    }
    q.entries.emplace_back();
    return int32_t(q.entries.size() - 1);
}

int32_t BtlDeferredStat_Queue(BtlDeferredKind kind, int32_t achievement, int32_t counter, int16_t value) {
    const int32_t index = BtlDeferredStat_AllocSlot();
    BtlDeferredStat& entry = Queue().entries[size_t(index)];
    entry = BtlDeferredStat{};
    entry.active = 1;
    entry.kind = kind;
    entry.achievement = kind == kDeferredUnlock ? achievement : -1;
    entry.counter = kind == kDeferredUnlock ? 0 : counter;
    entry.value = value;
    entry.delay = kDeferredDelayFrames;
    return index;
}

void BtlDeferredStat_Apply(int32_t index) {
    if (!ValidIndex(index)) return;
    DeferredQueue& q = Queue();
    BtlDeferredStat& entry = q.entries[size_t(index)];
    if (!entry.active || entry.applied) return;
    switch (entry.kind) {
    case kDeferredUnlock:
        if (q.sinks.unlock) q.sinks.unlock(entry.achievement);
        break;
    case kDeferredIncrement:
        if (q.sinks.counterIncrement) q.sinks.counterIncrement(entry.counter);
        break;
    case kDeferredSet:
        if (q.sinks.counterSet) q.sinks.counterSet(entry.counter, entry.value);
        break;
    case kDeferredAdd:
        if (q.sinks.counterAdd) q.sinks.counterAdd(entry.counter, entry.value);
        break;
    default:
        break;
    }
    entry.applied = 1;
}

void BtlDeferredStat_Release(int32_t index) {
    if (!ValidIndex(index)) return;
    DeferredQueue& q = Queue();
    BtlDeferredStat& entry = q.entries[size_t(index)];
    const int32_t kind = entry.kind;
    entry = BtlDeferredStat{};
    entry.kind = kind;
    if (std::find(q.free.begin(), q.free.end(), index) == q.free.end()) q.free.push_back(index);
}

void BtlDeferredStat_FlushAll() {
    for (size_t i = 0; i < Queue().entries.size(); ++i) {
        if (!Queue().entries[i].active) continue;
        BtlDeferredStat_Apply(int32_t(i));
        BtlDeferredStat_Release(int32_t(i));
    }
}

void BtlDeferredStat_Reset() {
    Queue().entries.clear();
    Queue().free.clear();
}

void BtlDeferredStat_Step(bool update, bool draw) {
    DeferredQueue& q = Queue();
    if (update) {
        for (size_t i = 0; i < q.entries.size(); ++i) {
            BtlDeferredStat& entry = q.entries[i];
            if (!entry.active) continue;
            if (entry.delay-- == 1) BtlDeferredStat_Apply(int32_t(i));
        }
    }
    if (draw) {
        for (size_t i = 0; i < q.entries.size(); ++i) {
            BtlDeferredStat& entry = q.entries[i];
            if (entry.active && entry.applied && ++entry.age > kDeferredKeepFrames) BtlDeferredStat_Release(int32_t(i));
        }
    }
}

const std::vector<BtlDeferredStat>& BtlDeferredStat_Entries() { return Queue().entries; }
const std::vector<int32_t>& BtlDeferredStat_FreeList() { return Queue().free; }

size_t BtlDeferredEvents_Save(uint8_t* out, size_t room) {
    const DeferredQueue& q = Queue();
    ByteWriter w(out, room);
    w.BeU32(uint32_t(q.entries.size()));
    w.BeU32(uint32_t(q.free.size()));
    for (int32_t index : q.free) w.BeI32(index);
    for (const BtlDeferredStat& entry : q.entries) {
        w.U8(entry.active);
        w.BeI32(entry.achievement);
        w.BeI32(entry.reserved);
        w.BeI32(entry.counter);
        w.BeU16(uint16_t(entry.value));
        w.BeI32(entry.delay);
        w.BeI32(entry.kind);
    }
    return w.Failed() ? 0 : w.Position();
}

size_t BtlDeferredEvents_Load(const uint8_t* in, size_t size) {
    ByteReader r(in, size);
    const uint32_t count = r.BeU32();
    const uint32_t freeCount = r.BeU32();
    if (r.Failed() || freeCount > count || count > (size - kHeadBytes) / kEntryBytes) return 0;
    if (size_t(count) * kEntryBytes + size_t(freeCount) * 4 > r.Remaining()) return 0;
    std::vector<int32_t> free(freeCount);
    for (int32_t& index : free) {
        index = r.BeI32();
        if (index < 0 || uint32_t(index) >= count || std::count(free.data(), &index, index) != 0) return 0;
    }
    // Applied and age come from memory: entries beyond it start unapplied.
    std::vector<BtlDeferredStat> entries = Queue().entries;
    entries.resize(count);
    for (BtlDeferredStat& entry : entries) {
        entry.active = r.U8();
        entry.achievement = r.BeI32();
        entry.reserved = r.BeI32();
        entry.counter = r.BeI32();
        entry.value = int16_t(r.BeU16());
        entry.delay = r.BeI32();
        entry.kind = r.BeI32();
        if (entry.active > 1 || entry.kind < kDeferredUnlock || entry.kind > kDeferredAdd) return 0;
        // Its countdown ran out before the state was written: applied then.
        if (entry.active && entry.delay <= 0) entry.applied = 1;
    }
    if (r.Failed()) return 0;
    Queue().entries = std::move(entries);
    Queue().free = std::move(free);
    return r.Position();
}

/*
 * Delays achievement and counter events, then hands them to the installed sinks. Queueing fills a
 * slot, the per-frame step counts it down, applies it and later frees it, and the freed index
 * serves a later event. All functions share one process-wide queue and address entries by index,
 * since growth can move them. Saving and loading run the same visitor, so both follow one field
 * order.
 */
#include "rollback/deferred_events.h"

#include <algorithm>

#include "files/snapshot_archive.h"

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

// One entry takes 23 bytes. This sum must change together with the fields the visitor writes,
// since the entry count is read against it.
constexpr size_t kEntryBytes = 1 + 4 + 4 + 4 + 2 + 4 + 4;

// The entries' count, the free slots' count, the free slots, then the
// entries. Applied and age are not written: they come from memory, and
// entries beyond it start unapplied.
constexpr auto kVisitDeferred = []<typename Ar>(Ar& ar, auto& entries, auto& free) {
    size_t count = entries.size();
    size_t freeCount = free.size();
    ar.Count(count, kEntryBytes);
    ar.Count(freeCount, 4);
    if (freeCount > count) ar.Fail();
    // Returns before the resizes, so a refused count never sizes the vectors.
    if (ar.Failed()) return;
    if constexpr (Ar::kReading) {
        entries.resize(count);
        free.resize(freeCount);
    }
    for (auto& index : free) {
        ar.Int(index);
        // Counts only the indices ahead of this one, so a repeat fails at its second appearance:
        // in 3, 5, 3 the last finds one match.
        if (Ar::kReading && (index < 0 || size_t(index) >= count || std::count(free.data(), &index, index) != 0)) ar.Fail();
    }
    for (auto& entry : entries) {
        ar.Int(entry.active);
        ar.Int(entry.achievement);
        ar.Int(entry.reserved);
        ar.Int(entry.counter);
        ar.Int(entry.value);
        ar.Int(entry.delay);
        ar.Int(entry.kind);
        if constexpr (Ar::kReading) {
            if (entry.active > 1 || entry.kind < kDeferredUnlock || entry.kind > kDeferredAdd) ar.Fail();
            // Its countdown ran out before the state was written: applied then.
            if (entry.active && entry.delay <= 0) entry.applied = 1;
        }
    }
};

}  // namespace

void BtlDeferredStat_SetSinks(const BtlDeferredSinks& sinks) { Queue().sinks = sinks; }

// Adding an entry can move the others, so callers take their reference after this call.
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
    // Set even when the sink is empty, so a dropped event is not delivered by a sink installed
    // later.
    entry.applied = 1;
}

void BtlDeferredStat_Release(int32_t index) {
    if (!ValidIndex(index)) return;
    DeferredQueue& q = Queue();
    BtlDeferredStat& entry = q.entries[size_t(index)];
    const int32_t kind = entry.kind;
    entry = BtlDeferredStat{};
    // The kind of a free slot is written to the snapshot too, so clearing it here would change the
    // snapshot's bytes.
    entry.kind = kind;
    // A slot listed twice would be handed to two events, and the reader refuses such a list.
    if (std::find(q.free.begin(), q.free.end(), index) == q.free.end()) q.free.push_back(index);
}

// Events still counting down are applied early; those already applied are only released, because
// BtlDeferredStat_Apply skips them.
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
            // Compares the value before the decrement: a delay of 60 has fallen to 1 at the 60th
            // update, which applies the event and leaves 0. Later updates go below 0 without
            // matching. After a rewind the match can recur, but applied stops a second delivery.
            if (entry.delay-- == 1) BtlDeferredStat_Apply(int32_t(i));
        }
    }
    if (draw) {
        for (size_t i = 0; i < q.entries.size(); ++i) {
            BtlDeferredStat& entry = q.entries[i];
            // Age rises before the comparison, so the entry is freed on the 31st draw, counting
            // one in the call that applied it.
            if (entry.active && entry.applied && ++entry.age > kDeferredKeepFrames) BtlDeferredStat_Release(int32_t(i));
        }
    }
}

const std::vector<BtlDeferredStat>& BtlDeferredStat_Entries() { return Queue().entries; }
const std::vector<int32_t>& BtlDeferredStat_FreeList() { return Queue().free; }

size_t BtlDeferredEvents_Save(uint8_t* out, size_t room) {
    return Snap_Save(out, room, kVisitDeferred, Queue().entries, Queue().free);
}

size_t BtlDeferredEvents_Load(const uint8_t* in, size_t size) {
    return Snap_Load(in, size, kVisitDeferred, Queue().entries, Queue().free);
}

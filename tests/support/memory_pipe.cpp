/*
 * Carries each message as a copy stamped with the time from which it may be read. Send counts it
 * and rolls for loss, Lateness picks the time, and Deliver files it in the receiver's inbox, where
 * it stays until a Receive call finds it due. All links share one random state, so the order of
 * sends across links is part of what a seed replays.
 */
#include "memory_pipe.h"

#include <algorithm>
#include <cstring>

#include "platform/os/clock.h"

namespace {

constexpr int64_t kNsPerMs = 1000000;

}  // namespace

// One end: its inbox, ordered by arrival time and then by sending order.
class MemoryPipe::PipeEnd : public DatagramPort {
public:
    PipeEnd(MemoryPipe& pipe, uint64_t id) : pipe_(pipe), id_(id) {}

    void Send(uint64_t peer_id, const uint8_t* data, size_t size) override { pipe_.Send(id_, peer_id, data, size); }

    bool Receive(uint64_t* sender, uint8_t* out, size_t room, size_t* size) override {
        // The first key is the earliest arrival; if that is still ahead, nothing is due.
        if (inbox_.empty() || inbox_.begin()->first.first > Os_MonotonicNs()) return false;
        auto first = inbox_.begin();
        const Arrival& arrival = first->second;
        *sender = arrival.from;
        *size = arrival.bytes.size();
        // A short buffer gets a cut copy but the full size: 100 bytes into room for 64 copies 64
        // and reports 100.
        std::memcpy(out, arrival.bytes.data(), std::min(room, arrival.bytes.size()));
        pipe_.links_[{arrival.from, id_}].counts.delivered++;
        inbox_.erase(first);
        return true;
    }

    struct Arrival {
        uint64_t from = 0;
        std::vector<uint8_t> bytes;
    };
    // The serial keeps messages with equal arrival times apart and in sending order.
    std::map<std::pair<int64_t, uint64_t>, Arrival> inbox_;

private:
    MemoryPipe& pipe_;
    uint64_t id_;
};

MemoryPipe::MemoryPipe(uint64_t seed) : random_(seed) {}

// Defined here because destroying the ends needs the complete PipeEnd type.
MemoryPipe::~MemoryPipe() = default;

DatagramPort& MemoryPipe::End(uint64_t id) {
    std::unique_ptr<PipeEnd>& end = ends_[id];
    if (!end) end = std::make_unique<PipeEnd>(*this, id);
    return *end;
}

void MemoryPipe::SetFaults(uint64_t from, uint64_t to, const PipeFaults& faults) { links_[{from, to}].faults = faults; }

void MemoryPipe::SetFaultsBothWays(uint64_t a, uint64_t b, const PipeFaults& faults) {
    SetFaults(a, b, faults);
    SetFaults(b, a, faults);
}

void MemoryPipe::SetCut(uint64_t from, uint64_t to, bool cut) { links_[{from, to}].cut = cut; }

void MemoryPipe::Inject(uint64_t from, uint64_t to, std::vector<uint8_t> bytes) {
    Deliver(from, to, Os_MonotonicNs(), bytes.data(), bytes.size());
}

uint32_t MemoryPipe::Roll(uint32_t range) {
    // SplitMix64, so a seed replays the same faults.
    uint64_t z = (random_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return range ? uint32_t(z % range) : 0;
}

int64_t MemoryPipe::Lateness(Link& link) {
    const int64_t now = Os_MonotonicNs();
    const uint32_t jitter = link.faults.jitter_ms ? Roll(link.faults.jitter_ms + 1) : 0;
    // With delay 50 and jitter up to 20, a message sent at 0 ms may be due at 70; one sent at 10
    // with no jitter would be due at 60 and is raised to 70.
    const int64_t at = std::max(now + int64_t(link.faults.delay_ms + jitter) * kNsPerMs, link.last_in_order_ns);
    link.last_in_order_ns = at;
    // The hold is left out of last_in_order_ns, so later messages are not pushed behind the held
    // one.
    if (link.faults.reorder_percent && Roll(100) < link.faults.reorder_percent) {
        link.counts.reordered++;
        return at + int64_t(link.faults.reorder_hold_ms) * kNsPerMs;
    }
    return at;
}

void MemoryPipe::Send(uint64_t from, uint64_t to, const uint8_t* data, size_t size) {
    Link& link = links_[{from, to}];
    link.counts.sent++;
    link.counts.bytes += size;
    // Roll(100) gives 0 to 99, so 100 percent loses everything. An id whose End was never asked
    // for counts as lost.
    if (link.cut || !ends_.count(to) || (link.faults.loss_percent && Roll(100) < link.faults.loss_percent)) {
        link.counts.lost++;
        return;
    }
    Deliver(from, to, Lateness(link), data, size);
    // The copy is not counted as sent, so delivered can exceed sent.
    if (link.faults.duplicate_percent && Roll(100) < link.faults.duplicate_percent) {
        link.counts.duplicated++;
        Deliver(from, to, Lateness(link), data, size);
    }
}

void MemoryPipe::Deliver(uint64_t from, uint64_t to, int64_t at_ns, const uint8_t* data, size_t size) {
    auto end = ends_.find(to);
    if (end == ends_.end()) return;
    end->second->inbox_[{at_ns, next_serial_++}] = PipeEnd::Arrival{from, std::vector<uint8_t>(data, data + size)};
}

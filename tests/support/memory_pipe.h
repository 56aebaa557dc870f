// An in-memory datagram network for rollback sessions in one process: ends
// named by peer id, and on every link from one end to another a programmable
// fault profile (delay, jitter, loss, duplication, reordering) or a cut. Time
// is the game's clock, so under a FakeClock a whole match runs on virtual
// time, and the faults come from the pipe's own seeded generator: the same
// seed gives the same run, message for message.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "rollback/network/datagram_port.h"

struct PipeFaults {
    uint32_t delay_ms = 0;           // every message is this late
    uint32_t jitter_ms = 0;          // and up to this much later again; the order is kept
    uint32_t loss_percent = 0;       // messages lost
    uint32_t duplicate_percent = 0;  // messages that arrive twice (the copy with its own jitter)
    uint32_t reorder_percent = 0;    // messages held back reorder_hold_ms more, so later ones pass them
    uint32_t reorder_hold_ms = 0;
};

struct PipeLinkCounts {
    uint64_t sent = 0;
    uint64_t lost = 0;
    uint64_t duplicated = 0;
    uint64_t reordered = 0;
    uint64_t delivered = 0;
    uint64_t bytes = 0;  // of the messages sent
};

class MemoryPipe {
public:
    explicit MemoryPipe(uint64_t seed = 1);
    ~MemoryPipe();
    MemoryPipe(const MemoryPipe&) = delete;
    MemoryPipe& operator=(const MemoryPipe&) = delete;

    // The end of the peer with that id (made on first use).
    DatagramPort& End(uint64_t id);
    // The faults of messages from one end to another (none until set).
    void SetFaults(uint64_t from, uint64_t to, const PipeFaults& faults);
    // Both directions between two ends.
    void SetFaultsBothWays(uint64_t a, uint64_t b, const PipeFaults& faults);
    // A cut link loses everything sent on it.
    void SetCut(uint64_t from, uint64_t to, bool cut);
    // A message the test writes itself, as if sent now without faults.
    void Inject(uint64_t from, uint64_t to, std::vector<uint8_t> bytes);
    const PipeLinkCounts& Counts(uint64_t from, uint64_t to) { return links_[{from, to}].counts; }

private:
    class PipeEnd;
    struct Link {
        PipeFaults faults;
        bool cut = false;
        int64_t last_in_order_ns = 0;  // jitter never lets a message pass this one
        PipeLinkCounts counts;
    };

    void Send(uint64_t from, uint64_t to, const uint8_t* data, size_t size);
    void Deliver(uint64_t from, uint64_t to, int64_t at_ns, const uint8_t* data, size_t size);
    uint32_t Roll(uint32_t range);
    int64_t Lateness(Link& link);

    uint64_t random_;
    uint64_t next_serial_ = 0;
    std::map<uint64_t, std::unique_ptr<PipeEnd>> ends_;
    std::map<std::pair<uint64_t, uint64_t>, Link> links_;
};

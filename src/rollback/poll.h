// The pump a rollback session runs once per poll instead of a thread of its
// own: every registered sink gets its turn, in the order it registered. The
// session registers its transport first, so messages that arrived are handled
// before the endpoints run their timers.
#pragma once
#include <array>
#include <cstddef>

class IPollSink {
public:
    virtual ~IPollSink() = default;
    // One turn; false when the sink has finished its work.
    virtual bool OnLoopPoll() { return true; }
};

class Poll {
public:
    // The transport, both player endpoints and 32 spectators fit.
    static constexpr size_t kMaxLoopSinks = 64;

    // false, with nothing registered, when every place is taken.
    bool RegisterLoop(IPollSink* sink);
    // One turn for every sink; true when any of them has finished.
    bool Pump();

private:
    std::array<IPollSink*, kMaxLoopSinks> loop_sinks{};
    size_t loop_count = 0;
};

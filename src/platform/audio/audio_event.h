// Auto-reset events that sound buffers signal when their play cursor reaches
// a notification position or when they stop, and the wait a stream thread
// sleeps in until one of its events fires.
#pragma once
#include <cstddef>
#include <span>

class AudioEvent {
public:
    AudioEvent() = default;
    AudioEvent(const AudioEvent&) = delete;
    AudioEvent& operator=(const AudioEvent&) = delete;

    // Signals the event. It stays signalled until one wait consumes it;
    // signalling it again before that changes nothing.
    void Set();
    // Clears the event without waking anyone.
    void Reset();
    // Consumes the signal when there is one; never blocks.
    bool TryWait();
    bool IsSet() const;

    // Blocks, with no time-out, until one of the events is signalled;
    // consumes that event's signal and answers its index. When several are
    // signalled the lowest index wins, so a stop request placed first is
    // seen before any refill. The span must not be empty, and the events must
    // outlive the wait.
    static size_t WaitAny(std::span<AudioEvent* const> events);

private:
    // Guarded by the lock all events share (one lock, so a thread can wait
    // on any set of events at once).
    bool signalled_ = false;
};

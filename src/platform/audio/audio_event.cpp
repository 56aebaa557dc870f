#include "platform/audio/audio_event.h"

#include <condition_variable>
#include <mutex>

namespace {

// One lock and wake-up for all events: signals are rare (a few per second
// per stream), so waking every waiter to look is cheaper than bookkeeping of
// who waits on what.
std::mutex& EventLock() {
    static std::mutex lock;
    return lock;
}

std::condition_variable& EventWake() {
    static std::condition_variable wake;
    return wake;
}

}  // namespace

void AudioEvent::Set() {
    {
        std::lock_guard lock(EventLock());
        signalled_ = true;
    }
    EventWake().notify_all();
}

void AudioEvent::Reset() {
    std::lock_guard lock(EventLock());
    signalled_ = false;
}

bool AudioEvent::TryWait() {
    std::lock_guard lock(EventLock());
    const bool was = signalled_;
    signalled_ = false;
    return was;
}

bool AudioEvent::IsSet() const {
    std::lock_guard lock(EventLock());
    return signalled_;
}

size_t AudioEvent::WaitAny(std::span<AudioEvent* const> events) {
    std::unique_lock lock(EventLock());
    for (;;) {
        for (size_t i = 0; i < events.size(); ++i) {
            if (events[i]->signalled_) {
                events[i]->signalled_ = false;
                return i;
            }
        }
        EventWake().wait(lock);
    }
}

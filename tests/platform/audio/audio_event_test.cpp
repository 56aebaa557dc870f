// Auto-reset events and the wait on several of them.
#include <gtest/gtest.h>

#include <thread>

#include "platform/audio/audio_event.h"

namespace {

TEST(AudioEvent, WaitAnyTakesTheLowestSignalledAndLeavesTheRest) {
    AudioEvent a, b, c;
    AudioEvent* events[] = {&a, &b, &c};
    c.Set();
    b.Set();
    b.Set();  // a second signal before a wait is the same signal
    EXPECT_EQ(AudioEvent::WaitAny(events), 1u);
    EXPECT_FALSE(b.IsSet()) << "auto-reset";
    EXPECT_TRUE(c.IsSet());
    EXPECT_EQ(AudioEvent::WaitAny(events), 2u);
    a.Set();
    a.Reset();
    EXPECT_FALSE(a.TryWait());
}

TEST(AudioEvent, WaitAnyWakesWhenAnotherThreadSignals) {
    AudioEvent idle, work;
    AudioEvent* events[] = {&idle, &work};
    size_t woken = 99;
    std::thread waiter([&] { woken = AudioEvent::WaitAny(events); });
    work.Set();
    waiter.join();
    EXPECT_EQ(woken, 1u);
    EXPECT_FALSE(work.IsSet());
}

}  // namespace

// The deferred online events: an event is applied once, on the 60th
// simulated frame after it was queued, also when frames around that one are
// simulated again after a load; freed entries are reused first; and a
// damaged block is refused with the queue unchanged.
#include "rollback/deferred_events.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

std::vector<std::string> g_applied;
std::array<int32_t, 4> g_counters{};

class DeferredEvents : public ::testing::Test {
protected:
    void SetUp() override {
        g_applied.clear();
        g_counters = {};
        BtlDeferredStat_Reset();
        BtlDeferredSinks sinks;
        sinks.unlock = [](int32_t id) { g_applied.push_back("unlock " + std::to_string(id)); };
        sinks.counterIncrement = [](int32_t c) { ++g_counters[size_t(c)]; };
        sinks.counterSet = [](int32_t c, int32_t v) { g_counters[size_t(c)] = v; };
        sinks.counterAdd = [](int32_t c, int32_t v) { g_counters[size_t(c)] += v; };
        BtlDeferredStat_SetSinks(sinks);
    }
    void TearDown() override {
        BtlDeferredStat_Reset();
        BtlDeferredStat_SetSinks({});
    }
    static std::vector<uint8_t> Save() {
        std::vector<uint8_t> block(4096);
        block.resize(BtlDeferredEvents_Save(block.data(), block.size()));
        return block;
    }
};

TEST_F(DeferredEvents, AnUnlockIsAppliedOnceOnThe60thUpdateAlsoWhenThoseFramesRunAgain) {
    BtlDeferredStat_Queue(kDeferredUnlock, 7, 0, 0);
    for (int32_t frame = 1; frame < 50; ++frame) BtlDeferredStat_Step(true, true);
    const std::vector<uint8_t> frame50 = Save();
    for (int32_t frame = 50; frame <= 70; ++frame) {
        BtlDeferredStat_Step(true, false);
        EXPECT_EQ(g_applied.size(), frame < 60 ? 0u : 1u) << frame;
    }
    // A rollback to frame 50 and the frames simulated again.
    ASSERT_EQ(BtlDeferredEvents_Load(frame50.data(), frame50.size()), frame50.size());
    for (int32_t frame = 50; frame <= 70; ++frame) BtlDeferredStat_Step(true, true);
    EXPECT_EQ(g_applied, std::vector<std::string>{"unlock 7"});
    // Displayed frames age it out; its slot goes back to the free list.
    for (int32_t frame = 0; frame <= kDeferredKeepFrames; ++frame) BtlDeferredStat_Step(false, true);
    EXPECT_EQ(BtlDeferredStat_FreeList(), std::vector<int32_t>{0});
}

TEST_F(DeferredEvents, CounterKindsApplyInEntryOrderAndAFreedSlotIsReusedFirst) {
    BtlDeferredStat_Queue(kDeferredSet, -1, 1, 5);
    BtlDeferredStat_Queue(kDeferredAdd, -1, 1, -1);
    BtlDeferredStat_Queue(kDeferredIncrement, -1, 2, 0);
    for (int32_t frame = 0; frame < kDeferredDelayFrames; ++frame) BtlDeferredStat_Step(true, false);
    EXPECT_EQ(g_counters[1], 4) << "set to 5, then lowered by one";
    EXPECT_EQ(g_counters[2], 1);
    BtlDeferredStat_Release(1);
    EXPECT_EQ(BtlDeferredStat_AllocSlot(), 1);
    EXPECT_EQ(BtlDeferredStat_AllocSlot(), 3);
}

TEST_F(DeferredEvents, TheKindComesBackAndADamagedBlockIsRefusedWithTheQueueUnchanged) {
    BtlDeferredStat_Queue(kDeferredAdd, -1, 3, 2);
    BtlDeferredStat_Queue(kDeferredUnlock, 9, 0, 0);
    BtlDeferredStat_Release(0);
    const std::vector<uint8_t> good = Save();
    // The released slot is taken by an event of another kind before the
    // load: the load gives the slot its saved kind back.
    BtlDeferredStat_Queue(kDeferredUnlock, 4, 0, 0);
    ASSERT_EQ(BtlDeferredEvents_Load(good.data(), good.size()), good.size());
    EXPECT_EQ(BtlDeferredStat_Entries()[0].kind, kDeferredAdd);
    EXPECT_EQ(Save(), good);

    struct Damage {
        const char* what;
        size_t at;
        uint8_t value;
    } cases[] = {
        {"a count the bytes cannot hold", 3, 200},
        {"more free slots than entries", 7, 3},
        {"a free index outside the entries", 11, 2},
        {"an active byte other than 0 or 1", 12, 2},
        {"an unknown kind", 12 + 22, 9},
    };
    for (const Damage& c : cases) {
        std::vector<uint8_t> damaged = good;
        damaged[c.at] = c.value;
        EXPECT_EQ(BtlDeferredEvents_Load(damaged.data(), damaged.size()), 0u) << c.what;
        EXPECT_EQ(Save(), good) << c.what;
    }
    for (size_t cut = 0; cut < good.size(); ++cut) EXPECT_EQ(BtlDeferredEvents_Load(good.data(), cut), 0u) << cut;
    EXPECT_EQ(Save(), good);
}

}  // namespace

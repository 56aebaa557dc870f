// Player cards prepared in the background, with no part tables loaded (so no
// card is ready from the tables alone and every one is queued): the queue
// takes a card once, the loader's steps, the item store's reset, its kind
// table and lists, and cards going 0 -> 1 -> 2 -> 3 on the loader thread
// while the game thread polls.
#include <gtest/gtest.h>

#include <array>
#include <thread>

#include "online/res/board_loader.h"

namespace {

// Polls until the loader's thread has ended.
void PollUntilIdle(NetBoardLoader& loader) {
    loader.Poll();
    while (NetLoaderThread_Poll(&loader.thread) == 1) std::this_thread::yield();
}

TEST(BoardLoaderTest, ACardQueuedTwiceGoesToTheThreadOnce) {
    NetBoardLoadThread thread;
    NetBoardSlot slot;
    const NetBoardRequest request{0, &slot, nullptr, nullptr};
    thread.Enqueue(request);
    thread.Enqueue(request);
    EXPECT_EQ(thread.QueuedCount(), 1u);
    EXPECT_EQ(slot.state.load(), kNetBoardQueued);
    // A ready card is not queued either.
    NetBoardSlot ready;
    ready.state = kNetBoardReady;
    thread.Enqueue({0, &ready, nullptr, nullptr});
    EXPECT_EQ(thread.QueuedCount(), 1u);
}

TEST(BoardLoaderTest, TheQueuedCardsArePreparedAndTheLoaderThenStops) {
    NetBoardLoader loader;
    loader.Begin();
    NetBoardSlot slot;
    slot.Queue(loader);
    slot.Queue(loader);
    EXPECT_EQ(loader.pending.size(), 2u);
    EXPECT_EQ(slot.state.load(), kNetBoardEmpty);
    EXPECT_EQ(loader.Poll(), 1);
    EXPECT_TRUE(loader.pending.empty());
    PollUntilIdle(loader);
    EXPECT_TRUE(slot.IsReady());
    EXPECT_EQ(loader.thread.QueuedCount(), 0u);
    // Ready cards are queued no more; a released one is.
    loader.QueueSlot(&slot);
    loader.Poll();
    EXPECT_EQ(loader.thread.QueuedCount(), 0u);
    EXPECT_TRUE(slot.IsReady());
    slot.Release();
    EXPECT_EQ(slot.state.load(), kNetBoardEmpty);
    loader.Shutdown();
}

// Cards queued on the frames after the first go to the thread that is up:
// it waits for them rather than ending, and the shutdown ends it. The wait
// is lengthened so that a slow machine's pause between polls keeps it up.
TEST(BoardLoaderTest, OneThreadServesTheHandOversThatFollowEachOther) {
    NetBoardLoader loader;
    loader.thread.linger = std::chrono::minutes(10);
    loader.Begin();
    std::array<NetBoardSlot, 3> slots;
    uint32_t firstThread = 0;
    for (NetBoardSlot& slot : slots) {
        slot.Queue(loader);
        loader.Poll();
        while (loader.thread.Busy()) std::this_thread::yield();
        EXPECT_TRUE(slot.IsReady());
        if (firstThread == 0) firstThread = loader.thread.thread.threadId;
        EXPECT_EQ(loader.thread.thread.threadId, firstThread) << "no thread started for the later cards";
        EXPECT_EQ(NetLoaderThread_Poll(&loader.thread), 1);
    }
    loader.Shutdown();
    EXPECT_EQ(NetLoaderThread_Poll(&loader.thread), -256);
    // Cards queued after the shutdown start a thread again, which ends
    // after its usual wait.
    loader.thread.linger = NetBoardLoadThread::kLinger;
    slots[0].Release();
    slots[0].Queue(loader);
    PollUntilIdle(loader);
    EXPECT_TRUE(slots[0].IsReady());
    loader.Shutdown();
}

TEST(BoardLoaderTest, AFinishStopsCollectingAndStepsToDone) {
    NetBoardLoader loader;
    loader.Begin();
    NetBoardSlot slot;
    slot.Queue(loader);
    loader.Finish();
    EXPECT_EQ(loader.Poll(), 1);
    EXPECT_EQ(loader.step, 2);
    EXPECT_EQ(slot.state.load(), kNetBoardEmpty);
    EXPECT_EQ(loader.thread.QueuedCount(), 0u);
    EXPECT_EQ(loader.Poll(), 1);
    EXPECT_EQ(loader.step, 3);
    EXPECT_EQ(loader.Poll(), 1);
    EXPECT_EQ(loader.step, 4);
    EXPECT_EQ(loader.Poll(), 0);
    loader.Reset();
    EXPECT_EQ(loader.step, 0);
    EXPECT_EQ(loader.Poll(), 0);
}

TEST(BoardLoaderTest, TheKindTableListsTheItemIdsAndSetsTheirKinds) {
    auto boards = std::make_unique<NetItemBoards>();
    NetBoardLoader loader;
    boards->Card(222)->layoutKind = 2;
    boards->Card(277)->partId = {5, 6, 7, 8};
    boards->BeginReset(loader);
    boards->BuildKindTable();
    ASSERT_EQ(boards->IdCount(), 144);
    std::vector<int32_t> expected;
    for (const auto& [first, last] : {std::pair{4, 7}, {120, 222}, {249, 274}, {277, 287}})
        for (int32_t id = first; id <= last; ++id) expected.push_back(id);
    for (int32_t index = 0; index < 144; ++index) EXPECT_EQ(boards->ListedId(index), expected[size_t(index)]);
    EXPECT_EQ(boards->ListedId(144), kNetItemBoards);
    const struct {
        int32_t id, kind;
    } kinds[] = {{120, 6}, {221, 6}, {249, 6}, {274, 6}, {222, 2}, {277, 17}, {278, 17}, {279, 0}, {4, 0}, {50, 0}};
    for (const auto& k : kinds) EXPECT_EQ(boards->Card(k.id)->layoutKind, k.kind) << k.id;
    EXPECT_EQ(boards->Card(277)->partId, (std::array<int32_t, 4>{0, 0, 0, 0}));
    EXPECT_EQ(boards->Card(288), nullptr);
}

TEST(BoardLoaderTest, OnlyUnlistedItemsBelow288AreQueued) {
    auto boards = std::make_unique<NetItemBoards>();
    NetBoardLoader loader;
    boards->BeginReset(loader);
    for (const int32_t id : {150, 50, 288, -1, 5, 287, 10}) boards->QueueItem(loader, id);
    ASSERT_EQ(loader.pending.size(), 2u);
    EXPECT_EQ(loader.pending[0].card, boards->Card(50));
    EXPECT_EQ(loader.pending[1].card, boards->Card(10));
    PollUntilIdle(loader);
    EXPECT_TRUE(boards->IsReady(50));
    EXPECT_FALSE(boards->IsFree(50));
    EXPECT_TRUE(boards->IsFree(150));
    boards->ReleaseItem(50);
    EXPECT_TRUE(boards->IsFree(50));
    EXPECT_FALSE(boards->IsReady(288));
    loader.Shutdown();
}

TEST(BoardLoaderTest, TheItemResetStaysBusyUntilFinishedThenReleasesEveryCard) {
    auto boards = std::make_unique<NetItemBoards>();
    NetBoardLoader loader;
    EXPECT_EQ(boards->PollReset(loader), -1);
    boards->BeginReset(loader);
    boards->BuildKindTable();
    boards->LoadItemNow(150);
    boards->Card(150)->partId = {3, 3, 3, 3};
    boards->QueueItem(loader, 60);
    for (int32_t poll = 0; poll < 100; ++poll) ASSERT_EQ(boards->PollReset(loader), 1) << poll;
    EXPECT_EQ(boards->Phase(), 1);
    while (NetLoaderThread_Poll(&loader.thread) == 1) std::this_thread::yield();
    loader.Finish();
    std::vector<int32_t> steps;
    while (boards->PollReset(loader) != 0) steps.push_back(loader.step);
    EXPECT_EQ(steps, (std::vector<int32_t>{2, 3, 4}));
    EXPECT_TRUE(boards->IsClosed());
    EXPECT_EQ(loader.step, 0);
    // Every card's pictures went with their ids.
    EXPECT_EQ(boards->Card(150)->partId, (std::array<int32_t, 4>{0, 0, 0, 0}));
    EXPECT_EQ(boards->PollReset(loader), 1);
}

TEST(BoardLoaderTest, TheListReloadPreparesListedCardsAndSlotsAndTheReleaseLetsThemGo) {
    auto boards = std::make_unique<NetItemBoards>();
    NetBoardLoader loader;
    boards->BeginReset(loader);
    boards->AddId(130);
    boards->AddId(7);
    NetBoardPair pair;
    NetBoardSlot slot;
    pair.AddFallbackToList(*boards);
    boards->AddSlot(&slot);
    for (int32_t extra = 0; extra < 70; ++extra) boards->AddSlot(&slot);
    EXPECT_EQ(boards->SlotCount(), kNetItemSlotList);
    boards->ReloadListed();
    EXPECT_TRUE(boards->IsReady(130));
    EXPECT_TRUE(boards->IsReady(7));
    EXPECT_FALSE(boards->IsReady(8));
    EXPECT_TRUE(pair.fallback.IsReady());
    EXPECT_FALSE(pair.main.IsReady());
    EXPECT_TRUE(slot.IsReady());
    boards->ReleaseListed();
    EXPECT_FALSE(boards->IsReady(130));
    EXPECT_FALSE(pair.fallback.IsReady());
    EXPECT_FALSE(slot.IsReady());
    // A pair's release may keep its fallback.
    pair.main.Load(false);
    pair.fallback.Load(false);
    pair.Release(true);
    EXPECT_FALSE(pair.main.IsReady());
    EXPECT_TRUE(pair.fallback.IsReady());
    EXPECT_EQ(boards->PartsDiffer(7, {0, 0, 0, 0}), false);
    EXPECT_EQ(boards->PartsDiffer(7, {0, 1, 0, 0}), true);
    EXPECT_EQ(boards->PartsDiffer(288, {0, 1, 0, 0}), false);
}

// The game thread queues and polls while the loader prepares: every state
// it sees is a step forward, and a card is touched only once it reads 3.
// Built with ThreadSanitizer this checks the hand-over.
TEST(BoardLoaderTest, CardsGoFromQueuedToReadyOnTheLoaderThread) {
    NetBoardLoader loader;
    loader.Begin();
    std::array<NetBoardSlot, 2> slots;
    for (int32_t cycle = 0; cycle < 1000; ++cycle) {
        for (NetBoardSlot& slot : slots) slot.Queue(loader);
        std::array<int32_t, 2> seen{};
        bool allReady = false;
        while (!allReady) {
            loader.Poll();
            allReady = true;
            for (size_t n = 0; n < slots.size(); ++n) {
                const int32_t state = slots[n].state.load(std::memory_order_acquire);
                ASSERT_GE(state, seen[n]) << "cycle " << cycle;
                seen[n] = state;
                if (state == kNetBoardReady) {
                    slots[n].card.posX = cycle;
                } else {
                    allReady = false;
                }
            }
        }
    }
    loader.Finish();
    while (loader.Poll() != 0) std::this_thread::yield();
    loader.Shutdown();
}

}  // namespace

// The members' chat queue: stamps wait for their member's profile, reach
// the room log in order with the profile byte, and the queue's bounds.
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "online/rooms/member_chat_queue.h"

namespace {

using Line = std::tuple<uint16_t, int32_t, int32_t, uint8_t>;

// Keeps each member entry as one tuple, so a single comparison checks the values, their order and
// that nothing extra was written. Plain lines are dropped.
struct RecordingLog : NetRoomChatLog {
    void AddMemberEntry(uint16_t slot, int32_t category, int32_t item, uint8_t memberValue) override {
        lines.emplace_back(slot, category, item, memberValue);
    }
    void AddLine(const NetRoomLogLine&) override {}
    std::vector<Line> lines;
};

struct Queued {
    Queued() { queue.ResetAll(); }
    void Ready(int slot, uint8_t value) {
        profiles[size_t(slot)].state = kProfileFilled;
        profiles[size_t(slot)].profileByte = value;
    }
    // The profiles go in afresh on each step, so a Ready between two calls is seen by the next
    // one. A null log is allowed.
    void Steps(int n, NetRoomChatLog* to) {
        for (int i = 0; i < n; ++i) queue.Step(profiles, to);
    }
    NetMemberChatQueue queue;
    NetRoomProfiles profiles;
    RecordingLog log;
};

TEST(MemberChatQueue, StampsReachTheLogInOrderOnceTheirMembersProfileIsFilled) {
    Queued q;
    q.Ready(2, 9);
    EXPECT_TRUE(q.queue.Push(4, 1, 10));
    EXPECT_TRUE(q.queue.Push(2, 1, 20));
    EXPECT_TRUE(q.queue.Push(4, 1, 11));
    EXPECT_TRUE(q.queue.Push(2, 3, 21));
    // At three steps an entry, the rate the tests below allow, 20 steps are ample for the two
    // stamps that can move.
    q.Steps(20, &q.log);
    EXPECT_EQ(q.log.lines, (std::vector<Line>{{2, 1, 20, 9}, {2, 3, 21, 9}}))
        << "member 4's profile never filled: its stamps stay queued";
    EXPECT_EQ(q.queue.Slot(4).state, kChatWaitMember);
    // A slot that is waiting still takes entries, and this one must come out behind 10 and 11.
    EXPECT_TRUE(q.queue.Push(4, 1, 12));
    q.Ready(4, 5);
    q.Steps(20, &q.log);
    EXPECT_EQ(q.log.lines,
              (std::vector<Line>{{2, 1, 20, 9}, {2, 3, 21, 9}, {4, 1, 10, 5}, {4, 1, 11, 5}, {4, 1, 12, 5}}));
}

TEST(MemberChatQueue, ASlotAboveEightIsIgnoredAndTheSixtyFifthUnreadEntryDropped) {
    Queued q;
    for (int slot : {-1, 9, 200}) EXPECT_FALSE(q.queue.Push(slot, 1, 1)) << slot;
    // The item doubles as a serial number from 0 to 63, so the last logged item tells which entry
    // was refused.
    for (int i = 0; i < kChatQueueEntries; ++i) EXPECT_TRUE(q.queue.Push(0, 0, i)) << i;
    EXPECT_FALSE(q.queue.Push(0, 0, 64));
    q.Ready(0, 1);
    // Three steps for each of the 64 entries and three to spare, 195 in all.
    q.Steps(3 * kChatQueueEntries + 3, &q.log);
    ASSERT_EQ(q.log.lines.size(), size_t(kChatQueueEntries));
    EXPECT_EQ(std::get<2>(q.log.lines.back()), 63) << "the dropped one never shows";
    // The ring went round: it takes entries again.
    EXPECT_TRUE(q.queue.Push(0, 0, 100));
    q.Steps(3, &q.log);
    EXPECT_EQ(std::get<2>(q.log.lines.back()), 100);
}

TEST(MemberChatQueue, WithoutALogTheQueueStillUsesUpItsEntries) {
    Queued q;
    q.Ready(1, 0);
    for (int i = 0; i < kChatQueueEntries; ++i) q.queue.Push(1, 0, i);
    q.Steps(3 * kChatQueueEntries, nullptr);
    EXPECT_TRUE(q.queue.Push(1, 0, 1)) << "room again";
    // After 64 reads the index has wrapped to 0, and the one push since then moved the write index
    // from 0 to 1.
    EXPECT_EQ(q.queue.Slot(1).readIndex, 0);
    EXPECT_EQ(q.queue.Slot(1).writeIndex, 1);
}

}  // namespace

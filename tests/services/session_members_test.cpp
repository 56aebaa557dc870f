/*
 * Checks a table of 64 session members: adding and removing them by id, references that go stale
 * when a slot is refilled, and line values smoothed from ping estimates. A member is added, then
 * given its signaling id, then set established, and only then is its line measured. Measuring goes
 * slot by slot or through the whole table in one call, and a failed estimate sets an error word
 * that stops it until Reset. The ping source is a map, so each test sets the estimates and counts
 * the calls.
 */
#include "services/session_members.h"

#include <gtest/gtest.h>

#include <map>


namespace {

const std::array<char, kOnlineIdBytes> kOnlineId{'p', 'l', 'a', 'y', 'e', 'r'};

// The join time follows from the id, 1005 for id 5, so a copied member shows which entry it came
// from.
JoinedRoomMember Entry(uint64_t id) { return JoinedRoomMember{id, 1, 1000 + id}; }

// A table whose ping estimates come from a map (no entry: no signaling).
struct Table {
    std::map<uint64_t, uint32_t> estimates;
    int ping_calls = 0;
    // The callback captures this, so a Table has to stay where it was built. Calls are counted
    // even when no estimate is found.
    ConnectSessionMembers members{nullptr, [this](uint64_t id, uint32_t* us) {
                                      ++ping_calls;
                                      const auto found = estimates.find(id);
                                      if (found == estimates.end()) return false;
                                      *us = found->second;
                                      return true;
                                  }};

    // Adds, reports by signaling and establishes a member.
    int32_t Establish(uint64_t id, uint32_t estimate) {
        // The estimate has to be in the map first, because setting the member established measures
        // its line at once.
        estimates[id] = estimate;
        EXPECT_TRUE(members.Add(Entry(id), kOnlineId));
        EXPECT_EQ(members.SetSignalingId(id), 0);
        EXPECT_EQ(members.SetConnectionState(id, kMemberEstablished), 0);
        return members.FindById(id);
    }
};

TEST(MemberTable, FillSerialWrapsPastZeroAndStaleReferencesAreRefused) {
    Table t;
    ASSERT_TRUE(t.members.Add(Entry(5), kOnlineId));
    NetMemberRef before;
    ASSERT_TRUE(t.members.MakeRef(5, &before));
    EXPECT_EQ(before.generation, 1);
    ASSERT_TRUE(t.members.Remove(5));
    ASSERT_TRUE(t.members.Add(Entry(5), kOnlineId));
    EXPECT_FALSE(t.members.IsCurrent(before)) << "the refilled slot has a new generation";
    ConnectSessionMember copy;
    EXPECT_FALSE(t.members.CopyByRef(before, &copy));
    NetMemberRef after;
    ASSERT_TRUE(t.members.MakeRef(5, &after));
    EXPECT_TRUE(t.members.CopyByRef(after, &copy));
    EXPECT_STREQ(copy.account.text, "5");
    EXPECT_EQ(copy.join_time, 1005u);

    ConnectSessionMember member;
    // The next serial would be 65536, which wraps to 0 in 16 bits; Fill steps past 0 to 1.
    member.fill_serial = 65535;
    member.Fill(Entry(9), kOnlineId);
    EXPECT_EQ(member.fill_serial, 1);
    EXPECT_EQ(member.generation, 1);
}

TEST(MemberTable, AddFindRemoveAndTheirFailures) {
    Table t;
    for (uint64_t id = 1; id <= 64; ++id) ASSERT_TRUE(t.members.Add(Entry(id), kOnlineId));
    EXPECT_FALSE(t.members.Add(Entry(65), kOnlineId));
    EXPECT_EQ(t.members.Insert(Entry(65), kOnlineId), kMemberTableFull);
    EXPECT_EQ(t.members.count, 64);
    EXPECT_EQ(t.members.Erase(99), kMemberNotFound);
    EXPECT_EQ(t.members.Erase(0), kMemberNotFound) << "id 0 names the empty slots, not a member";
    EXPECT_EQ(t.members.SetSignalingId(99), kMemberSignalingIdUnknown);
    EXPECT_EQ(t.members.SetConnectionState(7, kMemberEstablished), kMemberStateIdUnknown)
        << "a member whose signaling id is not reported yet is not found by its real id";
    EXPECT_EQ(t.members.SetConnectionState(kSignalingIdNone, kMemberEstablished), kMemberStateIdUnknown)
        << "nor by the mark that it is not reported";
    EXPECT_EQ(t.members.count, 64);

    // Ids 1 to 64 fill slots 0 to 63, so this frees slot 2 and the next line slot 9. Adding 40
    // again takes slot 2 while the first 40 stays in slot 39, which leaves 9 as the lowest free
    // slot.
    ASSERT_EQ(t.members.Erase(3), 0);
    ASSERT_EQ(t.members.Erase(10), 0);
    ASSERT_TRUE(t.members.Add(Entry(40), kOnlineId)) << "the same id a second time";
    EXPECT_EQ(t.members.FindById(40), 2) << "the lower of the two slots";
    EXPECT_EQ(t.members.FindFree(), 9);

    t.members.own_id = 40;
    ASSERT_NE(t.members.FindSelf(), nullptr);
    EXPECT_EQ(t.members.FindSelf(), &t.members.Member(2));
}

TEST(MemberTable, LineValuesSmoothAndPingFailureStopsMeasuring) {
    // The result is 3/10 of the old value plus 7/10 of the new one, with the new one capped at
    // 60000000: 3000 + 42000000 = 42003000.
    EXPECT_EQ(SessionLine_Smooth(10000, 100000000), 42003000u);
    EXPECT_EQ(SessionLine_Smooth(60000000, 0), 18000000u);
    EXPECT_EQ(SessionLine_Smooth(1000, 2000), 1700u);

    Table t;
    const int32_t index = t.Establish(7, 4000);
    const ConnectSessionMember& member = t.members.Member(index);
    EXPECT_TRUE(member.measured) << "establishing measures once";
    EXPECT_EQ(member.line_value, 4000u) << "the first sample is stored as it is";
    EXPECT_EQ(member.peer_address.id, 7u);
    NetMemberRef ref;
    ASSERT_TRUE(t.members.MakeRef(7, &ref));
    EXPECT_TRUE(t.members.IsConnected(ref));
    t.estimates[7] = 14000;
    ASSERT_TRUE(t.members.MeasureLine(index));
    // 1200 + 9800 = 11000.
    EXPECT_EQ(member.line_value, 4000u * 3 / 10 + 14000u * 7 / 10);

    t.estimates.erase(7);
    EXPECT_FALSE(t.members.MeasureLine(index));
    EXPECT_EQ(t.members.error_word, kMemberMeasureStoppedNoPing);
    EXPECT_EQ(member.line_value, 4000u * 3 / 10 + 14000u * 7 / 10) << "a failed estimate changes nothing";
    const int calls = t.ping_calls;
    EXPECT_FALSE(t.members.MeasureNext());
    EXPECT_EQ(t.ping_calls, calls) << "measuring stays stopped until the table is reset";
    t.members.Reset();
    EXPECT_EQ(t.members.error_word, 0);
    EXPECT_FALSE(t.members.MeasureLine(0)) << "an empty slot is not measured";
}

TEST(MemberTable, RoundsVisitEverySlotOnceAndSkipTheRest) {
    Table t;
    // The remainder 0 gives 21 members never established, 1 gives 22 established ones, and 2 adds
    // nobody, which leaves 21 slots empty.
    for (uint64_t id = 1; id <= 64; ++id) {
        if (id % 3 == 0) {
            ASSERT_TRUE(t.members.Add(Entry(id), kOnlineId));  // never established
        } else if (id % 3 == 1) {
            t.Establish(id, 2000);
        }
    }
    const int established_calls = t.ping_calls;
    // Each call deals with one slot and succeeds even when it skips it, so 64 calls bring
    // next_index back to 0.
    for (int round = 0; round < 64; ++round) ASSERT_TRUE(t.members.MeasureNext());
    EXPECT_EQ(t.ping_calls - established_calls, 22) << "each established member once, the others skipped";
    EXPECT_EQ(t.members.next_index, 0);
    // With this set, a single call measures all 22 established members, taking the count from 22
    // to 44.
    t.members.measure_all = true;
    ASSERT_TRUE(t.members.MeasureNext());
    EXPECT_EQ(t.ping_calls - established_calls, 44);
}

}  // namespace

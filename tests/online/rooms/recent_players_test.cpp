/*
 * Exercises a fixed-size table of players, told apart by id and flags together, and the timed
 * submission that takes entries out of it. Add asks a caller's predicate who is still connected,
 * and the first test's predicate reads a local set by reference, so editing that set changes what
 * Add may evict. Update runs once per frame: one call submits the entries, and the following call
 * drops them while keeping later arrivals.
 */
#include "online/rooms/recent_players.h"

#include <gtest/gtest.h>

#include <set>

namespace {

NetRecentPlayer Player(uint64_t id, uint32_t flags = 0) { return NetRecentPlayer{id, flags, NetPeerAddress{id}}; }

TEST(RecentPlayers, EachPlayerOnceAndAFullTableMakesRoomOnlyFromThoseWhoLeft) {
    NetRecentPlayers table;
    std::set<uint64_t> connected;
    const auto isConnected = [&connected](uint64_t id, uint32_t) { return connected.count(id) > 0; };
    EXPECT_TRUE(table.Add(Player(1), isConnected));
    EXPECT_FALSE(table.Add(Player(1), isConnected)) << "the same player twice";
    EXPECT_TRUE(table.Add(Player(1, 7), isConnected)) << "the same id with another flags word";
    // Two entries of player 1 and fourteen more, ids 2 to 15, make 16, which must equal
    // kRecentPlayers so that the eviction checks start from a full table.
    for (uint64_t id = 2; id <= 15; ++id) EXPECT_TRUE(table.Add(Player(id), isConnected));
    ASSERT_EQ(table.Count(), kRecentPlayers);

    // Player 1 holds two entries but one id in the set, so the single erase below frees both.
    for (int32_t i = 0; i < table.Count(); ++i) connected.insert(table.At(i).account_id);
    EXPECT_FALSE(table.Add(Player(99), isConnected)) << "every entry still in the room";
    EXPECT_EQ(table.Count(), kRecentPlayers);

    // Player 1 (both entries) left: the lowest such entry makes room.
    connected.erase(1);
    EXPECT_TRUE(table.Add(Player(99), isConnected));
    EXPECT_EQ(table.Count(), kRecentPlayers);
    EXPECT_EQ(table.At(0).account_id, 1u);
    EXPECT_EQ(table.At(0).flags, 7u) << "the first entry of player 1 went";
    EXPECT_EQ(table.At(kRecentPlayers - 1).account_id, 99u) << "the new player goes to the end";

    const NetRecentPlayer before = table.At(kRecentPlayers - 2);
    table.Remove(kRecentPlayers - 1);
    EXPECT_EQ(table.Count(), kRecentPlayers - 1);
    EXPECT_EQ(table.At(kRecentPlayers - 2).account_id, before.account_id) << "removing the last only lowers the count";
    table.Remove(0);
    EXPECT_EQ(table.At(0).account_id, 2u) << "later entries move down";
}

TEST(RecentPlayers, SubmissionsComeFirstWithAPlayerThenAtMostEvery5400Frames) {
    NetRecentPlayers table;
    const auto never = [](uint64_t, uint32_t) { return false; };
    for (int frame = 0; frame < 100; ++frame) table.Update();
    EXPECT_FALSE(table.Submitted()) << "nothing to submit";
    table.Add(Player(1), never);
    table.Update();
    ASSERT_TRUE(table.Submitted()) << "the first frame with a player";
    EXPECT_EQ(table.SubmittedCount(), 1);
    table.Add(Player(2), never);  // between the submission and the next frame
    table.Update();
    EXPECT_FALSE(table.Submitted());
    ASSERT_EQ(table.Count(), 1);
    EXPECT_EQ(table.At(0).account_id, 2u) << "the submitted player left; the later one stays";
    int32_t frames = 0;
    // The cap of 10000 ends the loop if no submission comes, so the test fails on the upper bound
    // instead of hanging.
    while (!table.Submitted() && frames < 10000) {
        table.Update();
        ++frames;
    }
    EXPECT_GE(frames, kRecentSubmitFrames);
    EXPECT_LE(frames, kRecentSubmitFrames + 1);
}

}  // namespace

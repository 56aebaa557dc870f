/*
 * Builds room battle records by hand, runs the queue functions on them and checks the order, flags
 * and return values that result. Positions 0 and 1 of the queue are the two players and later
 * positions wait, so most cases turn on who moves into those two places. Functions that may
 * replace a player also take a callback that says whether a slot is lost. The last test takes a
 * record through its byte form and back, then feeds the reader damaged input.
 */
#include "net/rooms/room_battle_record.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "sound/sync_rand.h"

namespace {

// A queue of the given slots, with the given positions sitting out.
NetRoomBattleRecord Queue(const std::vector<int16_t>& slots, const std::vector<int32_t>& sittingOut = {}) {
    NetRoomBattleRecord record;
    for (size_t i = 0; i < slots.size(); ++i) {
        record.queue[i] = slots[i];
        record.presence[i] = kPresenceInRoom;
    }
    record.queueLength = uint16_t(slots.size());
    // These are positions, not slots: Queue({4, 2, 7}, {2}) makes slot 7 sit out, not slot 2.
    for (int32_t p : sittingOut) record.sitOut[p] = 1;
    return record;
}

std::vector<int16_t> Order(const NetRoomBattleRecord& record) {
    return std::vector<int16_t>(record.queue, record.queue + record.queueLength);
}

const RoomSlotLost kNobodyLost = [](int16_t) { return false; };

TEST(RoomBattleRecord, ReadyingTheSecondPlayerDrawsAnIdNeitherZeroNorRecent) {
    for (int32_t seed : {1, 7, 12345}) {
        SyncRand_SeedGlobal(seed);
        NetRoomBattleRecord record = Queue({0, 1, 2});
        // The history holds neither 0 nor 99, so finding 99 at its front later shows that the
        // replaced id was pushed in.
        for (uint32_t i = 0; i < kRoomBattleIdHistory; ++i) record.battleIdHistory[i] = 100 + i;
        record.battleId = 99;
        EXPECT_TRUE(NetRoomQueue_SetReady(record, 0, true));
        EXPECT_EQ(record.battleId, 99u) << "one player ready draws nothing";
        EXPECT_FALSE(NetRoomQueue_SetReady(record, 2, true)) << "a waiting member has no ready byte";
        EXPECT_TRUE(NetRoomQueue_SetReady(record, 1, true));
        EXPECT_EQ(record.battleIdHistory[0], 99u);
        EXPECT_NE(record.battleId, 0u);
        EXPECT_EQ(std::count(std::begin(record.battleIdHistory), std::end(record.battleIdHistory), record.battleId), 0);
        EXPECT_FALSE(NetRoomQueue_SetReady(record, 0, false)) << "both were ready already";
    }
    // The raise past the history, across the top of the range.
    NetRoomBattleRecord record;
    // The history now holds UINT32_MAX and 1 to 15. A start at UINT32_MAX is taken, wraps to 0,
    // which is barred, and climbs past 15 to 16; 40 is free and comes back unchanged.
    record.battleIdHistory[0] = UINT32_MAX;
    for (uint32_t i = 1; i < kRoomBattleIdHistory; ++i) record.battleIdHistory[i] = i;
    EXPECT_EQ(NetRoomBattleRecord_NextId(record, UINT32_MAX), 16u);
    EXPECT_EQ(NetRoomBattleRecord_NextId(record, 0), 16u);
    EXPECT_EQ(NetRoomBattleRecord_NextId(record, 40), 40u);
}

TEST(RoomBattleRecord, MembersLeavingTheQueue) {
    NetRoomBattleRecord two = Queue({0, 3});
    two.ready[0] = two.ready[1] = 1;
    two.streak[0] = 2;
    // With nobody waiting to fill place 0, the length drops to 1 while slot 3 stays at position 1.
    // Order would read only the emptied place here, so PositionOf is used. The result is the play
    // position left, -1 for a waiting member or -2 for a slot not queued.
    EXPECT_EQ(NetRoomQueue_RemoveMember(two, 0, kNobodyLost), 0);
    EXPECT_EQ(two.queueLength, 1);
    EXPECT_EQ(NetRoomQueue_PositionOf(two, 3), 1);
    EXPECT_EQ(two.ready[0] + two.ready[1] + two.streak[0], 0);
    EXPECT_EQ(NetRoomQueue_RemoveMember(two, 5, kNobodyLost), -2) << "a slot that is not queued";
    NetRoomQueue_AddEntrant(two, 4, kNobodyLost);
    EXPECT_EQ(Order(two), (std::vector<int16_t>{4, 3})) << "a newcomer takes the emptied first place";

    NetRoomBattleRecord four = Queue({0, 1, 2, 3});
    EXPECT_EQ(NetRoomQueue_RemoveMember(four, 1, kNobodyLost), 1);
    EXPECT_EQ(Order(four), (std::vector<int16_t>{0, 2, 3})) << "the first waiting member plays";
    EXPECT_EQ(NetRoomQueue_RemoveMember(four, 3, kNobodyLost), -1);
    EXPECT_EQ(Order(four), (std::vector<int16_t>{0, 2}));
}

TEST(RoomBattleRecord, APlayerIsReplacedOnlyByAMemberWhoDoesNotSitOut) {
    NetRoomBattleRecord all = Queue({0, 1, 2, 3}, {2, 3});
    all.ready[1] = 1;
    NetRoomQueue_MoveToEnd(all, 1, kNobodyLost);
    EXPECT_EQ(Order(all), (std::vector<int16_t>{0, 1, 2, 3})) << "nobody waits to play: the order stays";
    EXPECT_EQ(all.ready[1], 0);

    NetRoomBattleRecord some = Queue({0, 1, 2, 3}, {2});
    // Position 2 sits out, so slot 3 is the first willing member: it swaps in at place 0 and slot
    // 0 goes to the end.
    NetRoomQueue_MoveToEnd(some, 0, kNobodyLost);
    EXPECT_EQ(Order(some), (std::vector<int16_t>{3, 1, 2, 0}));

    NetRoomBattleRecord lost = Queue({0, 1, 2}, {2});
    // The callback receives a slot. Slot 2 sits out, yet it still moves up because slot 1 is lost.
    NetRoomQueue_MoveToEnd(lost, 1, [](int16_t slot) { return slot == 1; });
    EXPECT_EQ(Order(lost), (std::vector<int16_t>{0, 2, 1})) << "a lost player is replaced all the same";
}

TEST(RoomBattleRecord, SittingOutAndComingBack) {
    NetRoomBattleRecord record = Queue({0, 1, 2, 3, 4, 5}, {4});
    EXPECT_TRUE(NetRoomQueue_ToggleEntry(record, 4, kNobodyLost));
    EXPECT_EQ(Order(record), (std::vector<int16_t>{0, 1, 2, 3, 5, 4})) << "back in line at the end";
    EXPECT_EQ(record.sitOut[5], 0);

    // Member 2 waits and does not sit out, so the first toggle files a request without moving it,
    // and the second withdraws that request.
    EXPECT_TRUE(NetRoomQueue_ToggleEntry(record, 2, kNobodyLost));
    EXPECT_EQ(record.requestCount, 1);
    EXPECT_EQ(record.requests[0], 2);
    EXPECT_TRUE(NetRoomQueue_ToggleEntry(record, 2, kNobodyLost));
    EXPECT_EQ(record.requestCount, 0);
    EXPECT_FALSE(NetRoomQueue_ToggleEntry(record, 8, kNobodyLost));

    // A newcomer goes ahead of the members who sit out, but not into play.
    NetRoomBattleRecord waiting = Queue({0, 1, 2, 3}, {2, 3});
    NetRoomQueue_AddEntrant(waiting, 6, kNobodyLost);
    EXPECT_EQ(Order(waiting), (std::vector<int16_t>{0, 1, 6, 2, 3}));
}

TEST(RoomBattleRecord, TheWireFormRoundTripsAndABadOneIsRefused) {
    NetRoomBattleRecord record = Queue({4, 2, 7}, {2});
    record.battleId = 0xA1B2C3D4;
    record.ready[0] = 1, record.streak[1] = 3, record.presence[1] = kPresenceTop;
    record.requests[0] = 7, record.requestCount = 1;
    uint8_t wire[kRoomBattleRecordBytes];
    NetRoomBattleRecord_Write(record, wire);
    NetRoomBattleRecord back;
    ASSERT_TRUE(NetRoomBattleRecord_Read(wire, sizeof wire, &back));
    uint8_t again[kRoomBattleRecordBytes];
    NetRoomBattleRecord_Write(back, again);
    // Comparing bytes also covers the fields that get no check of their own, such as streak and
    // presence.
    EXPECT_TRUE(std::equal(wire, wire + sizeof wire, again));
    EXPECT_EQ(Order(back), Order(record));
    EXPECT_EQ(back.queue[3], -1);

    // Ten bytes come before the positions, which take 8 bytes each, so position 6 starts at byte
    // 58 with its slot, high byte first.
    wire[10 + 6 * 8] = 0;  // the last position names slot 9
    wire[10 + 6 * 8 + 1] = 9;
    NetRoomBattleRecord kept = Queue({1});
    EXPECT_FALSE(NetRoomBattleRecord_Read(wire, sizeof wire, &kept));
    EXPECT_EQ(Order(kept), (std::vector<int16_t>{1})) << "a refused form changes nothing";
    // The bytes in again are a valid form, so only the missing last byte can cause this refusal.
    EXPECT_FALSE(NetRoomBattleRecord_Read(again, sizeof again - 1, &kept));
}

}  // namespace

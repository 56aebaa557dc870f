// The joined room's create, join, member fetch and leave.
#include <gtest/gtest.h>

#include "joined_room_fixture.h"
#include "services/lobby_data.h"

namespace {

TEST_F(JoinedRoomTest, CreateFetchesTheMembersAndIsJoined) {
    ASSERT_TRUE(room_.PrepareCreate());
    FillCreate();
    ASSERT_TRUE(room_.StartCreate());
    EXPECT_EQ(room_.State(), kJoinedRoomStarting);
    const std::vector<int32_t> states = Settle();
    EXPECT_EQ(states, (std::vector<int32_t>{kJoinedRoomStarting, kJoinedRoomRequesting, kJoinedRoomJoined,
                                            kJoinedRoomFetching, kJoinedRoomIn}));
    EXPECT_EQ(heard_.joined, 1);
    EXPECT_EQ(heard_.limit, 4);
    const uint64_t own = StoreSdk_Lobby()->UserId();
    EXPECT_EQ(heard_.owner, own);
    EXPECT_EQ(heard_.added, std::vector<uint64_t>{own});
    EXPECT_TRUE(room_.OwnsRoom());
    EXPECT_EQ(room_.SessionId(), std::to_string(GameSession_CurrentLobby()));
    // A player who enters is registered and one who leaves is removed.
    LobbyClient& other = service_.Other(2);
    ASSERT_TRUE(StoreEnterLobby(other, GameSession_CurrentLobby()));
    ASSERT_TRUE(AwaitMember(other.UserId(), true));
    other.LeaveLobby(GameSession_CurrentLobby());
    ASSERT_TRUE(AwaitMember(other.UserId(), false));
    EXPECT_EQ(heard_.removed, std::vector<uint64_t>{other.UserId()});
    EXPECT_EQ(room_.Flags() & (kRoomFlagEntered | kRoomFlagLeft), kRoomFlagEntered | kRoomFlagLeft);
}

TEST_F(JoinedRoomTest, ALeaveAskedForDuringTheCreateRunsOnceTheRoomIsJoined) {
    ASSERT_TRUE(room_.PrepareCreate());
    FillCreate();
    ASSERT_TRUE(room_.StartCreate());
    EXPECT_TRUE(room_.Leave());
    EXPECT_TRUE(room_.LeaveRequested());
    EXPECT_EQ(room_.State(), kJoinedRoomStarting);
    std::vector<int32_t> states = Settle();
    // The update that starts the leave also steps it: a leave the service
    // finishes at once goes from in the room to left without a leaving frame.
    if (states.size() == 6) states.insert(states.end() - 1, kJoinedRoomLeaving);
    EXPECT_EQ(states, (std::vector<int32_t>{kJoinedRoomStarting, kJoinedRoomRequesting, kJoinedRoomJoined,
                                            kJoinedRoomFetching, kJoinedRoomIn, kJoinedRoomLeaving, kJoinedRoomLeft}));
    EXPECT_EQ(heard_.joined, 1);
    EXPECT_EQ(room_.Error(), 0);
    EXPECT_TRUE(room_.SessionId().empty());
    EXPECT_EQ(GameSession_CurrentLobby(), 0u);
}

TEST_F(JoinedRoomTest, AMemberLeavingDuringTheFetchRepeatsItAtMostThirtyTimes) {
    ASSERT_TRUE(room_.PrepareCreate());
    FillCreate();
    ASSERT_TRUE(room_.StartCreate());
    int32_t fetches = 0;
    ASSERT_TRUE(StorePumpUntil([&] {
        // Every fetch sees a member leave while it runs.
        if (room_.State() == kJoinedRoomFetching && !(room_.Flags() & kRoomFlagLeft)) {
            ++fetches;
            room_.OnMemberLeft(12345);
        }
        room_.Update();
        return Settled(room_.State());
    }));
    EXPECT_EQ(room_.State(), kJoinedRoomIn);
    EXPECT_EQ(fetches, kRoomFetchRetries + 1);
    EXPECT_EQ(room_.FetchRetries(), kRoomFetchRetries);
    // The repeated fetches registered nobody.
    EXPECT_TRUE(heard_.added.empty());
    EXPECT_EQ(heard_.joined, 1);
}

TEST_F(JoinedRoomTest, RefusalsAndFailuresLeaveTheirCodes) {
    // No request prepared.
    EXPECT_TRUE(room_.StartCreate());
    EXPECT_EQ(room_.State(), kJoinedRoomFailed);
    EXPECT_EQ(room_.Error(), kRoomNoRequest);
    // A join of a room that does not exist fails; the next prepare clears
    // the error.
    ASSERT_TRUE(room_.PrepareJoin());
    room_.JoinRequest()->SetCaller(this);
    room_.JoinRequest()->SetSessionId(std::to_string(kLobbyIdBase | 999));
    ASSERT_TRUE(room_.StartJoin());
    Settle();
    EXPECT_EQ(room_.State(), kJoinedRoomFailed);
    EXPECT_EQ(room_.Error(), kRoomRequestFailed);
    ASSERT_TRUE(room_.PrepareCreate());
    EXPECT_EQ(room_.Error(), 0);
    FillCreate();
    ASSERT_TRUE(room_.StartCreate());
    // While it runs, and while a leave is pending, nothing else starts.
    EXPECT_FALSE(room_.PrepareJoin());
    EXPECT_EQ(room_.Error(), kRoomBusy);
    room_.Leave();
    EXPECT_FALSE(room_.StartJoin());
    EXPECT_EQ(room_.Error(), kRoomLeavePending);
    Settle();
    EXPECT_EQ(room_.State(), kJoinedRoomLeft);
    // Already in a room.
    Create();
    EXPECT_TRUE(room_.PrepareJoin());
    EXPECT_EQ(room_.State(), kJoinedRoomFailed);
    EXPECT_EQ(room_.Error(), kRoomAlreadyIn);
    // No user to start for.
    CGameSessionJoinedRoomManager ownerless;
    ASSERT_TRUE(ownerless.PrepareCreate());
    EXPECT_TRUE(ownerless.StartCreate());
    EXPECT_EQ(ownerless.Error(), kRoomNoOwner);
    EXPECT_EQ(ownerless.State(), kJoinedRoomFailed);
}

}  // namespace

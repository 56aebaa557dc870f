// The session manager: its lobby event subscriptions, the routing of
// signaling events and the member table it fills from the joined room.
#include "net/matchmaking/session_manager.h"

#include <gtest/gtest.h>

#include "services/lobby_data.h"
#include "store_test_service.h"

namespace {

struct HeardP2P : SignalingCallbacks {
    void OnSignalingContext() override { ++heard; }
    void OnSignalingContextRoom(uint64_t, uint64_t) override { ++heard; }
    void OnSignalingContextData(uint64_t, uint64_t, const void*) override { ++heard; }
    void OnPeerLost(uint64_t, uint64_t, uint64_t) override { ++heard; }
    void OnPeerEstablished(uint64_t, uint64_t, uint64_t) override { ++heard; }
    void OnPeerNamed(uint64_t, uint64_t, uint64_t) override { ++heard; }
    int32_t heard = 0;
};

class SessionManagerTest : public StoreServiceTest {
protected:
    void SetUp() override {
        StoreServiceTest::SetUp();
        manager_.SetOwner(0x100);
        manager_.Signaling().Activate(&manager_);
    }
    // A room this machine made, joined (and signaling pointed at it).
    void Create() {
        CGameSessionJoinedRoomManager& room = manager_.JoinedRoom();
        ASSERT_TRUE(room.PrepareCreate());
        CreateGameSessionRequest* create = room.CreateRequest();
        create->SetSettings(this);
        create->SetSessionKind(3);
        create->SetMaxMembers(4);
        create->SetRoomType("PLAYER_MATCH");
        ASSERT_TRUE(manager_.StartCreate());
        ASSERT_TRUE(StorePumpUntil([&] { return !room.Update() && room.State() != kJoinedRoomIdle; }));
        ASSERT_EQ(room.State(), kJoinedRoomIn) << room.Error();
        // The room's member list (its owner and size) comes in its own
        // callback, which may follow the join on a busy machine.
        ASSERT_TRUE(StorePumpUntil([&] {
            room.Update();
            return manager_.RoomOwnerId() != 0;
        })) << "the room's member list never came";
    }
    JoinedRoomEntry Entry(uint64_t id) {
        JoinedRoomEntry entry;
        entry.account = NpAccountIdRecord_FromId(id, kJoinedRoomPlatform);
        return entry;
    }

    CSessionManager manager_;
};

TEST_F(SessionManagerTest, AfterAResetTheRoomHearsEachLobbyEventOnce) {
    for (int round = 0; round < 2; ++round) {
        manager_.Reset();
        EXPECT_EQ(LobbyEvents_Count(kRoomSubscriptionMembers, kLobbySubMemberChange), 1);
        EXPECT_EQ(LobbyEvents_Count(kRoomSubscriptionChat, kLobbySubChatMessage), 1);
    }
    EXPECT_EQ(manager_.Signaling().ContextId(), kSignalingNone);
}

TEST_F(SessionManagerTest, EventsOfTheRoomMoveItsMembersAndOthersGoToTheSecondListener) {
    Create();
    const uint64_t lobby = GameSession_CurrentLobby();
    EXPECT_TRUE(manager_.Signaling().IsRoom(lobby));
    const uint64_t own = StoreSdk_Lobby()->UserId();
    EXPECT_EQ(manager_.RoomOwnerId(), own);
    EXPECT_EQ(manager_.MemberDataWord(), 4);
    const uint64_t peer = kLobbyUserIdBase | 7;
    manager_.OnRoomMemberAdded(Entry(peer), "7");
    ConnectSessionMembers& members = manager_.Members();
    const int32_t slot = members.FindById(peer);
    ASSERT_GE(slot, 0);
    manager_.OnPeerNamed(1, lobby, peer);
    manager_.OnPeerEstablished(1, lobby, peer);
    EXPECT_EQ(members.Member(slot).signaling_id, peer);
    EXPECT_EQ(members.Member(slot).connection_state, kMemberEstablished);
    // Without a second listener another room's events are dropped.
    manager_.OnPeerLost(1, lobby + 1, peer);
    EXPECT_EQ(members.Member(slot).connection_state, kMemberEstablished);
    HeardP2P p2p;
    manager_.SetSecondaryListener(&p2p);
    manager_.OnPeerLost(1, lobby + 1, peer);
    manager_.OnSignalingContextRoom(1, lobby);
    EXPECT_EQ(p2p.heard, 2);
    // Leaving forgets the room at once: its events go to the listener too.
    manager_.LeaveRoom();
    EXPECT_EQ(manager_.Signaling().RoomId(), kSignalingNone);
    manager_.OnPeerLost(1, lobby, peer);
    EXPECT_EQ(p2p.heard, 3);
    EXPECT_EQ(members.Member(slot).connection_state, kMemberEstablished);
    // The leave ends before the store goes.
    EXPECT_TRUE(StorePumpUntil([&] { return !manager_.JoinedRoom().Update(); }));
    EXPECT_EQ(manager_.JoinedRoom().State(), kJoinedRoomLeft);
}

TEST_F(SessionManagerTest, AMemberBeyondTheTableFailsTheOperation) {
    manager_.JoinedRoom().PrepareCreate();
    for (uint64_t n = 1; n <= kSessionMemberSlots; ++n) manager_.OnRoomMemberAdded(Entry(kLobbyUserIdBase | n), "");
    EXPECT_EQ(manager_.JoinedRoom().OperationStatus(), kRoomOpPending);
    manager_.OnRoomMemberAdded(Entry(kLobbyUserIdBase | 100), "");
    EXPECT_EQ(manager_.JoinedRoom().OperationStatus(), kRoomOpFailed);
    EXPECT_EQ(manager_.JoinedRoom().OperationError(), kWebApiCannotStart);
}

TEST_F(SessionManagerTest, AJoinedEventForAnotherLobbyNamesNoRoom) {
    Create();
    manager_.Signaling().ClearRoom();
    // This machine has since entered another lobby: the joined room's
    // session is no longer the current lobby, and no room is named.
    const uint64_t other = StoreMakeLobby(service_.Other(2), 4);
    JoinGameSessionRequest join;
    join.SetCaller(this);
    join.SetSessionId(std::to_string(other));
    ASSERT_EQ(StoreRunRequest(join), kWebApiSuccess);
    ASSERT_EQ(GameSession_CurrentLobby(), other);
    manager_.OnRoomJoined();
    EXPECT_EQ(manager_.Signaling().RoomId(), kSignalingNone);
}

}  // namespace

// The command line's room on a real lobby service: the store's client makes
// a room or joins one through the rooms' steps, another client of the
// service is the other player. Each frame runs the network frame, as the
// game's frame step does.
#include "online/rooms/command_line_room.h"

#include <gtest/gtest.h>

#include <string>

#include "net/matchmaking/player_session.h"
#include "net/matchmaking/session_functions.h"
#include "net/online_link.h"
#include "online/rooms/lobby_steps.h"
#include "online/rooms/room_search.h"
#include "online/rooms/session_data.h"
#include "services/lobby_data.h"
#include "published_room.h"

// The network data version (net/rooms/match_record.h, whose match kinds
// clash with the link's).
extern int32_t g_NetVersion;

namespace {

constexpr int32_t kVersion = 1;
constexpr const char* kHostPort = "40002";

class RoomMeeting : public StoreServiceTest {
protected:
    void SetUp() override {
        StoreServiceTest::SetUp();
        g_NetVersion = kVersion;
        CommandLineRoom_Install();
    }
    void TearDown() override {
        NetLink_Close();
        SessionManager_Get().Reset();
        PlayerSession_Instance().Init();
        NetLobbySteps_ResetAll();
        NetSessionSearch_Reset();
        g_NetVersion = -1;
    }
    // A frame of the game: the store's callbacks ran, then the network
    // frame, then the room.
    OnlineRoomStatus Frame(OnlineRoom& room) {
        NetFrame_Process();
        return room.Step();
    }
    OnlineRoomStatus StepUntilSettled(OnlineRoom& room) {
        OnlineRoomStatus status = OnlineRoomStatus::Working;
        EXPECT_TRUE(StorePumpUntil([&] { return (status = Frame(room)) != OnlineRoomStatus::Working; }));
        return status;
    }
    uint64_t HostedRoom(LobbyClient& host, int32_t version) { return PublishRoom(host, version, kHostPort); }
};

TEST_F(RoomMeeting, AHostsRoomCarriesItsRulesAndMeetsThePlayerWhoEnters) {
    CommandLineRoom room(OnlineRoomRole::Host);
    ASSERT_TRUE(StorePumpUntil([&] { return Frame(room) != OnlineRoomStatus::Working || room.Lobby() != 0; }));
    const uint64_t lobby = room.Lobby();
    ASSERT_NE(lobby, 0u) << room.Why();
    LobbyClient& player = service_.Other(2);
    ASSERT_TRUE(StoreRefreshLobby(player, lobby));
    EXPECT_EQ(player.GetLobbyData(lobby, "RoomSearchKey_RoomType"), "PLAYER_MATCH");
    EXPECT_EQ(player.GetLobbyData(lobby, "RoomSearchKey_MaxMemberNum"), "2");
    EXPECT_EQ(player.GetLobbyData(lobby, "RoomSearchKey_SearchAttributes_Bool_26"), "0") << "the room is open";
    EXPECT_EQ(player.GetLobbyData(lobby, "RoomPropertyKey_OwnerId"), std::to_string(StoreSdk_Lobby()->UserId()));
    std::vector<uint8_t> block1, block2;
    ASSERT_TRUE(Hex_DecodeExact(player.GetLobbyData(lobby, "RoomSearchKey_CustomData1"), 1024, &block1));
    ASSERT_TRUE(Hex_DecodeExact(player.GetLobbyData(lobby, "RoomSearchKey_CustomData2"), 1024, &block2));
    NetRoomSetting published;
    ASSERT_TRUE(NetSessionData_Decode(block1.data(), block1.size(), block2.data(), block2.size(), &published));
    EXPECT_EQ(published.rule18, kVersion);
    EXPECT_EQ(StoreSdk_Lobby()->GetLobbyMemberData(lobby, StoreSdk_Lobby()->UserId(), kOnlineRoomPortKey),
              std::to_string(NetLink_Process().LocalEndpoint().port))
        << "the link's port";

    ASSERT_TRUE(StoreEnterLobby(player, lobby));
    // A port that is no port is not taken: the host waits on.
    player.SetLobbyMemberData(lobby, kOnlineRoomPortKey, "70000");
    EXPECT_TRUE(StorePumpUntil([&] {
        return StoreSdk_Lobby()->GetLobbyMemberData(lobby, player.UserId(), kOnlineRoomPortKey) == "70000";
    }));
    for (int frame = 0; frame < 30; ++frame) EXPECT_EQ(Frame(room), OnlineRoomStatus::Working);
    player.SetLobbyMemberData(lobby, kOnlineRoomPortKey, kHostPort);
    ASSERT_EQ(StepUntilSettled(room), OnlineRoomStatus::Met) << room.Why();
    EXPECT_EQ(room.Peer().id, player.UserId());
    EXPECT_EQ(room.Peer().endpoint, (PeerEndpoint{0x7F000001, 40002}));
}

TEST_F(RoomMeeting, AJoiningPlayerFindsAFreeRoomAndEntersItThroughThePlayerSession) {
    HostedRoom(service_.Other(3), kVersion + 1);
    LobbyClient& host = service_.Other(2);
    const uint64_t lobby = HostedRoom(host, kVersion);
    CommandLineRoom room(OnlineRoomRole::Join);
    ASSERT_EQ(StepUntilSettled(room), OnlineRoomStatus::Met) << room.Why();
    EXPECT_EQ(room.Lobby(), lobby);
    EXPECT_EQ(room.Peer().id, host.UserId());
    EXPECT_EQ(room.Peer().endpoint, (PeerEndpoint{0x7F000001, 40002}));
    EXPECT_EQ(PlayerSession_Instance().SessionId(), std::to_string(lobby)) << "the room's player session was joined";
    EXPECT_EQ(NetLobbySteps_Get().joinStep.state, kJoinStepJoined);
    EXPECT_TRUE(StorePumpUntil([&] {
        return host.GetLobbyMemberData(lobby, StoreSdk_Lobby()->UserId(), kOnlineRoomPortKey) ==
               std::to_string(NetLink_Process().LocalEndpoint().port);
    })) << "the host learns this side's port from the room";
}

TEST_F(RoomMeeting, AFullRoomIsNotEnteredAndTheReasonIsGiven) {
    LobbyClient& host = service_.Other(2);
    const uint64_t lobby = HostedRoom(host, kVersion);
    ASSERT_TRUE(StoreEnterLobby(service_.Other(3), lobby));
    CommandLineRoom room(OnlineRoomRole::Join);
    ASSERT_EQ(StepUntilSettled(room), OnlineRoomStatus::Failed);
    EXPECT_NE(room.Why().find("no room with a free place"), std::string::npos) << room.Why();
    EXPECT_EQ(room.Lobby(), 0u);
    EXPECT_EQ(host.GetNumLobbyMembers(lobby), 2);
}

TEST_F(RoomMeeting, AnInvitationEntersItsRoomWithoutASearch) {
    LobbyClient& host = service_.Other(2);
    const uint64_t lobby = HostedRoom(host, kVersion);
    LaunchLobby_Request(lobby);
    CommandLineRoom room(OnlineRoomRole::Join);
    ASSERT_EQ(StepUntilSettled(room), OnlineRoomStatus::Met) << room.Why();
    EXPECT_EQ(room.Lobby(), lobby);
    EXPECT_EQ(room.Peer().id, host.UserId());
    EXPECT_EQ(NetSessionSearch_Get().state, kSearchIdle) << "no search was made";
    EXPECT_FALSE(LaunchLobby_IsRequested());
}

TEST_F(RoomMeeting, AServiceThatGoesAwayEndsTheJoinWithItsStepAndCode) {
    LobbyClient& host = service_.Other(2);
    const uint64_t lobby = HostedRoom(host, kVersion);
    LaunchLobby_Request(lobby);
    CommandLineRoom room(OnlineRoomRole::Join);
    ASSERT_TRUE(StorePumpUntil([&] { return Frame(room) != OnlineRoomStatus::Working || NetLobbySteps_Get().state == kLobbyJoining; }));
    service_.StopServers();
    ASSERT_EQ(StepUntilSettled(room), OnlineRoomStatus::Failed);
    EXPECT_NE(room.Why().find("(step 5, code "), std::string::npos) << room.Why();
    EXPECT_NE(NetLobbySteps_GetError(), 0);
}

}  // namespace

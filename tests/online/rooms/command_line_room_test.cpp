// The command line's room on a real lobby service: the store's client makes
// a room or joins one through the rooms' steps, another client of the
// service is the other player, whose machine links up with this one in the
// room's session over a peer layer of its own. Each frame runs the network
// frame and the session, as the game's frame step does.
#include "online/rooms/command_line_room.h"

#include <gtest/gtest.h>

#include <string>

#include "net/matchmaking/joined_room_members.h"
#include "net/matchmaking/player_session.h"
#include "net/net_service.h"
#include "net/matchmaking/session_functions.h"
#include "net/online_link.h"
#include "online/rooms/lobby_session.h"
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

// The other player's machine as far as the room's session goes: a peer
// layer on a port of its own, its network service and a lobby session over
// them (host or guest), stepped with each frame of the game.
class SessionPeer {
public:
    explicit SessionPeer(uint64_t id)
        : id_(id), members_(nullptr, [](uint64_t, uint32_t* us) {
              *us = 1000;
              return true;
          }) {
        PeerMessageConfig config;
        config.local_id = id;
        std::string error;
        EXPECT_TRUE(layer_.Open(config, &error)) << error;
        service_ = std::make_unique<NetService>(layer_, room_, nullptr, members_);
        service_->StartEndpoint();
        members_.own_id = id;
        members_.FillSelf(JoinedRoomMember{id, kJoinedRoomPlatform, 0}, {});
        Know(id);
        NetLobbyServices services;
        services.room = &service_->Room();
        services.channels = &service_->Channels();
        services.members = &service_->Members();
        services.link = &service_->Link();
        services.account_id = id;
        lobby_ = std::make_unique<NetLobbyState>(services);
        service_->Receiver().SetRoomServices(lobby_->ReceiveServices());
    }
    ~SessionPeer() {
        service_->Close();
        layer_.Close();
    }
    std::string Port() const { return std::to_string(layer_.LocalEndpoint().port); }
    // Once the game's link is open, its machine is known at the link's
    // endpoint.
    void Frame() {
        if (!knowsGame_ && NetLink_Process().IsOpen()) {
            knowsGame_ = true;
            const uint64_t game = StoreSdk_Lobby()->UserId();
            layer_.SetPeer(game, PeerEndpoint{0x7F000001, NetLink_Process().LocalEndpoint().port});
            Know(game);
        }
        service_->Tick();
        lobby_->Update();
    }
    NetLobbyState& Lobby() { return *lobby_; }

private:
    void Know(uint64_t member) {
        members_.Add(JoinedRoomMember{member, kJoinedRoomPlatform, 0}, {});
        members_.SetSignalingId(member);
        members_.SetConnectionState(member, kMemberEstablished);
    }

    uint64_t id_;
    bool knowsGame_ = false;
    PeerMessages layer_;
    NetRoomState room_;
    ConnectSessionMembers members_;
    std::unique_ptr<NetService> service_;
    std::unique_ptr<NetLobbyState> lobby_;
};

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
        const OnlineRoomStatus status = room.Step();
        NetLobby_FrameUpdate();
        if (peer_) peer_->Frame();
        return status;
    }
    OnlineRoomStatus StepUntilSettled(OnlineRoom& room) {
        OnlineRoomStatus status = OnlineRoomStatus::Working;
        EXPECT_TRUE(StorePumpUntil([&] { return (status = Frame(room)) != OnlineRoomStatus::Working; }));
        return status;
    }
    // A room of host, published with the port of its session peer, whose
    // session is started as the room's host.
    uint64_t HostedRoom(LobbyClient& host, int32_t version) {
        peer_ = std::make_unique<SessionPeer>(host.UserId());
        peer_->Lobby().Start(kLobbyStartHost | kLobbyStartWebSession, 0);
        return PublishRoom(host, version, peer_->Port());
    }
    PeerEndpoint PeerEndpointOf() const { return PeerEndpoint{0x7F000001, uint16_t(std::stoi(peer_->Port()))}; }

    std::unique_ptr<SessionPeer> peer_;
};

TEST_F(RoomMeeting, AHostsRoomCarriesItsRulesAndMeetsThePlayerWhoEnters) {
    CommandLineRoom room(OnlineRoomRole::Host, kOnlineRoomMembers);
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
    EXPECT_EQ(published.rule15, kCommandRoomWatchRule) << "a joiner learns its watchers may see the input history";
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
    // The player's machine joins the room's session as a guest.
    peer_ = std::make_unique<SessionPeer>(player.UserId());
    peer_->Lobby().Start(kLobbyStartGuest | kLobbyStartWebSession, 0, StoreSdk_Lobby()->UserId());
    player.SetLobbyMemberData(lobby, kOnlineRoomPortKey, peer_->Port());
    ASSERT_EQ(StepUntilSettled(room), OnlineRoomStatus::Met) << room.Why();
    EXPECT_EQ(room.Peer().id, player.UserId());
    EXPECT_EQ(room.Peer().endpoint, PeerEndpointOf());
    // The guest's session takes the host's answer and ready notice off its
    // own receive thread, so it may enter the room a few frames after the
    // host has met it.
    EXPECT_TRUE(StorePumpUntil([&] {
        Frame(room);
        return peer_->Lobby().Phase() == kLobbyInRoom;
    })) << "phase " << peer_->Lobby().Phase();
    EXPECT_EQ(peer_->Lobby().SelfIndex(), 1) << "admitted into the room's second slot";
}

TEST_F(RoomMeeting, AJoiningPlayerFindsAFreeRoomAndEntersItThroughThePlayerSession) {
    HostedRoom(service_.Other(3), kVersion + 1);
    LobbyClient& host = service_.Other(2);
    const uint64_t lobby = HostedRoom(host, kVersion);
    CommandLineRoom room(OnlineRoomRole::Join, kOnlineRoomMembers);
    ASSERT_EQ(StepUntilSettled(room), OnlineRoomStatus::Met) << room.Why();
    EXPECT_EQ(room.Lobby(), lobby);
    EXPECT_EQ(room.Peer().id, host.UserId());
    EXPECT_EQ(room.Peer().endpoint, PeerEndpointOf());
    EXPECT_TRUE(StorePumpUntil([&] {
        Frame(room);
        return NetLobby_Default()->Phase() == kLobbyInRoom;
    })) << "phase " << NetLobby_Default()->Phase();
    EXPECT_EQ(NetLobby_Default()->SelfIndex(), 1) << "the host admitted this machine";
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
    CommandLineRoom room(OnlineRoomRole::Join, kOnlineRoomMembers);
    ASSERT_EQ(StepUntilSettled(room), OnlineRoomStatus::Failed);
    EXPECT_NE(room.Why().find("no room with a free place"), std::string::npos) << room.Why();
    EXPECT_EQ(room.Lobby(), 0u);
    EXPECT_EQ(host.GetNumLobbyMembers(lobby), 2);
}

TEST_F(RoomMeeting, AnInvitationEntersItsRoomWithoutASearch) {
    LobbyClient& host = service_.Other(2);
    const uint64_t lobby = HostedRoom(host, kVersion);
    LaunchLobby_Request(lobby);
    CommandLineRoom room(OnlineRoomRole::Join, kOnlineRoomMembers);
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
    CommandLineRoom room(OnlineRoomRole::Join, kOnlineRoomMembers);
    ASSERT_TRUE(StorePumpUntil([&] { return Frame(room) != OnlineRoomStatus::Working || NetLobbySteps_Get().state == kLobbyJoining; }));
    service_.StopServers();
    ASSERT_EQ(StepUntilSettled(room), OnlineRoomStatus::Failed);
    EXPECT_NE(room.Why().find("(step 5, code "), std::string::npos) << room.Why();
    EXPECT_NE(NetLobbySteps_GetError(), 0);
}

}  // namespace

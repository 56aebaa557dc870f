// The command line's room meeting on a real lobby service: the store's
// client plays the host or the joining player, another client the other.
#include "net/matchmaking/online_room.h"

#include <gtest/gtest.h>

#include <string>

#include "services/lobby_data.h"
#include "store_test_service.h"

namespace {

// Drives an OnlineRoom through Step inside StorePumpUntil, then compares its result with what the
// other client sees of the same lobby. The sides find each other by lobby data and swap ports
// through the member key kOnlineRoomPortKey: 40001 for the room under test, 40002 for the other
// client. Both run on loopback, so an expected endpoint is the loopback address plus the port the
// peer published.
constexpr uint16_t kOwnPort = 40001;

class RoomMeeting : public StoreServiceTest {
protected:
    OnlineRoomStatus StepUntilSettled(OnlineRoom& room) {
        // The predicate overwrites this on each step. If the pump gives up, the caller gets
        // Working back and its own ASSERT prints Why.
        OnlineRoomStatus status = OnlineRoomStatus::Working;
        EXPECT_TRUE(StorePumpUntil([&] { return (status = room.Step()) != OnlineRoomStatus::Working; }));
        return status;
    }
    // A room of two made by host as --online-host makes one, once the
    // service holds its data.
    uint64_t HostedRoom(LobbyClient& host, int32_t version) {
        const uint64_t lobby = StoreMakeLobby(host, kOnlineRoomMembers);
        host.SetLobbyData(lobby, "RoomSearchKey_MaxMemberNum", std::to_string(kOnlineRoomMembers));
        // This is the key the joining room matches its version on; passing kOnlineRoomVersion + 1
        // makes a room it must pass over.
        host.SetLobbyData(lobby, "RoomSearchKey_SearchAttributes_Int_7", std::to_string(version));
        host.SetLobbyData(lobby, "RoomPropertyKey_OwnerId", std::to_string(host.UserId()));
        host.SetLobbyMemberData(lobby, kOnlineRoomPortKey, "40002");
        EXPECT_TRUE(StoreRefreshLobby(host, lobby));
        return lobby;
    }
};

TEST_F(RoomMeeting, HostMeetsThePlayerWhoEnters) {
    OnlineRoom room(OnlineRoomRole::Host, kOwnPort);
    // Ends on a failure as well as on a lobby, so a room that fails early reports Why in the next
    // line instead of using up the wait.
    ASSERT_TRUE(StorePumpUntil([&] { return room.Step() != OnlineRoomStatus::Working || room.Lobby() != 0; }));
    ASSERT_NE(room.Lobby(), 0u) << room.Why();
    EXPECT_EQ(LobbyId_GetDataInt(room.Lobby(), "RoomSearchKey_SearchAttributes_Int_7"), kOnlineRoomVersion);
    LobbyClient& player = service_.Other(2);
    ASSERT_TRUE(StoreEnterLobby(player, room.Lobby()));
    // A port that is no port is not taken: the host waits on.
    player.SetLobbyMemberData(room.Lobby(), kOnlineRoomPortKey, "70000");
    // The bad port must have reached the store's client before the steps below. Otherwise they
    // would stay Working merely because nothing had arrived. 70000 is above 65535, the highest
    // port.
    EXPECT_TRUE(StorePumpUntil([&] {
        return StoreSdk_Lobby()->GetLobbyMemberData(room.Lobby(), player.UserId(), kOnlineRoomPortKey) == "70000";
    }));
    for (int frame = 0; frame < 30; ++frame) EXPECT_EQ(room.Step(), OnlineRoomStatus::Working);
    player.SetLobbyMemberData(room.Lobby(), kOnlineRoomPortKey, "40002");
    ASSERT_EQ(StepUntilSettled(room), OnlineRoomStatus::Met) << room.Why();
    EXPECT_EQ(room.Peer().id, player.UserId());
    EXPECT_EQ(room.Peer().endpoint, (PeerEndpoint{0x7F000001, 40002}));
    EXPECT_EQ(room.LocalId(), StoreSdk_Lobby()->UserId());
}

TEST_F(RoomMeeting, JoiningPlayerEntersAFreeRoomOfItsVersion) {
    LobbyClient& other = service_.Other(3);
    // Made first, so a join that ignored the version would have a wrong room to choose.
    HostedRoom(other, kOnlineRoomVersion + 1);
    LobbyClient& host = service_.Other(2);
    const uint64_t lobby = HostedRoom(host, kOnlineRoomVersion);
    OnlineRoom room(OnlineRoomRole::Join, kOwnPort);
    ASSERT_EQ(StepUntilSettled(room), OnlineRoomStatus::Met) << room.Why();
    EXPECT_EQ(room.Lobby(), lobby);
    EXPECT_EQ(room.Peer().id, host.UserId());
    EXPECT_EQ(room.Peer().endpoint, (PeerEndpoint{0x7F000001, 40002}));
    // The host learns this side's endpoint from the room.
    EXPECT_TRUE(StorePumpUntil([&] {
        return host.GetLobbyMemberData(lobby, StoreSdk_Lobby()->UserId(), kOnlineRoomPortKey) == "40001";
    }));
}

TEST_F(RoomMeeting, AFullRoomIsNotEnteredAndTheReasonIsGiven) {
    LobbyClient& host = service_.Other(2);
    const uint64_t lobby = HostedRoom(host, kOnlineRoomVersion);
    // Player 3 takes the second of the two places.
    ASSERT_TRUE(StoreEnterLobby(service_.Other(3), lobby));
    OnlineRoom room(OnlineRoomRole::Join, kOwnPort);
    ASSERT_EQ(StepUntilSettled(room), OnlineRoomStatus::Failed);
    EXPECT_NE(room.Why().find("no room with a free place"), std::string::npos) << room.Why();
    // Together with the count below, this shows that the failed join left no third member behind.
    EXPECT_EQ(room.Lobby(), 0u);
    EXPECT_EQ(host.GetNumLobbyMembers(lobby), 2);
}

}  // namespace

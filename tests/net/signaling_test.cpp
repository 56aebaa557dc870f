// Signaling on a lobby service with two peer-message layers on loopback:
// this machine (the store's user) and another member of its room.
#include "net/matchmaking/session_signaling.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "net/matchmaking/lobby_layer.h"
#include "platform/store/peer_messages.h"
#include "platform/store/ping_estimates.h"
#include "services/game_session_requests.h"
#include "services/lobby_data.h"
#include "store_test_service.h"

namespace {

// What the signaling callbacks heard, one line per call.
struct HeardCallbacks : SignalingCallbacks {
    void OnSignalingContext() override { heard.push_back("context"); }
    void OnSignalingContextRoom(uint64_t, uint64_t room) override { heard.push_back("room " + std::to_string(room)); }
    // The pointer must lead to at least the eight bytes of a peer id. Copying them out with memcpy
    // makes no demand on the pointer's alignment.
    void OnSignalingContextData(uint64_t, uint64_t room, const void* data) override {
        uint64_t peer = 0;
        std::memcpy(&peer, data, sizeof peer);
        heard.push_back("data " + std::to_string(room) + " " + std::to_string(peer));
    }
    void OnPeerLost(uint64_t, uint64_t room, uint64_t peer) override { Add("lost", room, peer); }
    void OnPeerEstablished(uint64_t, uint64_t room, uint64_t peer) override { Add("established", room, peer); }
    void OnPeerNamed(uint64_t, uint64_t room, uint64_t peer) override { Add("named", room, peer); }
    // The tests compare these lines as whole strings, so the order of room before peer and the
    // single spaces are part of what they check.
    void Add(const std::string& what, uint64_t room, uint64_t peer) {
        heard.push_back(what + " " + std::to_string(room) + " " + std::to_string(peer));
    }
    std::vector<std::string> heard;
};

// Puts two members into one lobby and joins their message layers. Tests drive this machine through
// manager_ and play the other member by hand through other_, sending and taking raw greetings.
class Signaling : public StoreServiceTest {
protected:
    void SetUp() override {
        StoreServiceTest::SetUp();
        own_ = StoreSdk_Lobby()->UserId();
        member_ = &service_.Other(2);
        CreateGameSessionRequest create;
        create.SetSettings(this);
        create.SetSessionKind(3);
        create.SetMaxMembers(4);
        create.SetRoomType("PLAYER_MATCH");
        ASSERT_EQ(StoreRunRequest(create), kWebApiSuccess);
        lobby_ = GameSession_CurrentLobby();
        ASSERT_TRUE(StoreEnterLobby(*member_, lobby_));
        std::string error;
        // Each layer needs the other's endpoint, which is read from a layer after it is open. So
        // local_ opens with no peers, other_ opens knowing local_, and SetPeer then closes the
        // circle.
        PeerMessageConfig config;
        config.local_id = own_;
        ASSERT_TRUE(local_.Open(config, &error)) << error;
        config.local_id = member_->UserId();
        config.peers = {{own_, local_.LocalEndpoint()}};
        ASSERT_TRUE(other_.Open(config, &error)) << error;
        ASSERT_TRUE(local_.SetPeer(member_->UserId(), other_.LocalEndpoint()));
        // The lobby layer is handed the address of a fixture member, so TearDown has to take it
        // back before local_ is destroyed.
        LobbyLayer_SetPeerLayer(&local_);
    }
    void TearDown() override {
        LobbyLayer_SetPeerLayer(nullptr);
        // The ping table outlives a test, so an empty one replaces whatever pairs the test
        // configured.
        StorePing_Configure(PingEstimates{});
    }
    // The member publishes a ping location and this machine sees it.
    void Publish(const std::string& location) {
        // The write goes through the member's client and the wait reads through this machine's.
        // Without the wait, the next estimate could still use the previous location.
        member_->SetLobbyMemberData(lobby_, "MemberPropertyKey_PingLocation", location);
        ASSERT_TRUE(StorePumpUntil([&] {
            return StoreSdk_Lobby()->GetLobbyMemberData(lobby_, member_->UserId(), "MemberPropertyKey_PingLocation") ==
                   location;
        }));
    }
    // Returns at most 8 messages, or an empty list when the wait brings none. A test that expects
    // silence therefore sits through the wait.
    std::vector<PeerMessage> Take(PeerMessages& layer, int32_t channel) {
        std::vector<PeerMessage> taken;
        if (layer.WaitForMessages(channel, 1000)) layer.ReceiveMessagesOnChannel(channel, 8, &taken);
        return taken;
    }
    // Greetings are pumped inside the store's own pump loop, so both move on together. The count
    // is a minimum over everything heard since the last clear; the exact comparison after it
    // catches surplus lines.
    void PumpUntilHeard(size_t count) {
        ASSERT_TRUE(StorePumpUntil([&] {
            LobbyLayer_PumpGreetings();
            return heard_.heard.size() >= count;
        }));
    }

    uint64_t own_ = 0;
    uint64_t lobby_ = 0;
    LobbyClient* member_ = nullptr;
    PeerMessages local_;
    PeerMessages other_;
    HeardCallbacks heard_;
    // Declared after heard_ and so destroyed before it: the callbacks outlive the manager that was
    // given their address.
    CSessionSignalingManager manager_;
};

TEST_F(Signaling, PingEstimateIsTheOneWayTimeLessTheRelayShare) {
    PingEstimates table;
    table.pairs = {{"local", "p29", 29}, {"local", "p28", 28}, {"local", "p100", 100}};
    StorePing_Configure(table);
    // The expected values fit 28 ms taken off, with 1 ms as the least result: 100 - 28 = 72 ms is
    // 72000 us, 29 - 28 = 1 ms is 1000 us, and 28 - 28 = 0 is still reported as 1000 us.
    const struct {
        const char* location;
        uint32_t microseconds;
    } cases[] = {{"p29", 1000}, {"p28", 1000}, {"p100", 72000}};
    for (const auto& c : cases) {
        Publish(c.location);
        SignalingConnectionInfo info;
        EXPECT_EQ(NpSignaling_GetConnectionInfo(member_->UserId(), &info, kSignalingInfoPing), 0);
        EXPECT_EQ(info.ping_us, c.microseconds) << c.location;
    }
    // A member without a location, or outside any room, has no estimate.
    SignalingConnectionInfo info;
    // The 5 is a marker: reading 0 afterwards proves that the call writes the field even when it
    // has no estimate to give.
    info.ping_us = 5;
    NpSignaling_GetConnectionInfo(service_.Other(3).UserId(), &info, kSignalingInfoPing);
    EXPECT_EQ(info.ping_us, 0u);
    NpSignaling_GetConnectionInfo(member_->UserId(), &info, kSignalingInfoPeer);
    EXPECT_EQ(info.peer, member_->UserId());
    EXPECT_EQ(info.kind, 5);
}

TEST_F(Signaling, ActivatingAnotherRoomGreetsNobody) {
    manager_.Activate(&heard_);
    // The call returns 0 for a room this machine is not in, so the result alone does not tell
    // whether a room was taken up. RoomId does: it stays at kSignalingNone.
    EXPECT_EQ(manager_.ActivateRoom(SignalingRoomRecord_Make(std::to_string(lobby_ + 1))), 0);
    EXPECT_EQ(manager_.RoomId(), kSignalingNone);
    EXPECT_TRUE(Take(other_, kGreetingChannel).empty());
}

TEST_F(Signaling, OnlyTheActiveManagerReleasesTheTableAndAnInactiveTableReachesNobody) {
    CSessionSignalingManager idle;
    manager_.Activate(&heard_);
    // The table is shared by the managers. A release from one that is not active is refused with
    // -1 and leaves both the registered manager and its context in place.
    EXPECT_EQ(idle.ReleaseContext(), -1);
    EXPECT_EQ(SignalingTable_Manager(), &manager_);
    EXPECT_EQ(SignalingTable_ActiveContext(), 1);
    Signaling_RaiseContact(lobby_, member_->UserId());
    const std::string peer = std::to_string(member_->UserId()), room = std::to_string(lobby_);
    // One contact gives four calls in a fixed order: the data with the room and peer, the bare
    // context, then the peer named and established.
    EXPECT_EQ(heard_.heard, (std::vector<std::string>{"data " + room + " " + peer, "context",
                                                      "named " + room + " " + peer,
                                                      "established " + room + " " + peer}));
    manager_.Deactivate();
    EXPECT_EQ(SignalingTable_Manager(), nullptr);
    // The same contact is raised again with no manager registered. The count stays at the four
    // lines from before, so nothing was delivered.
    Signaling_RaiseContact(lobby_, member_->UserId());
    EXPECT_EQ(heard_.heard.size(), 4u);
}

TEST_F(Signaling, AGreetingIsRequestedThenEstablishedAndItsAnswerEstablishes) {
    Publish("local");
    manager_.Activate(&heard_);
    const std::string peer = std::to_string(member_->UserId()), room = std::to_string(lobby_);
    // The member greets this machine: requested (with the own id), the
    // answer, then established with the room's id.
    const uint8_t zero[4] = {};
    ASSERT_EQ(other_.SendMessageToUser(own_, kGreetingChannel, kPeerSendReliable, zero, 4), PeerResult::Ok);
    PumpUntilHeard(4);
    // The data line carries this machine's own id where a contact raised directly carries the
    // room. The named and established lines carry the room in both cases.
    EXPECT_EQ(heard_.heard, (std::vector<std::string>{"data " + std::to_string(own_) + " " + peer, "context",
                                                      "named " + room + " " + peer,
                                                      "established " + room + " " + peer}));
    // Answers travel on a channel of their own, so this cannot pick up a greeting by mistake. The
    // answer is four zero bytes, like the greeting.
    const std::vector<PeerMessage> answer = Take(other_, kGreetingAnswerChannel);
    ASSERT_EQ(answer.size(), 1u);
    EXPECT_EQ(answer[0].bytes, std::vector<uint8_t>(4, 0));
    // This machine greets the room; the member's answer establishes it.
    heard_.heard.clear();
    // The log was cleared first because PumpUntilHeard counts from its start; the four old lines
    // would end the wait for three at once.
    EXPECT_EQ(manager_.ActivateRoom(SignalingRoomRecord_Make(std::to_string(lobby_))), 0);
    EXPECT_TRUE(manager_.IsRoom(lobby_));
    ASSERT_EQ(Take(other_, kGreetingChannel).size(), 1u);
    ASSERT_EQ(other_.SendMessageToUser(own_, kGreetingAnswerChannel, kPeerSendReliable, zero, 4), PeerResult::Ok);
    PumpUntilHeard(3);
    // There is no data line this time: the contact began with this machine's own greeting, so the
    // member's answer leads straight to context, named and established.
    EXPECT_EQ(heard_.heard, (std::vector<std::string>{"context", "named " + room + " " + peer,
                                                      "established " + room + " " + peer}));
}

}  // namespace

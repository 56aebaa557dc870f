// The peer ping manager on the session manager's own ping signaling, over a
// lobby service on loopback: this machine (the store's user) lists the rooms
// other players host, and the manager measures the line to each owner from
// the location the owner published in its room, as the room list asks it.
#include "net/peer_ping_manager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>
#include <string>

#include "net/matchmaking/session_manager.h"
#include "platform/store/ping_estimates.h"
#include "services/game_session_requests.h"
#include "services/lobby_data.h"
#include "store_test_service.h"

namespace {

constexpr const char* kOwnerKey = "RoomPropertyKey_OwnerId";
constexpr const char* kLocationKey = "RoomPropertyKey_PingLocation";

class RoomOwnerLine : public StoreServiceTest {
protected:
    void SetUp() override {
        StoreServiceTest::SetUp();
        // This machine is in no room of its own: it lists the others'.
        GameSession_ForgetLobby();
        PingEstimates table;
        std::string error;
        ASSERT_TRUE(PingEstimates_Parse("default=30,local/far=128", &table, &error)) << error;
        StorePing_Configure(table);
        // As the network service registers it when it opens.
        ping_.SetOwner(&session_.PingSignaling(), &session_.JoinedRoom());
        session_.PingSignaling().Follow(&ping_);
        session_.SetOwner(0x100);
    }
    void TearDown() override {
        session_.PingSignaling().Follow(nullptr);
        StorePing_Configure(PingEstimates());
    }
    // Player n hosts a room that names it as the owner, with a published
    // location unless it is null.
    uint64_t Host(uint64_t n, const char* location) {
        LobbyClient& owner = service_.Other(n);
        const uint64_t lobby = StoreMakeLobby(owner, 2);
        owner.SetLobbyData(lobby, kOwnerKey, std::to_string(owner.UserId()));
        if (location) owner.SetLobbyData(lobby, kLocationKey, location);
        EXPECT_TRUE(StoreRefreshLobby(owner, lobby));
        return owner.UserId();
    }
    // This machine's room search: the lobbies it lists.
    void List(size_t rooms) {
        int32_t found = -1;
        StoreSdk_Lobby()->RequestLobbyList([&](const LobbyMatchListResult& r) { found = int32_t(r.count); });
        ASSERT_TRUE(StorePumpUntil([&] { return found >= 0; }));
        ASSERT_EQ(size_t(found), rooms);
    }
    // A game frame: the network service's tick steps the manager, then the
    // session manager's tick answers what the listing can.
    void Frame() {
        ping_.Update();
        session_.Tick();
    }
    // Frames until the query to peer ends; the frames it took.
    int32_t Query(uint64_t peer) {
        ping_.StartQuery(PingPeerAddress_Of(peer));
        int32_t frames = 0;
        while (!ping_.IsQueryDone() && frames < 2 * kPingQueryFrames) {
            Frame();
            ++frames;
        }
        return frames;
    }

    CSessionManager session_;
    PeerPingManager ping_;
};

TEST_F(RoomOwnerLine, AListedOwnersLineIsTheTablesEstimateToTheLocationItPublished) {
    const struct {
        const char* what;
        const char* location;  // null: none published
        int32_t error, ping, quality;
    } cases[] = {
        {"a location the table names", "far", 0, 128, 100},
        {"a location the table does not name", "elsewhere", 0, 30, 100},
        {"no location", nullptr, kPingQueryError, 0, 0},
        {"an overlong location", "x12345678901234567890123456789012345678901234567890123456789012345", kPingQueryError,
         0, 0},
    };
    uint64_t owners[std::size(cases)];
    for (size_t i = 0; i < std::size(cases); ++i) owners[i] = Host(2 + i, cases[i].location);
    List(std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        EXPECT_LE(Query(owners[i]), 3) << c.what << ": answered by the listing, not given up";
        const PeerPingManager::Query query = ping_.QueryState();
        EXPECT_EQ(query.error, c.error) << c.what;
        EXPECT_NE(query.step_code, kPingStepTimedOut) << c.what;
        int32_t ping = -1, quality = -1;
        ping_.GetQueryResult(&ping, &quality);
        EXPECT_EQ(ping, c.ping) << c.what;
        EXPECT_EQ(quality, c.quality) << c.what;
    }
}

TEST_F(RoomOwnerLine, AnOwnerThatNeverAnswersIsGivenUpAfterItsFramesAndOneLostIsClosed) {
    const uint64_t listed = Host(2, "far");
    List(1);
    // Nobody this machine listed or shares a lobby with.
    EXPECT_EQ(Query(kLobbyUserIdBase | 9), kPingQueryFrames + 1);
    EXPECT_EQ(ping_.QueryState().error, kPingQueryError);
    EXPECT_EQ(ping_.QueryState().step_code, kPingStepTimedOut);
    // The owner's connection is lost before the listing answers: the lost
    // event of a room other than the joined one reaches the manager through
    // the session manager, and the query ends as failed.
    ping_.StartQuery(PingPeerAddress_Of(listed));
    session_.OnPeerLost(1, StoreSdk_Lobby()->UserId(), listed);
    Frame();
    EXPECT_TRUE(ping_.IsQueryDone());
    EXPECT_EQ(ping_.QueryState().error, kPingQueryError);
    // An address that names nobody, or this machine, fails at once.
    for (const uint64_t nobody : {uint64_t(0), StoreSdk_Lobby()->UserId()}) {
        EXPECT_EQ(Query(nobody), 1) << nobody;
        EXPECT_EQ(ping_.QueryState().error, kPingQueryError) << nobody;
    }
}

// A location is a short text: one longer than the bound is no location,
// whether the environment or another machine's lobby data gives it.
TEST(PingLocationText, AnOverlongLocationIsRefusedAndReadsAsNone) {
    const std::string longest(kPingLocationMaxChars, 'x'), overlong(kPingLocationMaxChars + 1, 'x');
    setenv("TALVORIN_PING_LOCATION", overlong.c_str(), 1);
    std::string error;
    EXPECT_FALSE(StorePing_ConfigureFromEnvironment(&error));
    EXPECT_FALSE(error.empty());
    setenv("TALVORIN_PING_LOCATION", longest.c_str(), 1);
    EXPECT_TRUE(StorePing_ConfigureFromEnvironment(&error)) << error;
    EXPECT_EQ(StorePing_LocalLocation(), longest);
    unsetenv("TALVORIN_PING_LOCATION");
    EXPECT_EQ(StorePing_EstimateFromLocalHost(longest), 30) << "unknown to the table: the default";
    EXPECT_EQ(StorePing_EstimateFromLocalHost(overlong), -1);
    StorePing_Configure(PingEstimates());
}

}  // namespace

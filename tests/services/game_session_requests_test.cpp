// Game sessions created, joined and left through the request objects, on a
// real lobby service with other players' clients beside the store's, on each
// storage back-end (with PostgreSQL the sessions cross service processes).
#include "services/game_session_requests.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>

#include "store_backends.h"

namespace {

int g_callerRecord = 0;

class GameSessions : public StoreBackendTest {
protected:
    int32_t Run(WebApiRequest& request) { return StoreRunRequest(request); }
    uint64_t LobbyOf(LobbyClient& owner, int32_t limit) { return StoreMakeLobby(owner, limit); }
    bool Joins(LobbyClient& client, uint64_t lobby) { return StoreEnterLobby(client, lobby); }
    // Whether another client reads every key's value of the lobby's data
    // once it has asked again. The request's writes reach the owner's service
    // as messages that return nothing, and another service process reads
    // them once written: the client asks again until all are there, for at
    // most a few seconds.
    template <typename Expected>
    bool DataSeenBy(LobbyClient& client, uint64_t lobby, const Expected& expected) {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        for (;;) {
            EXPECT_TRUE(StoreRefreshLobby(client, lobby));
            bool all = true;
            for (const auto& e : expected) all = all && client.GetLobbyData(lobby, e.key) == e.value;
            if (all || std::chrono::steady_clock::now() > limit) return all;
        }
    }
};

TEST_P(GameSessions, CreatePrepareRefusesBadSettings) {
    struct Case {
        int32_t members, spectators;
        const char* roomType;
        bool starts;
    };
    const Case cases[] = {
        {4, 60, "PLAYER_MATCH", true}, {4, 61, "PLAYER_MATCH", false}, {0, 2, "PLAYER_MATCH", false},
        {2, 0, "", false},
    };
    for (const Case& c : cases) {
        CreateGameSessionRequest request;
        request.SetSettings(&g_callerRecord);
        request.SetSessionKind(3);
        request.SetMaxMembers(c.members);
        request.SetMaxSpectators(c.spectators);
        request.SetRoomType(c.roomType);
        const int32_t state = Run(request);
        EXPECT_EQ(state == kWebApiSuccess, c.starts) << c.members << "+" << c.spectators << " " << c.roomType;
        if (!c.starts) {
            EXPECT_EQ(state, kWebApiCannotStart);
        }
        request.Finish();
    }
}

TEST_P(GameSessions, CreateWritesTheSearchDataOthersRead) {
    CreateGameSessionRequest request;
    request.SetSettings(&g_callerRecord);
    request.SetSessionKind(3);
    request.SetMaxMembers(2);
    request.SetRoomType("RANK_MATCH");
    const uint8_t custom[3] = {0x01, 0xAB, 0x00};
    request.SetCustomData1(custom, sizeof custom);
    request.IntAttributes()[2] = SessionIntAttribute{1, -5};
    auto& strings = request.StringAttributes();
    strings[0].set = 1;
    std::strcpy(strings[0].value, "abc");
    ASSERT_EQ(Run(request), kWebApiSuccess);
    const uint64_t lobby = std::stoull(request.SessionId());
    EXPECT_TRUE(LobbyId_IsLobby(lobby));
    EXPECT_EQ(GameSession_CurrentLobby(), lobby);

    LobbyClient& other = service_.Other(2);
    struct Expect {
        const char* key;
        std::string value;
    };
    const Expect expected[] = {
        {"RoomSearchKey_MaxMemberNum", "2"},
        {"RoomSearchKey_MaxSpectatorNum", "0"},
        {"RoomSearchKey_CustomData1", "01ab00"},
        {"RoomSearchKey_CustomData2", ""},
        {"RoomSearchKey_RoomType", "RANK_MATCH"},
        {"RoomSearchKey_SearchAttributes_Int_9", "-5"},
        {"RoomSearchKey_SearchAttributes_Int_7", ""},
        {"RoomSearchKey_SearchAttributes_String_27", "616263" + std::string(124, '0')},
        {"RoomPropertyKey_OwnerId", std::to_string(kLobbyUserIdBase | 1)},
        {"RoomPropertyKey_PingLocation", "local"},
    };
    EXPECT_TRUE(DataSeenBy(other, lobby, expected));
    for (const Expect& e : expected) EXPECT_EQ(other.GetLobbyData(lobby, e.key), e.value) << e.key;
    request.Finish();
}

TEST_P(GameSessions, JoiningAFullSessionFails) {
    LobbyClient& owner = service_.Other(2);
    const uint64_t open = LobbyOf(owner, 2);
    JoinGameSessionRequest join;
    join.SetCaller(&g_callerRecord);
    join.SetSessionId(std::to_string(open));
    EXPECT_EQ(Run(join), kWebApiSuccess);
    EXPECT_EQ(GameSession_CurrentLobby(), open);
    join.Finish();

    // A lobby that two others fill: the store's client is the third, told
    // apart from other refusals.
    const uint64_t full = LobbyOf(owner, 2);
    ASSERT_TRUE(Joins(service_.Other(3), full));
    join.SetSessionId(std::to_string(full));
    EXPECT_EQ(Run(join), kWebApiSessionFull);
    EXPECT_EQ(GameSession_CurrentLobby(), 0u);
    join.Finish();
}

TEST_P(GameSessions, LeavingNeedsALobbyId) {
    LeaveGameSessionRequest empty;
    EXPECT_EQ(Run(empty), kWebApiCannotStart);
    LeaveGameSessionRequest notALobby;
    notALobby.SetSessionId(std::to_string(kLobbyUserIdBase | 2));
    EXPECT_EQ(Run(notALobby), kWebApiStoreRefused);
    notALobby.Finish();
}

INSTANTIATE_TEST_SUITE_P(Backends, GameSessions, ::testing::Values(StoreBackend::Sqlite, StoreBackend::Postgres),
                         StoreBackend_Name);

}  // namespace

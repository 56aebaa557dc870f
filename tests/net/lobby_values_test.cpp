// The lobby search values a room is made with, written and read back and
// searched for through a real lobby service.
#include "net/rooms/lobby_values.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "store_test_service.h"

namespace {

int g_creator = 0;

NetLobbyMatchValues MatchValues(int32_t search, int32_t low, int32_t high) {
    NetLobbyMatchValues values;
    values.Set(search, low, high);
    values.match = 2;
    values.matchSet = true;
    return values;
}

class LobbyValues : public StoreServiceTest {
protected:
    // A lobby of another player's that carries values as its search
    // attributes, once the service holds them.
    uint64_t OthersRoom(uint64_t player, const LobbyIntValues& values) {
        LobbyClient& client = service_.Other(player);
        const uint64_t lobby = StoreMakeLobby(client, 2);
        for (size_t i = 0; i < values.size(); ++i) {
            // Index 0 is attribute number 7, so index 2 is written under the key ending in Int_9.
            // Unset slots get no key at all.
            if (!values[i].set) continue;
            const std::string key =
                "RoomSearchKey_SearchAttributes_Int_" + std::to_string(int32_t(i) + kLobbyFirstIntNumber);
            EXPECT_TRUE(client.SetLobbyData(lobby, key, std::to_string(values[i].value)));
        }
        EXPECT_TRUE(StoreRefreshLobby(client, lobby));
        return lobby;
    }
};

TEST_F(LobbyValues, ACreatedLobbyCarriesValuesSevenToThirteen) {
    const LobbyIntValues values = NetLobby_CreationValues(true, 1, false, MatchValues(5, 3, 7), 1, 5, 44);
    // Numbers 7 to 13 in order: the version key, the match value 2, the search value with its low
    // and high, then 6 for mode word 1 with 5, and the last argument 44.
    const int32_t expected[] = {61, 2, 5, 3, 7, 6, 44};
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(values[i].set, 1) << i + 7;
        EXPECT_EQ(values[i].value, expected[i]) << i + 7;
    }
    EXPECT_EQ(values[7].set, 0) << "nothing past 13";
    EXPECT_EQ(NetLobby_CreationValues(false, 1, true, MatchValues(5, 3, 7), 2, 5, 0)[5].value, 0)
        << "12 is 0 for another mode word";
    EXPECT_EQ(NetLobby_CreationValues(false, 1, true, MatchValues(5, 3, 7), 2, 5, 0)[0].value, 104)
        << "unranked on a beta branch";

    CreateGameSessionRequest create;
    create.SetSettings(&g_creator);
    create.SetSessionKind(1);
    create.SetMaxMembers(2);
    create.SetRoomType("RANK_MATCH");
    // The same values now go through the service: written with the creation, then read back by
    // session id, so the slot numbering must match on both paths.
    create.IntAttributes() = values;
    ASSERT_EQ(StoreRunRequest(create), kWebApiSuccess);
    GameSessionsReadRequest read;
    read.SetSessionIds({create.SessionId()});
    ASSERT_TRUE(read.SetResponseFlags(
        kSessionReadOwner | kSessionReadMaxMembers | kSessionReadMembers | kSessionReadAttributes, 2));
    ASSERT_EQ(StoreRunRequest(read), kWebApiSuccess);
    ASSERT_EQ(read.Found().size(), 1u);
    for (size_t i = 0; i < std::size(expected); ++i) EXPECT_EQ(read.Found()[0]->ints[i].value, expected[i]) << i + 7;
}

TEST_F(LobbyValues, AMatchmakingSearchFindsTheLobbiesWhoseRangesMeetItsOwn) {
    struct Room {
        const char* what;
        bool ranked;
        int32_t search, low, high;
        bool found;
    };
    // Our own values are search 5, low 4, high 6. A room is found when its range holds 5 and its
    // search value lies in 4 to 6, ends included: the third room has its high at our 5 and its
    // search value at our low 4. The rows not found break one condition each; the second room's
    // low 6 is above 5, the last room's search value 8 is above 6.
    const Room rooms[] = {
        {"ranges meet", true, 5, 3, 7, true},
        {"its low is above our search value", true, 6, 6, 6, false},
        {"every bound just met", true, 4, 2, 5, true},
        {"another version key", false, 5, 3, 7, false},
        {"its search value above our high", true, 8, 2, 9, false},
    };
    std::vector<std::string> expected;
    uint64_t player = 2;
    for (const Room& r : rooms) {
        const NetLobbyMatchValues values = MatchValues(r.search, r.low, r.high);
        const uint64_t lobby = OthersRoom(player++, NetLobby_CreationValues(r.ranked, 1, false, values, 0, 0, 0));
        if (r.found) expected.push_back(std::to_string(lobby));
    }
    SessionSearchRequest search;
    const NetLobbyMatchValues own = MatchValues(5, 4, 6);
    ASSERT_TRUE(NetLobby_SetSearchConditions(NetLobby_MatchmakingConditions(true, 1, false, own), &search));
    search.SetSearchIndex("RANK_MATCH");
    ASSERT_EQ(StoreRunRequest(search), kWebApiSuccess);
    std::vector<std::string> found = search.Results();
    // Both lists are sorted the same way because the order of the results is not part of the
    // check; equality also proves that the other three lobbies stayed out.
    std::sort(found.begin(), found.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(found, expected);

    EXPECT_FALSE(NetLobby_SetSearchConditions(std::vector<LobbyCondition>(12), &search)) << "more than the list takes";
}

TEST(LobbyRoomValues, TheRoomsRuleWordsOutsideOneToFourAreFive) {
    NetRoomSetting setting;
    setting.rule0 = 0;
    setting.rule1 = 2;
    setting.rule2 = 4;
    setting.rule3 = 9;
    // The first value is the version key built from the first argument plus 2, here 1 + 2 = 3, and
    // 0 + 2 = 2 in the last check. The four rules follow: 0 and 9 fall outside 1 to 4 and turn
    // into 5, while 2 and 4 pass unchanged.
    const LobbyIntValues values = NetLobby_RoomValues(1, 2, false, setting);
    const int32_t expected[] = {NetLobby_VersionKey(3, 2, false), 5, 2, 4, 5};
    for (size_t i = 0; i < std::size(expected); ++i) EXPECT_EQ(values[i].value, expected[i]) << i + 7;
    EXPECT_EQ(values[5].set, 0);
    EXPECT_EQ(NetLobby_RoomValues(0, 2, false, setting)[0].value, NetLobby_VersionKey(2, 2, false));
}

}  // namespace

// Rooms searched for and read through the request objects, on a real lobby
// service with other players' clients beside the store's.
#include "net/matchmaking/session_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "store_test_service.h"

namespace {

// Makes lobbies on a test lobby service, through the store's own client and those of other
// players, then searches or reads them with request objects and checks what comes back. The lobby
// helpers publish data under the keys the requests look at, and refresh the lobby before returning
// its id, because a request can only find what the service already holds. The search tests cover
// conditions and result limits; the read tests cover how lobby text becomes a record of bounded
// size, and when a room is refused instead.
class SessionSearch : public StoreServiceTest {
protected:
    int32_t Run(WebApiRequest& request) { return StoreRunRequest(request); }
    // A lobby of client's with this data, once the service holds it.
    uint64_t LobbyWith(LobbyClient& client, int32_t limit, const std::vector<std::pair<std::string, std::string>>& data) {
        const uint64_t lobby = StoreMakeLobby(client, limit);
        // EXPECT records a failure and goes on; ASSERT would not compile in a function that
        // returns a value.
        for (const auto& [key, value] : data) EXPECT_TRUE(client.SetLobbyData(lobby, key, value));
        EXPECT_TRUE(StoreRefreshLobby(client, lobby));
        return lobby;
    }
    // Carries 1 for attribute 7, so VersionIs(1) finds this room and VersionIs(2) does not.
    uint64_t Room(LobbyClient& client) {
        return LobbyWith(client, 2, {{"RoomSearchKey_MaxMemberNum", "2"}, {"RoomSearchKey_SearchAttributes_Int_7", "1"}});
    }
    // An empty list searches without conditions. The state is written on each call, so a caller
    // can tell a search without hits from a refused one.
    std::vector<std::string> Search(const std::vector<SessionSearchCondition>& conditions, int32_t maxResults,
                                    int32_t* state) {
        SessionSearchRequest request;
        request.ResetConditions();
        for (size_t i = 0; i < conditions.size(); ++i) request.SetCondition(int(i), conditions[i]);
        request.SetSearchIndex("PLAYER_MATCH");
        request.SetMaxResults(maxResults);
        *state = Run(request);
        return request.Results();
    }
    // A condition on attribute 7, the Int_7 key that Room sets. Setting op to 0 afterwards
    // switches it off.
    static SessionSearchCondition VersionIs(int32_t version) {
        SessionSearchCondition c;
        c.op = 1;
        c.attribute = 7;
        c.type = 1;
        c.intValue = version;
        return c;
    }
};

TEST_F(SessionSearch, MaxResultsOutsideOneToFiftyIsTwenty) {
    // A value out of range falls back to 20 and is not clamped: 51 gives 20, not 50. The bounds 1
    // and 50 themselves are kept.
    const std::pair<int32_t, int32_t> cases[] = {{0, 20}, {51, 20}, {50, 50}, {1, 1}, {-3, 20}};
    for (const auto& [given, stored] : cases) {
        SessionSearchRequest request;
        request.SetMaxResults(given);
        EXPECT_EQ(request.MaxResults(), stored) << given;
    }
}

TEST_F(SessionSearch, AtMostTwentyOfOthersRoomsAreReported) {
    // Made first and with a matching attribute, so the search meets this lobby among its first
    // results.
    const uint64_t own = LobbyWith(*StoreSdk_Lobby(), 2, {{"RoomSearchKey_SearchAttributes_Int_7", "1"}});
    std::vector<std::string> others;
    // Users 2 to 36 make one room each. These 35 exceed what is reported, even though the search
    // asks for 50.
    for (uint64_t n = 2; n < 2 + 35; ++n) others.push_back(std::to_string(Room(service_.Other(n))));
    int32_t state = 0;
    const std::vector<std::string> found = Search({VersionIs(1)}, 50, &state);
    EXPECT_EQ(state, kWebApiSuccess);
    // The service lists lobbies in the order they were made: the own one is
    // among the twenty looked at, and skipped.
    EXPECT_EQ(found.size(), 19u);
    EXPECT_EQ(std::count(found.begin(), found.end(), std::to_string(own)), 0);
    for (const std::string& id : found) EXPECT_NE(std::find(others.begin(), others.end(), id), others.end()) << id;
}

TEST_F(SessionSearch, ConditionsFilterAndAnUnknownTypeSendsNothing) {
    const uint64_t room = Room(service_.Other(2));
    int32_t state = 0;
    // No match is still a success, with an empty list.
    EXPECT_EQ(Search({VersionIs(2)}, 20, &state).size(), 0u);
    EXPECT_EQ(state, kWebApiSuccess);
    SessionSearchCondition unused = VersionIs(2);
    unused.op = 0;
    // The room holds 1 and the condition asks for 2, yet the room is found, because op 0 takes the
    // condition out of the search.
    EXPECT_EQ(Search({unused}, 20, &state), std::vector<std::string>{std::to_string(room)});
    // The broken list fails before its good filter reaches the client, so
    // the next search is not narrowed by it.
    SessionSearchCondition broken = VersionIs(1);
    broken.type = 4;
    // The good condition comes first, so it would already have been passed on if conditions were
    // sent while the list was still being checked.
    EXPECT_TRUE(Search({VersionIs(2), broken}, 20, &state).empty());
    EXPECT_EQ(state, kWebApiStoreRefused);
    EXPECT_EQ(Search({}, 20, &state), std::vector<std::string>{std::to_string(room)});
}

TEST_F(SessionSearch, ReadFillsAnsweredRoomsWithBoundedData) {
    // This client is configured here so that its display name is known and can be compared with
    // ownerName below.
    LobbyClientConfig config;
    config.user = kLobbyUserIdBase | 2;
    config.secret = std::string(kLobbySecretBytes, 'b');
    config.name = "Bob";
    PeerEndpoint at;
    ASSERT_TRUE(PeerEndpoint_Parse(service_.settings["TALVORIN_LOBBY_SERVICE"], &at));
    // Only the port is taken from the parsed endpoint.
    config.service_port = at.port;
    LobbyClient owner(config);
    // 5000 hex digits stand for 2500 bytes of 0xaa, too long for a string attribute and for a
    // custom data block. The two react differently: the string is cut to 64 bytes, the block is
    // dropped whole.
    const std::string longHex(5000, 'a');
    const uint64_t room = LobbyWith(owner, 4,
                                    {{"RoomSearchKey_MaxMemberNum", "4"},
                                     {"RoomPropertyKey_OwnerId", std::to_string(owner.UserId())},
                                     {"RoomSearchKey_SearchAttributes_Bool_17", "5"},
                                     {"RoomSearchKey_SearchAttributes_Int_8", "-5"},
                                     {"RoomSearchKey_SearchAttributes_String_27", Session_HexText("abc", 3)},
                                     {"RoomSearchKey_SearchAttributes_String_28", longHex},
                                     {"RoomSearchKey_CustomData1", longHex},
                                     {"RoomSearchKey_CustomData2", "0a0b"}});
    GameSessionsReadRequest request;
    // The first id is no lobby: the store refuses its data request.
    request.SetSessionIds({"12", std::to_string(room)});
    // The last argument is how many members a record can hold.
    ASSERT_TRUE(request.SetResponseFlags(kSessionReadOwner | kSessionReadMaxMembers | kSessionReadMembers |
                                             kSessionReadCustomData1 | kSessionReadCustomData2 |
                                             kSessionReadAttributes,
                                         4));
    ASSERT_EQ(Run(request), kWebApiSuccess);
    const std::vector<const GameSessionRecord*> found = request.Found();
    ASSERT_EQ(found.size(), 1u);
    // Records keep the order of the requested ids, so the room sits at index 1 behind the refused
    // one. Found skips that one and points into the request's own list, so the request must
    // outlive the pointers.
    EXPECT_EQ(found[0], &request.Records()[1]);
    const GameSessionRecord& record = *found[0];
    EXPECT_EQ(record.maxMembers, 4);
    EXPECT_EQ(record.owner, owner.UserId());
    EXPECT_EQ(record.ownerName, "Bob");
    ASSERT_EQ(record.members.size(), 1u);
    EXPECT_EQ(record.bools[0].set, 1);
    // The stored 5 is read as 1; the number itself is not kept.
    EXPECT_EQ(record.bools[0].value, 1);
    // Missing: set with 0. Negative: not set.
    EXPECT_EQ(record.ints[0].set, 1);
    // This lobby has no key for ints[0]; the -5 of Int_8 belongs to ints[1].
    EXPECT_EQ(record.ints[0].value, 0);
    EXPECT_EQ(record.ints[1].set, 0);
    EXPECT_STREQ(record.strings[0].value, "abc");
    // Building a string from the field also shows that the text ends after its 64 bytes.
    EXPECT_EQ(std::string(record.strings[1].value), std::string(64, '\xaa'));
    // Custom data longer than its block is no custom data: the room is
    // marked, not read in part.
    EXPECT_FALSE(record.customDataValid);
    EXPECT_EQ(record.customData1Size, 0);
    EXPECT_EQ(record.customData1[0], 0);
    // The second block is still decoded although the record's custom data is marked invalid:
    // "0a0b" gives the two bytes 0x0a and 0x0b.
    EXPECT_EQ(record.customData2Size, 2);
    EXPECT_EQ(record.customData2[1], 0x0b);
}

TEST_F(SessionSearch, ReadFailsOnRoomsThatDoNotFitTheRecord) {
    LobbyClient& owner = service_.Other(2);
    // Without the RoomSearchKey_MaxMemberNum key the read fails; the limit of 2 given to the lobby
    // itself does not stand in for it.
    const uint64_t noLimit = LobbyWith(owner, 2, {});
    LobbyClient& second = service_.Other(3);
    const uint64_t crowded = LobbyWith(second, 3, {{"RoomSearchKey_MaxMemberNum", "3"}});
    // The creator and this client make two members, so a capacity of 1 is too small and 2 just
    // fits. Capacity is measured against the members present, not the room's maximum of 3.
    ASSERT_TRUE(StoreEnterLobby(service_.Other(4), crowded));
    struct Case {
        uint64_t lobby;
        int32_t capacity;
        int32_t state;
    };
    const Case cases[] = {{noLimit, 4, kWebApiDataMissing}, {crowded, 1, kWebApiDataMissing}, {crowded, 2, kWebApiSuccess}};
    for (const Case& c : cases) {
        GameSessionsReadRequest request;
        request.SetSessionIds({std::to_string(c.lobby)});
        ASSERT_TRUE(request.SetResponseFlags(kSessionReadOwner | kSessionReadMaxMembers | kSessionReadMembers, c.capacity));
        EXPECT_EQ(Run(request), c.state) << c.lobby << " " << c.capacity;
    }
    // No ids were set on this request, and setting its flags fails; the requests above set their
    // ids first.
    GameSessionsReadRequest empty;
    EXPECT_FALSE(empty.SetResponseFlags(kSessionReadOwner, 1));
}

}  // namespace

// The player session's join, read and leave, and the room search that
// reads what it finds, on a real lobby service.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/matchmaking/game_session_search.h"
#include "net/matchmaking/player_session.h"
#include "store_test_service.h"

namespace {

// Stands for a signed-in user; the tests rely on its not being 0, which the session and the search
// refuse as no user.
constexpr uintptr_t kUser = 0x100;

// The rooms belong to other players' clients, while the session and the search under test run as
// this machine's user. Requests finish over several frames, so the helpers pump the store until
// they are done.
class PlayerSessionSearch : public StoreServiceTest {
protected:
    // A room of player n with this version attribute and custom data.
    uint64_t Room(uint64_t n, int32_t version, const std::string& custom = "") {
        LobbyClient& client = service_.Other(n);
        const uint64_t lobby = StoreMakeLobby(client, 2);
        EXPECT_TRUE(client.SetLobbyData(lobby, "RoomSearchKey_MaxMemberNum", "2"));
        // PickJoinTarget tells a player's own rooms by this owner id, so it must be the full user
        // id and not just n.
        EXPECT_TRUE(client.SetLobbyData(lobby, "RoomPropertyKey_OwnerId", std::to_string(kLobbyUserIdBase | n)));
        // Search filters on this same attribute, number 7.
        EXPECT_TRUE(client.SetLobbyData(lobby, "RoomSearchKey_SearchAttributes_Int_7", std::to_string(version)));
        if (!custom.empty()) EXPECT_TRUE(client.SetLobbyData(lobby, "RoomSearchKey_CustomData1", custom));
        EXPECT_TRUE(StoreRefreshLobby(client, lobby));
        return lobby;
    }
    // Ticks as the frames do until pred holds.
    bool TickUntil(PlayerSessionManager& session, const std::function<bool()>& pred) {
        // The session moves on in its own Tick, so each round steps it before pred looks at it.
        return StorePumpUntil([&] {
            session.Tick();
            return pred();
        });
    }
    // Searches rooms of the version and reads them; the search's result.
    int32_t Search(GameSessionSearch& search, int32_t version) {
        // The order matters: Prepare hands out the request to fill in, the fetch parameters
        // follow, and Start refuses to run without either.
        SessionSearchRequest* request = search.Prepare();
        SessionSearchCondition condition;
        condition.op = 1;
        condition.attribute = 7;
        condition.type = 1;
        condition.intValue = version;
        request->SetCondition(0, condition);
        request->SetSearchIndex("PLAYER_MATCH");
        search.SetFetchParameters(kSessionReadOwner | kSessionReadMaxMembers | kSessionReadMembers, 2);
        EXPECT_EQ(search.Start(), 0);
        // Poll is true while the search runs, so the result is read once it turns false.
        EXPECT_TRUE(StorePumpUntil([&] { return !search.Poll(); }));
        return search.Result();
    }
};

// Keeps a copy of each read's data, so the test can count the reads and look at the bytes after
// the session has been left.
struct ReadData : PlayerSessionObserver {
    void OnPlayerSessionRead(const GetPlayerSessionRequest& request) override { reads.push_back(request.Data()); }
    std::vector<std::vector<uint8_t>> reads;
};

TEST_F(PlayerSessionSearch, ALeaveDuringTheReadRunsAfterIt) {
    const std::string room = std::to_string(Room(2, 1, "01ab00"));
    PlayerSessionManager session;
    ReadData observer;
    session.SetOwner(kUser);
    session.SetObserver(&observer);
    ASSERT_TRUE(session.PrepareJoin());
    session.JoinRequest()->SetSessionId(room);
    session.JoinRequest()->SetType(1);
    ASSERT_TRUE(session.StartJoin());
    // The join runs over several ticks. Busy ends on failure too, so the state is checked next.
    ASSERT_TRUE(TickUntil(session, [&] { return !session.Busy(); }));
    ASSERT_EQ(session.State(), kPlayerSessionIn);
    EXPECT_EQ(session.SessionId(), room);

    ASSERT_TRUE(session.PrepareGetSession());
    session.ReadRequest()->SetSessionId(room);
    ASSERT_TRUE(session.StartGetSession());
    ASSERT_EQ(session.State(), kPlayerSessionReading);
    // Refused while the read runs; the leave waits for it.
    EXPECT_FALSE(session.PrepareJoin());
    EXPECT_EQ(session.Error(), kPlayerSessionErrBusy);
    // Leave returns true though it is only noted: the state stays at reading until the read has
    // ended.
    EXPECT_TRUE(session.Leave());
    EXPECT_TRUE(session.LeaveRequested());
    EXPECT_EQ(session.State(), kPlayerSessionReading);
    EXPECT_FALSE(session.PrepareGetSession());
    // The refusal has changed: the same running read gave "busy" before the leave was asked for,
    // and now the pending leave is the reason.
    EXPECT_EQ(session.Error(), kPlayerSessionErrLeavePending);
    ASSERT_TRUE(TickUntil(session, [&] { return session.State() == kPlayerSessionLeft; }));
    // The observer got the read even though the leave was already waiting, so the leave did not
    // cut it off.
    ASSERT_EQ(observer.reads.size(), 1u);
    const std::vector<uint8_t>& data = observer.reads[0];
    ASSERT_EQ(data.size(), kPlayerSessionDataBytes);
    // The six hex digits of the custom data come back as the three bytes 01 ab 00, behind the two
    // bytes 00 06.
    EXPECT_EQ(std::vector<uint8_t>(data.begin(), data.begin() + 5), (std::vector<uint8_t>{0x00, 0x06, 0x01, 0xab, 0x00}));
    EXPECT_FALSE(session.HasSession());
    // The completed leave has cleared the error that the refused calls above had set.
    EXPECT_EQ(session.Error(), 0);
    EXPECT_TRUE(session.LastSessionId().empty());
}

TEST_F(PlayerSessionSearch, RefusedAndFailedPlayerSessionOperations) {
    struct Case {
        const char* what;
        uintptr_t owner;
        bool prepare_join;
        bool read;  // a read rather than a join
        int32_t state, error;
    };
    const Case cases[] = {
        {"a join never prepared", kUser, false, false, kPlayerSessionFailed, kPlayerSessionErrNoJoinRequest},
        {"a join without a user", 0, true, false, kPlayerSessionFailed, kPlayerSessionErrNoUser},
        {"a read never prepared", kUser, false, true, kPlayerSessionFailed, kPlayerSessionErrNoReadRequest},
    };
    for (const Case& c : cases) {
        PlayerSessionManager session;
        session.SetOwner(c.owner);
        // Preparing works without a user; the missing user shows when the join is started.
        if (c.prepare_join) ASSERT_TRUE(session.PrepareJoin());
        // A start that fails still returns true. The caller learns of the failure from State and
        // Error.
        EXPECT_TRUE(c.read ? session.StartGetSession() : session.StartJoin()) << c.what;
        EXPECT_EQ(session.State(), c.state) << c.what;
        EXPECT_EQ(session.Error(), c.error) << c.what;
        // A tick does not move the session out of its failed state or retry.
        session.Tick();
        EXPECT_EQ(session.State(), c.state) << c.what;
    }
    // A leave with no session to leave rests in state 8 with its reason.
    PlayerSessionManager session;
    session.SetOwner(kUser);
    EXPECT_TRUE(session.Leave());
    EXPECT_EQ(session.State(), kPlayerSessionLeft);
    // The state is the same as after a real leave, so the error is what tells the two apart.
    EXPECT_EQ(session.Error(), kPlayerSessionErrNoSessionToLeave);
}

TEST_F(PlayerSessionSearch, ASearchThatFindsNothingFetchesNothing) {
    Room(2, 1);
    GameSessionSearch search;
    search.SetOwner(kUser);
    // Result 1 means the search ran to its end, not that it found a room: the only room has
    // version 1.
    EXPECT_EQ(Search(search, 9), 1);
    EXPECT_EQ(search.GetResultCount(), 0u);
    EXPECT_EQ(search.GetResult(0), nullptr);
}

TEST_F(PlayerSessionSearch, AStartNeedsBothFetchParametersAndAUser) {
    GameSessionSearch search;
    search.SetOwner(kUser);
    search.Prepare();
    search.SetFetchParameters(kSessionReadOwner, 0);
    // A prepared request is not enough: the second fetch parameter is 0, which counts as not
    // prepared.
    EXPECT_EQ(search.Start(), kSearchErrNotPrepared);
    // No search was started, so a loop that polls ends at once.
    EXPECT_FALSE(search.Poll());
    search.SetFetchParameters(kSessionReadOwner, 2);
    search.SetOwner(0);
    EXPECT_EQ(search.Start(), kSearchErrNoUser);
    GameSessionSearch unprepared;
    unprepared.SetOwner(kUser);
    unprepared.SetFetchParameters(kSessionReadOwner, 2);
    // User and fetch parameters are set here and only Prepare was left out; the error is the same
    // as for the missing parameter.
    EXPECT_EQ(unprepared.Start(), kSearchErrNotPrepared);
}

TEST_F(PlayerSessionSearch, TheJoinTargetIsNeitherTheJoinedRoomNorOwn) {
    const std::string joined = std::to_string(Room(2, 1));
    const std::string other = std::to_string(Room(3, 1));
    GameSessionSearch search;
    search.SetOwner(kUser);
    ASSERT_EQ(Search(search, 1), 1);
    // Both rooms must be in the results, or the pick below could come out right merely because the
    // joined room was not found.
    ASSERT_EQ(search.GetResultCount(), 2u);
    std::string target = "unchanged";
    EXPECT_EQ(search.PickJoinTarget(joined, kLobbyUserIdBase | 1, &target), 0);
    EXPECT_EQ(target, other);
    // Only the joined room and rooms of the local player (here player 3).
    target = "unchanged";
    // The joined room is passed over as before, and the other now counts as the local player's own
    // because player 3 is its owner. With nothing left to pick, the target string is not touched.
    EXPECT_EQ(search.PickJoinTarget(joined, kLobbyUserIdBase | 3, &target), kSearchErrNoJoinTarget);
    EXPECT_EQ(target, "unchanged");
}

}  // namespace

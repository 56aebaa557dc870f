// The lobby controller, the leave pump and the busy test over scripted
// managers; the room search's passes, its countdown and what it chooses.
#include "online/rooms/lobby_steps.h"

#include <gtest/gtest.h>

#include "battle/records/net_session_state.h"
#include "net/rooms/match_record.h"
#include "online/dialogs/ime_dialog.h"
#include "online/rooms/invite_join.h"
#include "online/rooms/room_search.h"
#include "online/rooms/room_words.h"
#include "net/rooms/room_setting.h"
#include "scripted_managers.h"
#include "services/store_sdk.h"
#include "services/store_text_input.h"

namespace {

// Fixture for code whose state is global: the controller, the search and the invitation live
// outside the test object, so they are reset before each test, and the mode and version are put
// back afterwards. The scripted managers are a member and start fresh with each test. Other
// globals that a test changes are its own to restore.
class LobbyController : public ::testing::Test {
protected:
    void SetUp() override {
        g_NetVersion = 1;
        g_NetSession.modeKind = kNetModeRoom;
        NetLobbySteps_ResetAll();
        NetSessionSearch_Reset();
        NetInviteJoin_Reset();
    }
    void TearDown() override {
        NetLobbySteps_ResetAll();
        NetSessionSearch_Reset();
        g_NetSession.modeKind = kNetOffline;
        g_NetVersion = -1;
    }
    // Frames until the controller ends (or limit); how many.
    int32_t Run(int32_t limit = 100) {
        int32_t frames = 0;
        // The update runs before the managers' tick, and the update that reports the end is not
        // counted. An idle controller also answers true, so calling this without a Begin runs to
        // the limit.
        while (NetLobbySteps_Update() && frames < limit) {
            managers.Tick();
            ++frames;
        }
        return frames;
    }
    GameSessionRecord Room(const std::string& id, uint64_t owner) {
        GameSessionRecord room;
        room.sessionId = id;
        room.owner = owner;
        room.maxMembers = 2;
        room.members = {{owner, "owner"}};
        room.filled = true;
        return room;
    }

    ScriptedManagers managers;
};

TEST_F(LobbyController, SequencesReportTheStepThatFailed) {
    EXPECT_TRUE(NetLobbySteps_Update()) << "an idle controller answers true";
    struct Case {
        const char* what;
        std::function<void()> begin;
        int32_t spoilAt;  // the second pass step's state at which it is made to fail; 0 none
        int32_t failedStep, error;
    };
    // The first two entries spoil a pass step, whose own code -7 comes through unchanged. The last
    // two fail through the managers' code -985, which is not what the controller reports: it gives
    // its own kStepEndedBadly or kStepJoinFailed.
    const Case cases[] = {
        {"the create's second pass step", NetLobbySteps_BeginCreate, kLobbyCreateSecond, kLobbyFailedSecondPass, -7},
        {"the prepare's second pass step", NetLobbySteps_BeginPrepare, kLobbyPrepareSecond, kLobbyFailedSecondPass,
         -7},
        {"the create step", NetLobbySteps_BeginCreate, 0, kLobbyFailedCreate, kStepEndedBadly},
        {"the join step", [] { NetLobbySteps_BeginJoin(0); }, 0, kLobbyFailedJoin, kStepJoinFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NetLobbySteps_ResetAll();
        managers.game.code = -985;
        c.begin();
        if (c.spoilAt) {
            // A pass step that ended with a code.
            while (NetLobbySteps_Get().state != c.spoilAt) NetLobbySteps_Update();
            // Index 1 is the second pass step. Its end is written in by hand once the controller
            // has reached the state that waits on it, so the next update finds a finished step
            // with an error.
            NetLobbySteps_Get().passStep[1].state = 3;
            NetLobbySteps_Get().passStep[1].result = -7;
        }
        Run();
        EXPECT_EQ(NetLobbySteps_Get().state, kLobbyFailed);
        EXPECT_EQ(NetLobbySteps_GetFailedStep(), c.failedStep);
        EXPECT_EQ(NetLobbySteps_GetError(), c.error);
        EXPECT_FALSE(NetLobbySteps_Update());
    }
    managers.game.code = 0;
    // A failed controller stays failed and its update answers false, so it is reset before the
    // successful create.
    NetLobbySteps_ResetAll();
    NetLobbySteps_BeginCreate();
    Run();
    EXPECT_EQ(NetLobbySteps_Get().state, kLobbyFinished);
    EXPECT_EQ(NetLobbySteps_GetFailedStep(), kLobbyFailedNone);
}

TEST_F(LobbyController, AfterAFailureTheBusyTestWaitsForBothLeavesAndTheMatch) {
    managers.gameInSession = true;
    managers.playerInSession = true;
    managers.matchHeld = true;
    managers.game.code = 0;
    NetLobbySteps_Fail(kLobbyFailedJoin, kStepJoinFailed);
    EXPECT_EQ(managers.matchFinished, 1) << "the open match is reported finished";
    int32_t busyFrames = 0;
    // NetLobbySteps_Update is not called in this loop, so both leaves and the match report have to
    // finish through the busy test and the managers' tick alone. The cap of 100 keeps a leave that
    // never ends from hanging the test.
    while (NetLobby_IsBusy() && busyFrames < 100) {
        managers.Tick();
        ++busyFrames;
    }
    EXPECT_GE(busyFrames, 3) << "the leaves and the match report took their frames";
    EXPECT_FALSE(managers.gameInSession);
    EXPECT_FALSE(managers.playerInSession);
    EXPECT_EQ(NetLobbySteps_Get().leaveStep.state, kLeaveIdle) << "an ended leave step goes back to idle";
    EXPECT_EQ(NetLobbySteps_Get().playerLeaveStep.state, kLeaveIdle);
    EXPECT_EQ(NetLobbySteps_Get().leaveStep.result, 0);
}

TEST_F(LobbyController, TheBusyTestWaitsForEachPieceOfOnlineWork) {
    EXPECT_FALSE(NetLobby_IsBusy());
    managers.signaling = true;
    EXPECT_TRUE(NetLobby_IsBusy()) << "a line measurement runs";
    managers.signaling = false;
    managers.pendingWork = true;
    EXPECT_TRUE(NetLobby_IsBusy()) << "the session manager has queued work";
    managers.pendingWork = false;
    StoreSdk_SetOverlayActive(true);
    NetInviteJoin_Start(0);
    EXPECT_TRUE(NetLobby_IsBusy()) << "the store overlay is open";
    StoreSdk_SetOverlayActive(false);
    // Closing the overlay is not enough by itself: the invitation needs this update to reach its
    // end before the lobby counts as idle.
    EXPECT_TRUE(NetInviteJoin_Update());
    EXPECT_EQ(NetInviteJoin_Get().state, kInviteEnded);
    EXPECT_FALSE(NetLobby_IsBusy());

    // A dialog in state 1 holds nothing while no text entry is active.
    CNetworkMenuImeDialog& entry = NetMenuImeDialog_Get(0);
    entry.Reset();
    entry.state = kNetImeRunning;
    EXPECT_FALSE(NetLobby_IsBusy());
    // While the store's text input is open the entry runs on, and the close
    // asked of the other finishes once its input has ended.
    StoreTextInput_SetTestController(9, 0, true);
    ASSERT_TRUE(entry.Open("", false));
    ASSERT_TRUE(entry.ime.IsOverlayOpen());
    EXPECT_TRUE(NetLobby_IsBusy());
    StoreTextInput_RaiseDismissed({true, "Room 1"});
    // The busy test also moves the dialog on. This call still answers true although the input has
    // been dismissed, but leaves the entry finished with its text taken over, so the next call
    // answers false.
    EXPECT_TRUE(NetLobby_IsBusy());
    EXPECT_EQ(entry.state, kNetImeFinished);
    EXPECT_EQ(entry.acceptedText, "Room 1");
    EXPECT_FALSE(NetLobby_IsBusy());
    StoreTextInput_SetTestController(0, 0, false);
    entry.Reset();
}

TEST_F(LobbyController, ChoosingBeyondTheSearchListClearsTheJoinTarget) {
    managers.rooms = {Room("111", 2), Room("222", 3)};
    managers.searchCode = 1;
    NetLobby_ChooseSearchResult(1);
    EXPECT_EQ(managers.joinTarget, "222");
    // Two rooms make 0 and 1 the valid indexes. Index 2 must clear the target rather than leave
    // "222" from the previous choice to be joined.
    NetLobby_ChooseSearchResult(2);
    EXPECT_EQ(managers.joinTarget, "");
}

TEST_F(LobbyController, TheInvitationNamesThePlayerSessionTheJoinEnters) {
    LaunchLobby_Request(0x01840000000004d2ull);
    NetInviteJoin_Start(kInviteTakePending);
    EXPECT_TRUE(NetInviteJoin_IsReady());
    EXPECT_FALSE(LaunchLobby_IsRequested()) << "the invitation is taken";
    // The session id is the 64-bit lobby id written in decimal: 0x0184 shifted left by 48 bits is
    // 109212290963734528, and 0x4d2 adds 1234.
    EXPECT_STREQ(NetInviteJoin_Get().sessionId, "109212290963735762");
    NetLobbySteps_BeginJoin(kJoinThroughPlayerSession);
    EXPECT_STREQ(NetLobbySteps_Get().joinStep.playerSession, "109212290963735762");
    // An id that names no lobby (none recorded, a user's, a forged one) is
    // not joined: the invitation ends refused, with no id to join.
    for (const uint64_t id : {0ull, 0x0110000100000001ull, 0x01860000000004d2ull, 0x0184000100000000ull}) {
        // The third id differs from the accepted one in its top 16 bits, 0x0186 instead of 0x0184.
        // The fourth has the accepted top but zero in its low 32 bits. A refused request is used
        // up as well, so it cannot come back on the next start.
        LaunchLobby_Request(id);
        NetInviteJoin_Start(kInviteTakePending);
        EXPECT_EQ(NetInviteJoin_Get().state, kInviteEnded) << std::hex << id;
        EXPECT_EQ(NetInviteJoin_Get().result, -1000) << std::hex << id;
        EXPECT_EQ(NetInviteJoin_GetResultKind(), 1);
        EXPECT_STREQ(NetInviteJoin_Get().sessionId, "");
        EXPECT_FALSE(LaunchLobby_IsRequested());
    }
    // The longest lobby id fits the join target with its end.
    LaunchLobby_Request(0x0185ffffffffffffull);
    NetInviteJoin_Start(kInviteTakePending);
    EXPECT_TRUE(NetInviteJoin_IsReady());
    // These are 18 digits, so the buffer needs at least 19 characters with the terminating zero.
    EXPECT_STREQ(NetInviteJoin_Get().sessionId, "109775240917155839");
}

TEST_F(LobbyController, ASearchChoosesTheFirstRoomThatIsNeitherJoinedNorOwn) {
    managers.ownSession = "111";
    // The first room is ruled out by its session id although someone else owns it, the second by
    // its owner, which leaves "333".
    managers.rooms = {Room("111", 5), Room("222", managers.ownId), Room("333", 7)};
    managers.search.code = 1;
    NetSessionSearch_Restart(0);
    EXPECT_EQ(managers.fetchFlags, kSearchRoomFields);
    EXPECT_EQ(managers.fetchMembers, kSearchRoomMembers);
    ASSERT_NE(managers.request, nullptr);
    EXPECT_EQ(managers.request->MaxResults(), kSearchMoreResults);
    while (NetSessionSearch_Update()) managers.Tick();
    const NetSessionSearch& search = NetSessionSearch_Get();
    EXPECT_EQ(search.state, kSearchEnded);
    EXPECT_TRUE(search.found);
    EXPECT_EQ(managers.joinTarget, "333");
    EXPECT_EQ(search.countdown, kSearchRetryFrames);

    // Only the own rooms: found 0, result 0.
    managers.rooms = {Room("111", 5), Room("222", managers.ownId)};
    // The pass before left the countdown at kSearchRetryFrames; without clearing it, the restart
    // would wait instead of searching at once.
    NetSessionSearch_Get().countdown = 0;
    NetSessionSearch_Restart(0);
    while (NetSessionSearch_Update()) managers.Tick();
    EXPECT_FALSE(search.found);
    EXPECT_EQ(search.result, 0);

    // A restart while waiting passes again only once the countdown is out.
    const int32_t before = managers.searchStarts;
    // With 2 left, the restart only enters the waiting state and an update starts nothing. Two
    // countdown calls bring it to 0, and the next update begins the pass, which the count of
    // started searches shows.
    NetSessionSearch_Get().countdown = 2;
    NetSessionSearch_Restart(0);
    EXPECT_EQ(search.state, kSearchWaiting);
    NetSessionSearch_Update();
    EXPECT_EQ(managers.searchStarts, before);
    NetSessionSearch_CountDown();
    NetSessionSearch_CountDown();
    NetSessionSearch_Update();
    EXPECT_EQ(managers.searchStarts, before + 1);
}

// The conditions a pass put in its request's slots, by attribute.
std::vector<std::pair<int32_t, int32_t>> UsedConditions(const SessionSearchRequest& request) {
    // An op of 0 marks an unused slot and is left out. Slot order is kept, so the comparisons
    // below check the order of the conditions as well.
    std::vector<std::pair<int32_t, int32_t>> used;
    for (const SessionSearchCondition& c : request.Conditions())
        if (c.op != 0) used.push_back({c.attribute, c.op});
    return used;
}

TEST_F(LobbyController, RankAndRoomSearchesAskTheirConditions) {
    g_NetSession.modeKind = kNetModeRanked;
    g_NetLobbyMatchValues = NetLobbyMatchValues();
    g_NetLobbyMatchValues.Set(5, 5, 5);
    NetSessionSearch_Start();
    ASSERT_NE(managers.request, nullptr);
    EXPECT_EQ(UsedConditions(*managers.request),
              (std::vector<std::pair<int32_t, int32_t>>{{7, 1}, {9, 1}, {10, 6}, {11, 5}}))
        << "one equality on 9 when the bounds meet; 10 at most and 11 at least the own value";
    // The own value is 5 and the bounds are now 3 and 7, so attribute 9 needs two conditions, at
    // least (5) and at most (6), where equal bounds took a single equality (1).
    g_NetLobbyMatchValues.Set(5, 3, 7);
    NetSessionSearch_Start();
    EXPECT_EQ(UsedConditions(*managers.request),
              (std::vector<std::pair<int32_t, int32_t>>{{7, 1}, {9, 5}, {9, 6}, {10, 6}, {11, 5}}));
    NetLobby_ResetMatchValues();

    g_NetSession.modeKind = kNetModeRoom;
    NetSessionSearch_Start();
    const std::vector<std::pair<int32_t, int32_t>> room = UsedConditions(*managers.request);
    ASSERT_EQ(room.size(), 7u) << "six of the condition record and the name";
    EXPECT_EQ(room.back(), (std::pair<int32_t, int32_t>{27, 1}));
    EXPECT_EQ(managers.request->Conditions()[6].type, 3) << "a string";
}

TEST_F(LobbyController, ARankSearchAsksFiveResultsOrTenWhenExtended) {
    g_NetSession.modeKind = kNetModeRanked;
    for (bool extended : {false, true}) {
        NetRankSearch_Current().extendedSearch = extended;
        NetSessionSearch_Reset();
        NetSessionSearch_Start();
        ASSERT_NE(managers.request, nullptr);
        EXPECT_EQ(managers.request->MaxResults(), extended ? kSearchMoreResults : kSearchRankResults);
        EXPECT_EQ(managers.fetchFlags, kSearchRankFields);
        EXPECT_EQ(managers.fetchMembers, kSearchRankMembers);
    }
    // These settings outlive the test and the fixture does not reset them, so they are put back
    // here.
    NetRankSearch_Current() = NetRankSearchSettings();
}

TEST_F(LobbyController, SearchFailuresEndWithTheirCodes) {
    struct Case {
        int32_t mode, startCode, endCode;
        int32_t result, detail;
        bool again;
    };
    // A search that cannot start ends with -999 and keeps the cause in detail, -998 for the
    // offline mode. Of the codes a request can end with, -995 becomes -997 and -996 becomes -998,
    // while -994 is not final and leads to another pass.
    const Case cases[] = {
        {kNetOffline, 0, 0, -999, -998, false},  {kNetModeRoom, -999, 0, -999, -999, false},
        {kNetModeRoom, -997, 0, -999, -997, false}, {kNetModeRoom, 0, -995, -997, -995, false},
        {kNetModeRoom, 0, -996, -998, -996, false}, {kNetModeRoom, 0, -994, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.startCode << " " << c.endCode);
        g_NetSession.modeKind = c.mode;
        managers.searchStartCode = c.startCode;
        managers.search.code = c.endCode;
        NetSessionSearch_Reset();
        const int32_t before = managers.searchStarts;
        NetSessionSearch_Restart(0);
        // The limit of ten frames is needed for the -994 entry, whose search keeps starting new
        // passes and would not end by itself.
        for (int32_t frame = 0; frame < 10 && NetSessionSearch_Update(); ++frame) managers.Tick();
        if (c.again) {
            EXPECT_GE(managers.searchStarts, before + 2) << "a failed request is followed by the next pass";
            continue;
        }
        EXPECT_EQ(NetSessionSearch_Get().state, kSearchEnded);
        EXPECT_EQ(NetSessionSearch_Get().result, c.result);
        EXPECT_EQ(NetSessionSearch_Get().detail, c.detail);
    }
}

}  // namespace

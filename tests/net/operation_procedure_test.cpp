// The network operation procedure over services a test stands in for, and
// its sign-in through the game's services against a lobby service on
// loopback and against none.
#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <thread>
#include <vector>

#include "lobby_service/lobby_server.h"
#include "net/lobby/lobby_config.h"
#include "net/dialog/net_common_dialog.h"
#include "net/net_online_data.h"
#include "net/operation/net_operation.h"
#include "platform/store/store.h"
#include "services/store_sdk.h"
#include "services/webapi_request.h"
#include "support/temp_folder.h"

namespace {

// Services that answer at once, each outcome settable.
struct FakeServices {
    int32_t openResult = 0;
    int32_t logInResult = kNetLogInSignedIn;
    // While false, poll_log_in keeps reporting an unfinished log-in, whatever logInResult holds.
    bool logInEnds = true;
    bool matchWasLeft = false;
    int32_t readResult = 0;
    int32_t downloadResult = 0;
    int32_t connectionType = 0;
    int32_t lastStarted = 0;  // 1 read, 2 write, 3 download
    std::vector<int32_t> sounds;

    // The lambdas hold this, not copies of the fields, so an outcome changed later still takes
    // effect, and the fake must outlive the installed table.
    NetOperationServices Table() {
        NetOperationServices s;
        s.open_service = [this] { return openResult; };
        s.start_log_in = [] { return 0; };
        s.poll_log_in = [this](int32_t* result) {
            *result = logInResult;
            return logInEnds;
        };
        // The comma expression notes which operation began and then returns true, so the start
        // succeeds.
        s.start_read_variables = [this] { return lastStarted = 1, true; };
        s.take_variables = [this] { return matchWasLeft; };
        s.start_write_variables = [this] { return lastStarted = 2, true; };
        s.start_download = [this] { return lastStarted = 3, true; };
        // One poll serves read, write and download, and lastStarted tells which result to hand
        // out. A write has no settable outcome and ends in 0.
        s.poll_cloud = [this](int32_t* result) {
            *result = lastStarted == 1 ? readResult : lastStarted == 3 ? downloadResult : 0;
            return true;
        };
        s.detect_connection = [this] { return connectionType; };
        s.play_sound = [this](int32_t effect) { sounds.push_back(effect); };
        return s;
    }
};

class OperationProcedure : public ::testing::Test {
protected:
    // Tests that loop over cases also call this by hand, so it has to clear whatever an earlier
    // run left in the globals. It does not touch the fake.
    void SetUp() override {
        NetOperation_ResetAll();
        NetCommonDlg_CloseAndReset();
        g_NetOnlineLocal.Reset();
    }
    // The procedure is reset before its services are replaced by an empty table, and both happen
    // while the fake still exists. The status word is global and would carry its connected bit
    // into the next test.
    void TearDown() override {
        NetOperation_ResetAll();
        NetOperation_SetServices({});
        NetCommonDlg_CloseAndReset();
        NetServiceStatus_Word() = 0;
    }
    // The table goes in before the sign-in starts, so set the fake's outcomes before calling this.
    void Begin(bool cloudSync, bool silent = true) {
        NetOperation_SetServices(fake.Table());
        NetOperation_Init(520, cloudSync, 0);
        NetOperation_SetSilent(silent);
        NetOperation_StartSignIn();
    }
    // Updates until the procedure is no longer busy; the connect sub-states
    // seen on the way.
    std::vector<int32_t> RunToEnd(int32_t limit = 2000) {
        // Repeats in a row are folded: 1, 1, 2, 2, 7 is kept as 1, 2, 7. The sub-state reached by
        // the update that returns false is not recorded, because the loop ends first.
        std::vector<int32_t> subs;
        for (int32_t i = 0; i < limit && NetOperation_Update(); ++i) {
            const int32_t sub = NetOperation_Get().connect.sub;
            if (NetOperation_Get().state == kNetOpConnecting && (subs.empty() || subs.back() != sub))
                subs.push_back(sub);
            // The connection type worker runs on its own thread.
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return subs;
    }
    // A fixture member is destroyed after TearDown, so the table's pointers to it stay valid until
    // the services are cleared.
    FakeServices fake;
};

TEST_F(OperationProcedure, SignInGoesOnIntoTheConnectionAndEndsConnected) {
    Begin(true);
    const std::vector<int32_t> subs = RunToEnd();
    EXPECT_EQ(NetOperation_Get().state, kNetOpConnected);
    EXPECT_EQ(NetOperation_GetPhase(), 0);
    // Sub-state 4 is not on this path. The final 8 is missing from the list because the procedure
    // is no longer busy there, so it is checked on its own below.
    EXPECT_EQ(subs, (std::vector<int32_t>{1, 2, 3, 5, 6, 7}));
    EXPECT_EQ(NetOperation_Get().connect.sub, 8);
    EXPECT_TRUE(NetOperation_Get().started);
    EXPECT_TRUE(NetStopPoller_Running());
    EXPECT_EQ(NetServiceStatus_Word() & 1u, 1u);
}

TEST_F(OperationProcedure, WithoutCloudSyncTheConnectionSkipsToItsEnd) {
    Begin(false);
    // Compared with the run above, 3, 5 and 6 drop out, so those are the steps that cloud sync
    // adds.
    EXPECT_EQ(RunToEnd(), (std::vector<int32_t>{1, 2, 7}));
    EXPECT_EQ(NetOperation_Get().state, kNetOpConnected);
}

TEST_F(OperationProcedure, CloudFailuresLeaveThePlayerOnlineOrNot) {
    struct Case {
        int32_t read, download;
        int32_t state, result;
    };
    // A failed download or read still connects; the service's two refusals
    // of the variables do not.
    const Case cases[] = {{0, -9990, kNetOpConnected, -981},
                          {-9990, 0, kNetOpConnected, 0},
                          {-9982, 0, kNetOpFailed, -978},
                          {-9981, 0, kNetOpFailed, -977}};
    for (const Case& c : cases) {
        // The framework calls SetUp once per test, not per case, so each round clears the globals
        // itself.
        SetUp();
        fake.readResult = c.read;
        fake.downloadResult = c.download;
        Begin(true);
        RunToEnd();
        EXPECT_EQ(NetOperation_Get().state, c.state) << c.read << " " << c.download;
        // The result does not follow the state: a download failing with -9990 connects yet leaves
        // -981, while a read failing with the same number connects with 0.
        EXPECT_EQ(NetOperation_Get().connect.result, c.result) << c.read << " " << c.download;
        EXPECT_EQ(NetOperation_GetPhase(), c.state == kNetOpConnected ? 0 : 3);
        NetOperation_ResetAll();
    }
}

TEST_F(OperationProcedure, ALeftMatchIsCountedWithoutWrapping) {
    fake.matchWasLeft = true;
    // Set after SetUp, which resets this data. One more increment would wrap the maximum to 0, so
    // the count must stay put while matches still goes from 7 to 8.
    g_NetOnlineLocal.disconnects = std::numeric_limits<uint64_t>::max();
    g_NetOnlineLocal.matches = 7;
    Begin(true);
    RunToEnd();
    EXPECT_EQ(NetOperation_Get().state, kNetOpConnected);
    EXPECT_EQ(g_NetOnlineLocal.disconnects, std::numeric_limits<uint64_t>::max());
    EXPECT_EQ(g_NetOnlineLocal.matches, 8u);
}

TEST_F(OperationProcedure, SignInFailuresEndInTheirCodes) {
    struct Case {
        int32_t open, logIn, type;
        int32_t state, result;
    };
    // Different causes can share a code: a service that fails to open and a log-in service error
    // both give -10000. A connection type of -1 fails the sign-in even after a good log-in. The
    // last row is no failure: it ends in a state of its own with result 1.
    const Case cases[] = {{-1, kNetLogInSignedIn, 0, kNetOpFailed, -10000},
                          {0, kNetLogInNotSignedIn, 0, kNetOpFailed, -9998},
                          {0, kNetLogInServiceError, 0, kNetOpFailed, -10000},
                          {0, kNetLogInCancelled, 0, kNetOpFailed, -9992},
                          {0, 77, 0, kNetOpFailed, -9999},
                          {0, kNetLogInSignedIn, -1, kNetOpFailed, -9997},
                          {0, kNetLogInOther, 0, kNetOpLogInOther, 1}};
    for (const Case& c : cases) {
        SetUp();
        fake.openResult = c.open;
        fake.logInResult = c.logIn;
        fake.connectionType = c.type;
        Begin(false);
        RunToEnd();
        EXPECT_EQ(NetOperation_Get().state, c.state) << c.logIn;
        EXPECT_EQ(NetOperation_Get().signIn.result, c.result) << c.logIn;
        NetOperation_ResetAll();
    }
    // The fake is not reset between cases, so this list covers all seven. Its single entry shows
    // that the failures played nothing.
    EXPECT_EQ(fake.sounds, (std::vector<int32_t>{kNetSeSignedInOther}));
}

TEST_F(OperationProcedure, ALogInThatNeverEndsIsGivenUp) {
    fake.logInEnds = false;
    Begin(false);
    // The bound comes from the procedure's own limit plus a few updates, so the procedure gives up
    // before the loop does. The code is the one a player who is not signed in gets.
    RunToEnd(kNetLogInLimitFrames + 10);
    EXPECT_EQ(NetOperation_Get().state, kNetOpFailed);
    EXPECT_EQ(NetOperation_Get().signIn.result, -9998);
}

TEST_F(OperationProcedure, AnErrorDialogWaitsForItsAnswer) {
    // The row is filled by hand with the text the dialog needs; row 3 is the one this failure
    // shows.
    NetCommonDlg_Instance().rows[3] = {"2", "eDlgType_Ok", "KEY_TEXT_OK", "not signed in", ""};
    fake.logInResult = kNetLogInNotSignedIn;
    Begin(false, false);
    // An unanswered dialog keeps the procedure busy, so each of these updates must return true.
    for (int i = 0; i < 100; ++i) ASSERT_TRUE(NetOperation_Update());
    EXPECT_EQ(NetCommonDlg_CurrentRow(), 3);
    ASSERT_NE(NetCommonDlg_Scene(), nullptr);
    // Stands in for the player's answer, after which the procedure can run to its failed state.
    NetCommonDlg_Scene()->Close(1);
    RunToEnd();
    EXPECT_EQ(NetOperation_Get().state, kNetOpFailed);
    EXPECT_EQ(NetOperation_GetPhase(), 3);
}

TEST_F(OperationProcedure, ADisconnectHoldsItsDialogAndWaitsForThePoller) {
    Begin(false, false);
    RunToEnd();
    ASSERT_EQ(NetOperation_Get().state, kNetOpConnected);
    ASSERT_TRUE(NetStopPoller_Running());
    NetOperation_StartDisconnect();
    EXPECT_EQ(NetCommonDlg_CurrentRow(), kNetRowDisconnecting);
    int32_t frames = 0;
    while (NetOperation_Update()) {
        ++frames;
        // Stops the test instead of letting it hang if the disconnect never finishes.
        ASSERT_LT(frames, 1000);
        // Until the hold has passed, the dialog must exist and must not have been told to close,
        // even if the poller has already stopped.
        if (frames < kNetDisconnectHoldFrames) ASSERT_TRUE(NetCommonDlg_Scene() && !NetCommonDlg_Scene()->programClose);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // A lower bound, since waiting for the poller may take longer than the hold.
    EXPECT_GE(frames, kNetDisconnectHoldFrames);
    EXPECT_FALSE(NetStopPoller_Running());
    EXPECT_EQ(NetOperation_Get().state, kNetOpDisconnected);
    EXPECT_EQ(NetOperation_GetPhase(), 2);
    EXPECT_EQ(NetServiceStatus_Word() & 1u, 0u);
}

TEST_F(OperationProcedure, PhasesOfEveryState) {
    // Indexed by state. Phase 3 is the common answer; 4 and 5 give 0 and 1, 8 to 10 give 4 to 6,
    // and 12 gives 2.
    const int32_t phases[] = {3, 3, 3, 3, 0, 1, 3, 3, 4, 5, 6, 3, 2, 3};
    for (int32_t state = 0; state < 14; ++state) {
        // Written straight into the procedure, so no transition runs; TearDown clears it.
        NetOperation_Get().state = state;
        EXPECT_EQ(NetOperation_GetPhase(), phases[state]) << state;
    }
}

// The game's services: the log-in is an answer of the lobby service.
class OperationOnLobbyService : public ::testing::Test {
protected:
    // The procedure lets go of the game's services before the store they use shuts down. A server
    // local to the test body is already gone by then.
    void TearDown() override {
        NetOperation_ResetAll();
        NetOperation_SetServices({});
        StoreSdk_Shutdown();
        NetServiceStatus_Word() = 0;
    }
    // The settings of player 3 on the service at the port.
    static PeerSettingLookup Settings(uint16_t port) {
        return [service = "127.0.0.1:" + std::to_string(port)](const char* name) -> const char* {
            if (std::string(name) == "TALVORIN_LOBBY_SERVICE") return service.c_str();
            if (std::string(name) == "TALVORIN_USER_NUMBER") return "3";
            return nullptr;
        };
    }
    // Returns void because a gtest ASSERT leaves its function with a bare return.
    void StartStore(uint16_t port) { ASSERT_TRUE(StoreSdk_StartWith(Settings(port), folder_.Path().string())); }
    // Runs the procedure with the store's callbacks as the frame step would.
    void Run() {
        NetOperation_SetServices(NetOperation_GameServices());
        NetOperation_Init(520, false, 0);
        NetOperation_SetSilent(true);
        NetOperation_StartSignIn();
        // A real service needs real time, so the bound is a clock rather than a count of updates;
        // the steady clock ignores changes to the system time.
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        bool busy = true;
        while (busy && std::chrono::steady_clock::now() < limit) {
            // Callbacks go first, so an answer delivered in this pass is seen by the update right
            // after it.
            Store_RunCallbacks();
            busy = NetOperation_Update();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // Still busy here means the time ran out.
        ASSERT_FALSE(busy);
    }
    // Outlives TearDown, so the store's files and the service's database keep their folder until
    // the store has shut down.
    TempFolder folder_;
};

TEST_F(OperationOnLobbyService, SignsInThroughTheService) {
    LobbyServer server;
    std::string error;
    // Port 0 lets the system pick a free one, which Port reports once the server has started.
    ASSERT_TRUE(server.Start(LobbyServerConfig{"127.0.0.1", 0, (folder_.Path() / "lobby.db").string()}, &error))
        << error;
    StartStore(server.Port());
    Run();
    EXPECT_EQ(NetOperation_Get().state, kNetOpConnected);
}

TEST_F(OperationOnLobbyService, NoServiceEndsInTheNotSignedInError) {
    // A port nothing listens on: the one a service had a moment ago.
    uint16_t port = 0;
    {
        LobbyServer server;
        std::string error;
        ASSERT_TRUE(server.Start(LobbyServerConfig{"127.0.0.1", 0, (folder_.Path() / "gone.db").string()}, &error));
        port = server.Port();
    }
    StartStore(port);
    Run();
    EXPECT_EQ(NetOperation_Get().state, kNetOpFailed);
    // The same code as a log-in that answers not signed in, and different from the refusal tested
    // below.
    EXPECT_EQ(NetOperation_Get().signIn.result, -9998);
}

// The same player signs in from a second user folder while the first is
// signed in: the service refuses it, and the sign-in ends in the refusal's
// code (its dialog says the service refused), not in the one of a service
// that did not answer, and the client keeps why.
TEST_F(OperationOnLobbyService, ASignInTheServiceRefusesEndsInTheRefusedError) {
    LobbyServer server;
    std::string error;
    ASSERT_TRUE(server.Start(LobbyServerConfig{"127.0.0.1", 0, (folder_.Path() / "lobby.db").string()}, &error))
        << error;
    // Same player number as the store's client, but a separate folder, so the two do not share
    // what a client keeps on disk.
    const TempFolder otherFolder;
    LobbyClientConfig config;
    ASSERT_TRUE(LobbyClientConfig_Read(Settings(server.Port()), otherFolder.Path().string(), &config, &error)) << error;
    LobbyClient first(config);
    int answered = 0;  // 1 signed in, -1 failed
    // An answer without an io failure is taken as proof that this client is signed in.
    first.RequestLobbyList([&](const LobbyMatchListResult& answer) { answered = answer.io_failure ? -1 : 1; });
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (answered == 0 && std::chrono::steady_clock::now() < limit) {
        Store_RunCallbacks();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Without a first sign-in there would be nothing for the service to refuse, so the test stops
    // here.
    ASSERT_EQ(answered, 1) << "the first sign-in";
    EXPECT_EQ(first.SignInRefusal(), LobbyStatus::Ok);

    // Started after the first client is in; that client lives to the end of the test and so stays
    // signed in during Run.
    StartStore(server.Port());
    Run();
    EXPECT_EQ(NetOperation_Get().state, kNetOpFailed);
    EXPECT_EQ(NetOperation_Get().signIn.result, kNetSignInRefusedError);
    EXPECT_EQ(NetOperation_SignInRow(kNetSignInRefusedError), 90);
    const LobbyStatus why = StoreSdk_Lobby()->SignInRefusal();
    // Either reason counts as a refusal here, and a failure prints the status that came instead.
    EXPECT_TRUE(why == LobbyStatus::WrongSecret || why == LobbyStatus::AlreadySignedIn) << int(why);
}

}  // namespace

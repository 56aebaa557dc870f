// The connect dialog over operation services the test stands in for: the
// status flags it watches and the row each gives, the operation's outcomes,
// the player's answer and a cancel, each ending with the network closed.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "net/dialog/net_common_dialog.h"
#include "net/net_online_data.h"
#include "online/dialogs/connect_dialog.h"
#include "services/online_status.h"
#include "services/webapi_request.h"

namespace {

// Stands in for the sign-in, user and cloud services. The table's lambdas read these fields when
// they are called, so a test can change an outcome after the dialog has started.
struct FakeServices {
    int32_t logInResult = kNetLogInSignedIn;
    bool logInEnds = true;
    int32_t userQuery = 0;

    NetOperationServices Table() {
        NetOperationServices s;
        s.start_log_in = [] { return 0; };
        s.poll_log_in = [this](int32_t* result) {
            *result = logInResult;
            // The result is written either way; only the returned value says whether the sign-in
            // has ended.
            return logInEnds;
        };
        s.query_user = [this] { return userQuery; };
        s.start_read_variables = [] { return true; };
        s.start_download = [] { return true; };
        // Cloud work ends at its first poll with result 0, so it never holds up a connection.
        s.poll_cloud = [](int32_t* result) {
            *result = 0;
            return true;
        };
        return s;
    }
};

// Works on the program's one connect dialog, so each test has to begin and end with every shared
// state set back.
class ConnectDialog : public ::testing::Test {
protected:
    void SetUp() override {
        Clean();
        dialog.services = [this] { return fake.Table(); };
    }
    void TearDown() override {
        Clean();
        // The lambda set in SetUp refers to this fixture, which the dialog outlives, so the game's
        // own services are put back.
        dialog.services = NetOperation_GameServices;
    }
    // Clears what outlives a test: dialog, operation, row on screen, status flags and local online
    // data. It does not touch dialog.services, so the table tests can call it between cases and
    // still run on the fake.
    static void Clean() {
        NetConnectDialog_Get().Reset();
        NetOperation_ResetAll();
        NetOperation_SetServices({});
        NetCommonDlg_CloseAndReset();
        NetOnlineStatus_Get() = NetOnlineStatus();
        NetServiceStatus_Word() = 0;
        g_NetOnlineLocal.Reset();
    }
    // Steps until done holds; false after limit frames.
    bool StepUntil(const std::function<bool()>& done, int32_t limit = 3000) {
        // The condition is checked before each update, so one that already holds takes no step,
        // and once more after the last.
        for (int32_t i = 0; i < limit; ++i) {
            if (done()) return true;
            dialog.Update();
            // The connection type worker runs on its own thread.
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        return done();
    }
    // The player answers the row that shows.
    bool Answer(int32_t row) {
        // The row must be both current and shown before its scene is given the answer; false comes
        // back if that takes more than 100 steps.
        if (!StepUntil([row] { return NetCommonDlg_CurrentRow() == row && NetCommonDlg_IsShown(); }, 100)) return false;
        NetCommonDlg_Scene()->result = kDlgResultAccepted;
        return true;
    }
    bool RunToDone() { return StepUntil([this] { return dialog.state == kConnectDone; }); }

    FakeServices fake;
    CNetworkConnectDialog& dialog = NetConnectDialog_Get();
};

TEST_F(ConnectDialog, WithTheServiceUnreachableBeforeTheStartTheFirstUpdateShowsRow69) {
    // The fault is there before the start, yet Start only marks the dialog as running; the first
    // Update is what finds it.
    NetOnlineStatus_Get().serviceFault = true;
    dialog.Start(0);
    EXPECT_EQ(dialog.running, 1);
    EXPECT_EQ(dialog.finished, 0);
    dialog.Update();
    EXPECT_EQ(dialog.state, kConnectFailureShown);
    EXPECT_EQ(NetCommonDlg_CurrentRow(), kConnectRowUnreachable);
    EXPECT_EQ(dialog.failed, 1);
    ASSERT_TRUE(Answer(kConnectRowUnreachable));
    ASSERT_TRUE(StepUntil([this] { return dialog.state == kConnectClosing; }, 10));
    EXPECT_EQ(NetCommonDlg_CurrentRow(), kNetRowDisconnecting) << "the network closes with its row";
    ASSERT_TRUE(RunToDone());
    EXPECT_EQ(dialog.finished, 1);
    EXPECT_EQ(dialog.running, 0);
    EXPECT_EQ(dialog.connected, 0);
}

// Once connected, each flag that goes up ends it with its row.
TEST_F(ConnectDialog, AFlagLostWhileConnectedShowsItsRow) {
    struct Case {
        std::function<void()> lose;
        int32_t row;
    };
    const Case cases[] = {
        {[] { NetOnlineStatus_Get().serviceFault2 = true; }, kConnectRowUnreachable},
        {[] { NetOnlineStatus_Get().linkStatus |= kNetStatusLost; }, kConnectRowLinkLost},
        {[] { NetServiceStatus_Word() |= kNetStatusLost; }, kConnectRowSignedOut},
        // Both at once: the unreachable service is told first.
        {[] {
             NetOnlineStatus_Get().serviceFault = true;
             NetOnlineStatus_Get().linkStatus |= kNetStatusLost;
         },
         kConnectRowUnreachable},
    };
    for (const Case& c : cases) {
        // The flag raised by the case before would otherwise end this connection before it was
        // ever watched.
        Clean();
        dialog.Start(0);
        ASSERT_TRUE(StepUntil([this] { return dialog.state == kConnectWatching; })) << c.row;
        EXPECT_EQ(dialog.connected, 1);
        EXPECT_TRUE(dialog.IsConnected());
        // A few quiet updates first, so that the change below can only come from the flag.
        for (int32_t i = 0; i < 5; ++i) dialog.Update();
        EXPECT_EQ(dialog.state, kConnectWatching) << "nothing lost yet";
        c.lose();
        dialog.Update();
        EXPECT_EQ(dialog.state, kConnectFailureShown) << c.row;
        EXPECT_EQ(NetCommonDlg_CurrentRow(), c.row);
        EXPECT_EQ(dialog.connected, 0);
        EXPECT_EQ(dialog.failed, 1);
        ASSERT_TRUE(Answer(c.row));
        ASSERT_TRUE(RunToDone()) << c.row;
    }
}

TEST_F(ConnectDialog, ALostSignInIsIgnoredWhileTheSignInRuns) {
    // Holds the operation in its sign-in for as long as the test wants.
    fake.logInEnds = false;
    dialog.Start(0);
    NetServiceStatus_Word() |= kNetStatusLost;
    for (int32_t i = 0; i < 20; ++i) dialog.Update();
    EXPECT_EQ(dialog.state, kConnectOpening);
    EXPECT_EQ(NetOperation_Get().state, kNetOpSigningIn);
    // Once signed in, the flag counts.
    fake.logInEnds = true;
    // The flag was not raised again: the one set during the sign-in is still up and now ends the
    // dialog.
    ASSERT_TRUE(StepUntil([this] { return dialog.state == kConnectFailureShown; }));
    EXPECT_EQ(NetCommonDlg_CurrentRow(), kConnectRowSignedOut);
}

TEST_F(ConnectDialog, ACancelWhileTheFailureRowShowsClosesAtOnce) {
    NetOnlineStatus_Get().linkStatus |= kNetStatusLost;
    dialog.Start(0);
    dialog.Update();
    ASSERT_EQ(dialog.state, kConnectFailureShown);
    // No answer is given to the failure row here; the cancel takes its place and leads to the same
    // closing.
    dialog.RequestCancel();
    dialog.Update();
    EXPECT_EQ(dialog.state, kConnectClosing);
    EXPECT_EQ(NetCommonDlg_CurrentRow(), kNetRowDisconnecting);
    ASSERT_TRUE(RunToDone());
    // Cancelling does not wipe out the failure that came before it.
    EXPECT_EQ(dialog.failed, 1);
}

TEST_F(ConnectDialog, ACancelWhileConnectedClosesTheNetworkWithoutAFailure) {
    dialog.Start(0);
    ASSERT_TRUE(StepUntil([this] { return dialog.state == kConnectWatching; }));
    dialog.RequestCancel();
    dialog.Update();
    EXPECT_EQ(dialog.state, kConnectClosing);
    ASSERT_TRUE(RunToDone());
    EXPECT_EQ(dialog.failed, 0);
    // The operation beneath has to be disconnected too, not only the dialog done.
    EXPECT_EQ(NetOperation_Get().state, kNetOpDisconnected);
}

// How the operation ended decides the row: its own row and no other for a
// failed sign-in, row 67 when the user is not available, none for a
// sign-in that ended the other way.
TEST_F(ConnectDialog, TheOperationsEndDecidesTheRow) {
    struct Case {
        int32_t logIn, userQuery;
        int32_t ownRow;  // the operation's own row to answer, 0 for none
        int32_t row;     // the dialog's row, 0 for none
    };
    // The first two leave the operation's own row on screen, and the dialog moves on only after
    // its answer. The third signs in but fails the user query with -999, and the last goes
    // straight to closing.
    const Case cases[] = {
        {kNetLogInNotSignedIn, 0, NetOperation_SignInRow(-9998), 0},
        {kNetLogInRefused, 0, NetOperation_SignInRow(kNetSignInRefusedError), 0},
        {kNetLogInSignedIn, -999, 0, kConnectRowSignedOut},
        {kNetLogInOther, 0, 0, 0},
    };
    for (const Case& c : cases) {
        Clean();
        fake.logInResult = c.logIn;
        fake.userQuery = c.userQuery;
        dialog.Start(0);
        if (c.ownRow != 0) {
            ASSERT_TRUE(Answer(c.ownRow)) << c.logIn;
        }
        // Cases without a row of the dialog's own skip the failure state, so this relies on
        // kConnectClosing being ordered after kConnectFailureShown.
        ASSERT_TRUE(StepUntil([this] { return dialog.state >= kConnectFailureShown; })) << c.logIn;
        EXPECT_EQ(dialog.failed, 1) << c.logIn;
        if (c.row != 0) {
            EXPECT_EQ(dialog.state, kConnectFailureShown) << c.logIn;
            EXPECT_EQ(NetCommonDlg_CurrentRow(), c.row) << c.logIn;
            ASSERT_TRUE(Answer(c.row));
        } else {
            EXPECT_EQ(dialog.state, kConnectClosing) << c.logIn;
        }
        ASSERT_TRUE(RunToDone()) << c.logIn;
    }
}

}  // namespace

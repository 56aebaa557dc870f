// The sign-in dialog's runs from Open to its result, the service codes of
// its request steps, and the store entry's browse.
#include "services/login_dialog.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "services/store_browse.h"
#include "services/webapi_request.h"

namespace {

struct LogInRig {
    bool linkAlive = true;
    std::vector<uint32_t> codes;  // the request steps' codes, in order
    size_t nextCode = 0;
    int faults = 0;
    LogInDialogServices Services() {
        return LogInDialogServices{
            [this] { return linkAlive; },
            [this] { return nextCode < codes.size() ? codes[nextCode++] : 0u; },
            [this] { ++faults; },
        };
    }
};

// Starts the dialog as the sign-in does and updates it until it is no longer
// busy; the number of updates that took.
int RunSignIn(LogInDialog& dialog) {
    // The caller sets busy before Open and started after it; the dialog itself resets both when it
    // finishes.
    dialog.result = 0;
    dialog.busy = kLogInBusyRunning;
    EXPECT_EQ(dialog.Open(0), 0);
    dialog.started = true;
    int updates = 0;
    // The limit of 10 turns a dialog that never finishes into a failed check instead of an endless
    // loop.
    while (dialog.busy == kLogInBusyRunning && updates < 10) {
        dialog.Update();
        ++updates;
    }
    return updates;
}

TEST(LogInDialog, SignInEndsByTheNetworkAndTheRequestSteps) {
    struct Case {
        const char* what;
        bool linkAlive;
        std::vector<uint32_t> codes;
        // The count shows where the run ended: 1 at the network check, 2 at the first request
        // step, 3 at the second.
        int updates;
        int32_t result;
        int faults;
        uint32_t statusAfter;  // the service status word, online (1) before
    };
    // The result alone does not tell everything. A service fault and an unknown code both give
    // -998, but only the fault is reported through the third service; the two "lost" codes give
    // -997 and also move the status word from 1 to 2.
    const Case cases[] = {
        {"reachable", true, {}, 3, kLogInSignedIn, 0, 1},
        {"network down", false, {}, 1, kLogInNetworkDown, 0, 1},
        {"service fault", true, {0x804101E2u}, 2, -998, 1, 1},
        {"second service fault", true, {0, 0x80550018u}, 3, -998, 1, 1},
        {"service lost", true, {0x80550006u}, 2, -997, 0, 2},
        {"service lost, C", true, {0, 0x8055000Cu}, 3, -997, 0, 2},
        {"0B", true, {0x8055000Bu}, 2, -996, 0, 1},
        {"0E", true, {0x8055000Eu}, 2, -994, 0, 1},
        {"10", true, {0, 0x80550010u}, 3, -993, 0, 1},
        {"12", true, {0x80550012u}, 2, -992, 0, 1},
        {"unknown code", true, {0x12345678u}, 2, -998, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The status word is shared by the whole process, and a "lost" case leaves it at 2, so it
        // is set again for each case.
        NetServiceStatus_Word() = 1;
        LogInRig rig;
        rig.linkAlive = c.linkAlive;
        rig.codes = c.codes;
        LogInDialog dialog(rig.Services());
        EXPECT_EQ(RunSignIn(dialog), c.updates);
        EXPECT_EQ(dialog.result, c.result);
        EXPECT_EQ(dialog.busy, kLogInBusyFinished);
        EXPECT_FALSE(dialog.started);
        EXPECT_EQ(dialog.State(), kLogInFinished);
        EXPECT_EQ(rig.faults, c.faults);
        EXPECT_EQ(NetServiceStatus_Word().load(), c.statusAfter);
    }
    NetServiceStatus_Word() = 0;
}

TEST(LogInDialog, WaitsWhileNothingIsOpenAndStartsOverWhenFinished) {
    LogInDialog dialog;
    dialog.Update();
    EXPECT_EQ(dialog.State(), kLogInIdle);
    EXPECT_EQ(dialog.busy, kLogInBusyIdle);
    EXPECT_EQ(dialog.RequestId(), -1);

    // Without services the network counts as reachable and the steps as done.
    EXPECT_EQ(RunSignIn(dialog), 3);
    EXPECT_EQ(dialog.result, kLogInSignedIn);
    // The dialog is in its finished state here, and Open has to start it over, with the same three
    // updates as the first run.
    EXPECT_EQ(RunSignIn(dialog), 3);
    EXPECT_EQ(dialog.result, kLogInSignedIn);
}

TEST(LogInDialog, AbortDuringARequestStepFinishesWithItsCode) {
    LogInDialog dialog;
    dialog.busy = kLogInBusyRunning;
    dialog.Open(0);
    dialog.started = true;
    // One update passes the network check and stops in the first request step, where request 0 is
    // pending for Abort to end.
    dialog.Update();
    ASSERT_EQ(dialog.State(), kLogInFirstStep);
    ASSERT_EQ(dialog.RequestId(), 0);

    dialog.Abort();
    EXPECT_EQ(dialog.RequestId(), -1);
    EXPECT_EQ(dialog.RequestResult(), -994);
    // Abort only ends the request; this update lets the dialog notice and finish. The two codes
    // differ: the request holds -994, the dialog reports -992.
    dialog.Update();
    EXPECT_EQ(dialog.result, -992);
    EXPECT_EQ(dialog.busy, kLogInBusyFinished);
    EXPECT_FALSE(dialog.started);
}

TEST(LogInDialog, OtherServiceCodesMapWithoutSideEffects) {
    NetServiceStatus_Word() = 1;
    int faults = 0;
    // The first two services may be null because the mapping does not call them; the third counts
    // faults, and none of these codes may raise one.
    const LogInDialogServices services{nullptr, nullptr, [&] { ++faults; }};
    EXPECT_EQ(LogInDialog_MapServiceCode(0, services), 0);
    // This code shares -996 with 0x8055000B from the table above.
    EXPECT_EQ(LogInDialog_MapServiceCode(0x8055000Du, services), -996);
    EXPECT_EQ(LogInDialog_MapServiceCode(0x8055000Fu, services), -995);
    EXPECT_EQ(LogInDialog_MapServiceCode(0x80550600u, services), -999);
    EXPECT_EQ(faults, 0);
    EXPECT_EQ(NetServiceStatus_Word().load(), 1u);
    NetServiceStatus_Word() = 0;
}

// The browse's log lines while f runs.
std::string BrowseLog(const std::function<void()>& f) {
    testing::internal::CaptureStderr();
    f();
    return testing::internal::GetCapturedStderr();
}

TEST(StoreCategoryBrowse, AsksForTheStorePageOnlyWhenOpenedAndUpdatedOnce) {
    struct Case {
        const char* what;
        std::function<void(StoreCategoryBrowse&)> before;
        bool closed;
        bool pageAsked;
    };
    // A second Open, a second Update or an Update before Open is refused and also closes the
    // browse, so the page is not asked for afterwards. Opening without an update does not close
    // it, but is not enough for the page either.
    const Case cases[] = {
        {"open, update", [](StoreCategoryBrowse& b) { EXPECT_TRUE(b.Open(0)); EXPECT_TRUE(b.Update()); }, false, true},
        {"open only", [](StoreCategoryBrowse& b) { EXPECT_TRUE(b.Open(0)); }, false, false},
        {"opened twice",
         [](StoreCategoryBrowse& b) {
             EXPECT_TRUE(b.Open(0));
             EXPECT_TRUE(b.Update());
             EXPECT_FALSE(b.Open(0));
         },
         true, false},
        {"updated twice",
         [](StoreCategoryBrowse& b) {
             EXPECT_TRUE(b.Open(0));
             EXPECT_TRUE(b.Update());
             EXPECT_FALSE(b.Update());
         },
         true, false},
        {"update before open", [](StoreCategoryBrowse& b) { EXPECT_FALSE(b.Update()); }, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StoreCategoryBrowse browse;
        c.before(browse);
        EXPECT_EQ(browse.Closed(), c.closed);
        // Starting from true proves that the false comes from the call. OpenStoreOverlay answers
        // false in each case, so the log is what shows whether the page was asked for.
        bool answer = true;
        const std::string log = BrowseLog([&] { answer = browse.OpenStoreOverlay(); });
        EXPECT_FALSE(answer);
        EXPECT_EQ(log.find("store page") != std::string::npos, c.pageAsked) << log;
        browse.Close();
        EXPECT_EQ(browse.State(), kStoreBrowseIdle);
    }
}

TEST(StoreCategoryBrowse, OpensAgainAfterClose) {
    StoreCategoryBrowse browse;
    ASSERT_TRUE(browse.Open(0));
    // The refused second Open closes the browse even though no update came between; Close then
    // clears that state, and Open works again.
    EXPECT_FALSE(browse.Open(0));
    EXPECT_TRUE(browse.Closed());
    browse.Close();
    EXPECT_TRUE(browse.Open(0));
    EXPECT_FALSE(browse.Closed());
    EXPECT_EQ(browse.State(), kStoreBrowseOpened);
}

}  // namespace

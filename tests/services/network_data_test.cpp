// The network data object and the online status: the link as the platform
// and the store's connection report it, the object's start and end, the
// push-event registration, the bandwidth record and the profile look-up.
#include "services/network_data.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/bandwidth_test.h"
#include "services/online_status.h"
#include "store_test_service.h"

namespace {

// The platform stub reads this at each query, so changing it in the middle of a test changes the
// next answer.
NetAliveAnswer g_answer;

// Puts the online status, the network data object and the platform back to
// rest around each test, the platform answering g_answer.
class OnlineStatusTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_answer = NetAliveAnswer{0, true, kNetAliveLan};
        // No adapter list is given here; the adapter test installs its own.
        NetLinkPlatform_Set(NetLinkPlatform{[] { return g_answer; }, nullptr});
        Rest();
    }
    void TearDown() override {
        // The tests' session recorders end with them.
        CNetwork_SetSessionServices(NetworkSessionServices{});
        // Comes after the session table is emptied: End calls the session's reset through that
        // table, and the recorder it would count in no longer exists.
        Rest();
        NetLinkPlatform_Set(NetLinkPlatform_Linux());
    }
    static void Rest() {
        CNetwork& network = Network_Get();
        // End does its work only on an opened object, so opened is forced to true to make it clear
        // what a test left behind.
        network.opened = true;
        network.End();
        // The online status and the service word are globals outside the network object, so they
        // are put back separately.
        NetOnlineStatus_Get() = NetOnlineStatus{};
        NetServiceStatus_Word() = 0;
    }
    // Returns Start's own answer, so a test can see a refused second start as well as a good one.
    static int32_t Open() {
        Network_Get().opened = true;
        return Network_Get().Start();
    }
};

TEST_F(OnlineStatusTest, TheLinkIsAliveOnlyOnExactlyLanOrWanWhileTheStoreIsNotLost) {
    struct Case {
        const char* what;
        bool storeConnected, storeLost;
        NetAliveAnswer answer;
        bool alive;
    };
    // The rows follow three rules in order. A lost store means not alive, whatever the platform
    // says. Otherwise a query that returns an error counts as alive, even with connected false.
    // Otherwise the link must be connected with flags equal to LAN or to WAN, so the two bits
    // together fail. The last row shows that storeLost decides, not storeConnected.
    const Case cases[] = {
        {"LAN", true, false, {0, true, kNetAliveLan}, true},
        {"WAN", true, false, {0, true, kNetAliveWan}, true},
        {"LAN and WAN together", true, false, {0, true, kNetAliveLan | kNetAliveWan}, false},
        {"not connected", true, false, {0, false, kNetAliveLan}, false},
        {"no flags", true, false, {0, true, 0}, false},
        {"a failing query counts as alive", true, false, {5, false, 0}, true},
        {"store lost and not reconnected", false, true, {0, true, kNetAliveLan}, false},
        {"store lost but a failing query", false, true, {5, false, 0}, false},
        {"store never connected", false, false, {0, true, kNetAliveLan}, true},
    };
    for (const Case& c : cases) {
        NetOnlineStatus_Get().storeConnected = c.storeConnected;
        NetOnlineStatus_Get().storeLost = c.storeLost;
        g_answer = c.answer;
        EXPECT_EQ(NetLink_IsAlive(), c.alive) << c.what;
    }
}

TEST_F(OnlineStatusTest, ALinkThatWentDownStaysMarkedLostUntilTheEnd) {
    ASSERT_EQ(Open(), 0);
    NetOnlineStatus& status = NetOnlineStatus_Get();
    NetOnlineStatus_Update();
    EXPECT_EQ(status.linkStatus, 0u) << "nothing before the sign-in";

    // Signing in looks at the link at once: the online bit is there before another Update runs.
    NetOnlineStatus_MarkSignedIn();
    EXPECT_EQ(status.linkStatus, kNetStatusOnline);
    EXPECT_EQ(status.linkState, kNetLinkOnline);
    g_answer.alive = false;
    NetOnlineStatus_Update();
    EXPECT_EQ(status.linkStatus, kNetStatusLost);
    EXPECT_EQ(status.linkState, kNetLinkOffline);
    g_answer.alive = true;
    NetOnlineStatus_Update();
    // linkStatus is a set of bits. The online bit follows the link up and down, while the lost
    // bit, once set, stays beside it; linkState holds just the present state.
    EXPECT_EQ(status.linkStatus, kNetStatusOnline | kNetStatusLost);
    g_answer.alive = false;
    NetOnlineStatus_Update();
    EXPECT_EQ(status.linkStatus, kNetStatusLost);
    g_answer.alive = true;
    NetOnlineStatus_Update();
    EXPECT_EQ(status.linkStatus, kNetStatusOnline | kNetStatusLost);

    // A disconnect stops the tracking: the link is no longer looked at.
    NetOnlineStatus_StopTracking();
    // With tracking stopped, Update must not clear the online bit although the platform now
    // reports the link down.
    g_answer.alive = false;
    NetOnlineStatus_Update();
    EXPECT_EQ(status.linkStatus, kNetStatusOnline | kNetStatusLost);

    // End is what clears the lost bit, together with the link state and the tracking flag.
    Network_Get().End();
    EXPECT_EQ(status.linkStatus, 0u);
    EXPECT_EQ(status.linkState, kNetLinkNoState);
    EXPECT_FALSE(status.linkTracking);
}

TEST_F(OnlineStatusTest, TheStoreConnectionListenerDecidesWhetherTheStoreIsLost) {
    NetOnlineStatus& status = NetOnlineStatus_Get();
    // Sent before Start, so there is no listener to take it and storeLost must stay false.
    NetOnlineStatus_OnStoreConnection(kStoreServersDisconnected);
    EXPECT_FALSE(status.storeLost) << "no listener before the start";

    ASSERT_EQ(Open(), 0);
    EXPECT_EQ(status.listenerState, kNetListenerRegistered);
    // The store counts as connected right after the start, with no connect notification sent.
    EXPECT_TRUE(status.storeConnected);
    NetOnlineStatus_MarkSignedIn();
    NetOnlineStatus_OnStoreConnection(kStoreServersDisconnected);
    EXPECT_TRUE(status.storeLost);
    EXPECT_FALSE(NetLink_IsAlive()) << "the platform reports LAN, but the store is lost";
    NetOnlineStatus_Update();
    EXPECT_EQ(status.linkStatus, kNetStatusLost);
    // A failed connect while already down keeps it lost.
    NetOnlineStatus_OnStoreConnection(kStoreServerConnectFailure);
    EXPECT_TRUE(status.storeLost);
    // The connected notification clears storeLost, and the link is alive again without an Update,
    // since NetLink_IsAlive works from the flag itself.
    NetOnlineStatus_OnStoreConnection(kStoreServersConnected);
    EXPECT_FALSE(status.storeLost);
    EXPECT_TRUE(status.storeConnected);
    EXPECT_TRUE(NetLink_IsAlive());
    // A connect failure marks the store lost from the connected state too, not just after a
    // disconnect.
    NetOnlineStatus_OnStoreConnection(kStoreServerConnectFailure);
    EXPECT_TRUE(status.storeLost);

    // End gives up the listener: both its state and its pointer go back to none.
    Network_Get().End();
    EXPECT_EQ(status.listenerState, kNetListenerNone);
    EXPECT_EQ(status.listener, nullptr);
}

TEST_F(OnlineStatusTest, TheFirstUpEthernetOrWirelessAdapterDecides) {
    struct Case {
        const char* what;
        std::vector<NetAdapterEntry> adapters;
        int32_t wireless;
    };
    const NetAdapterEntry loopback{"lo", true, kNetAdapterLoopback};
    // The list is walked in order, and the first adapter that is up and is Ethernet or 802.11
    // settles the answer: 1 for 802.11, 0 for Ethernet. In the first row the loopback is passed
    // over by type and "wl" gives 1 before "en" is reached; in the third "wl" is down, so "en"
    // gives 0. With no such adapter the answer is 0 as well.
    const Case cases[] = {
        {"loopback, 802.11, Ethernet", {loopback, {"wl", true, kNetAdapterWireless}, {"en", true, kNetAdapterEthernet}}, 1},
        {"Ethernet before 802.11", {{"en", true, kNetAdapterEthernet}, {"wl", true, kNetAdapterWireless}}, 0},
        {"802.11 down, Ethernet up", {{"wl", false, kNetAdapterWireless}, {"en", true, kNetAdapterEthernet}}, 0},
        {"a tunnel is skipped", {{"tun", true, kNetAdapterOther}, {"wl", true, kNetAdapterWireless}}, 1},
        {"only the loopback", {loopback}, 0},
        {"none", {}, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(NetAdapter_PickWireless(c.adapters), c.wireless) << c.what;

    // The alive query is left null, as detecting the adapter needs just the list.
    NetLinkPlatform_Set(NetLinkPlatform{nullptr, [](std::vector<NetAdapterEntry>* adapters) {
                                            adapters->push_back({"wl", true, kNetAdapterWireless});
                                            return true;
                                        }});
    EXPECT_EQ(NetAdapter_Detect(), 0);
    EXPECT_TRUE(NetAdapter_IsWireless());
    // The list is filled with an 802.11 adapter and then reported as failed. The entry must not be
    // used, and the true from the detection before must not survive either.
    NetLinkPlatform_Set(NetLinkPlatform{nullptr, [](std::vector<NetAdapterEntry>* adapters) {
                                            adapters->push_back({"wl", true, kNetAdapterWireless});
                                            return false;
                                        }});
    EXPECT_EQ(NetAdapter_Detect(), 0) << "a failing list still answers 0";
    EXPECT_FALSE(NetAdapter_IsWireless());
}

// Runs against the real machine, so it checks just what does not depend on its network: a loopback
// adapter is listed and the alive query returns no error. Whether the machine is connected is not
// tested.
TEST_F(OnlineStatusTest, TheLinuxQueriesListTheLoopback) {
    std::vector<NetAdapterEntry> adapters;
    ASSERT_TRUE(NetLinkPlatform_Linux().listAdapters(&adapters));
    bool loopback = false;
    for (const NetAdapterEntry& adapter : adapters) loopback = loopback || adapter.type == kNetAdapterLoopback;
    EXPECT_TRUE(loopback);
    EXPECT_EQ(NetLinkPlatform_Linux().isNetworkAlive().error, 0);
}

// A session layer that records what the network data object asks of it.
struct SessionRecorder {
    // Owners passed to the wiring call, one for each time the session layer was wired.
    std::vector<uintptr_t> wired;
    int resets = 0;
    std::vector<std::string> notices;
    // The functions capture this, so the recorder has to stay in place as long as the network
    // object holds the table. TearDown empties the table for that reason.
    NetworkSessionServices Services() {
        return NetworkSessionServices{
            [this](uintptr_t owner) { wired.push_back(owner); },
            [this] { ++resets; },
            [this](const std::string& session, const std::string& message) { notices.push_back(session + "|" + message); },
        };
    }
};

TEST_F(OnlineStatusTest, ASessionTableHandedOverWhileTheObjectRunsIsWiredAtOnce) {
    // Opened before a session table is there, so the wiring cannot happen during the start and has
    // to happen when the table is handed over.
    ASSERT_EQ(Network_Open(), 0);
    SessionRecorder session;
    CNetwork_SetSessionServices(session.Services());
    EXPECT_EQ(session.wired, std::vector<uintptr_t>{Network_Get().Owner()});
    // Opening a running object answers 0, unlike a second Start, and does not wire the session
    // again.
    EXPECT_EQ(Network_Open(), 0);
    EXPECT_EQ(session.wired.size(), 1u);
}

TEST_F(OnlineStatusTest, ASecondStartIsRefusedAndLeavesTheFirstsWiring) {
    SessionRecorder session;
    CNetwork_SetSessionServices(session.Services());
    CNetwork& network = Network_Get();
    // At rest the cell holds the closed mark; a start turns it into 0 and End puts the mark back.
    EXPECT_EQ(network.userCell, kNetworkUserCellClosed);
    ASSERT_EQ(Open(), 0);
    EXPECT_TRUE(network.started);
    EXPECT_EQ(network.userCell, 0);
    EXPECT_EQ(session.wired, std::vector<uintptr_t>{network.Owner()});
    // Kept so that a second start that replaced the listener would be noticed by its pointer.
    InetStatusSteamUserListener* listener = NetOnlineStatus_Get().listener;
    ASSERT_NE(listener, nullptr);

    // The refusal comes before anything is touched: no second wiring, the same listener, and the
    // first start still stands.
    EXPECT_EQ(Open(), kNetworkSlotHeld);
    EXPECT_EQ(session.wired.size(), 1u);
    EXPECT_EQ(NetOnlineStatus_Get().listener, listener);
    EXPECT_TRUE(network.started);
}

TEST_F(OnlineStatusTest, EndPutsEveryPartBackToRestAndWithoutAnOpenOnlyClearsOpened) {
    SessionRecorder session;
    CNetwork_SetSessionServices(session.Services());
    CNetwork& network = Network_Get();
    // With opened false, End answers 0 and returns without calling the session's reset.
    network.opened = false;
    EXPECT_EQ(network.End(), 0);
    EXPECT_EQ(session.resets, 0) << "no open, nothing reset";

    // From here each part is given a value that differs from rest, so that a part End forgets
    // shows up in the checks below.
    ASSERT_EQ(Open(), 0);
    char name[kOnlineIdBytes];
    NpMemberRecord_SetOnlineId(name, "Ombrel");
    network.userCache.Enter(42, name, 60);
    network.localMember.account = NpAccountIdRecord_FromId(42, 4);
    network.regionCode = 0x4A50;
    NetOnlineStatus_MarkSignedIn();
    NetOnlineStatus_Get().serviceFault = true;
    NetServiceStatus_Word() = kNetStatusLost;
    // Leaves a registration under way, with an owner set, for End to drop.
    network.pushEventRegistration.Start(network.Owner(), &network);
    // A sign-in still running when the service closes.
    network.logInDialog.busy = kLogInBusyRunning;
    network.logInDialog.Open(0);
    network.logInDialog.started = true;
    network.logInDialog.Update();

    EXPECT_EQ(network.End(), 0);
    EXPECT_FALSE(network.logInDialog.started);
    EXPECT_EQ(network.logInDialog.busy, kLogInBusyIdle);
    // -1 stands for no request, so the dialog's running one has been let go.
    EXPECT_EQ(network.logInDialog.RequestId(), -1);
    EXPECT_FALSE(network.opened);
    EXPECT_FALSE(network.started);
    EXPECT_EQ(network.userCell, kNetworkUserCellClosed);
    // Exactly one reset: the End without an open did not count, and this one called it once.
    EXPECT_EQ(session.resets, 1);
    EXPECT_FALSE(network.localMember.account.valid);
    EXPECT_EQ(network.regionCode, 0);
    EXPECT_FALSE(NetOnlineStatus_Get().serviceFault);
    EXPECT_EQ(NetOnlineStatus_Get().linkStatus, 0u);
    EXPECT_EQ(NetServiceStatus_Word().load(), 0u);
    EXPECT_EQ(network.pushEventRegistration.state, kPushEventIdle);
    EXPECT_EQ(network.pushEventRegistration.owner, 0u);
    {
        // Scoped so that the cache's lock is released before the service starts again below.
        std::lock_guard<std::mutex> hold(network.userCache.Lock());
        int index = 0;
        EXPECT_FALSE(network.userCache.Find(42, &index));
    }
    // The slot is free again.
    EXPECT_EQ(Open(), 0);
}

TEST_F(OnlineStatusTest, TheSignInDialogAsksThePlatformWhetherTheLinkIsAlive) {
    // The game signs in before the service opens: the object is not started.
    LogInDialog& dialog = Network_Get().logInDialog;
    // The dialog asks the same platform stub as the network object, so this alone takes the link
    // down for it.
    g_answer.alive = false;
    dialog.busy = kLogInBusyRunning;
    ASSERT_EQ(dialog.Open(0), 0);
    dialog.started = true;
    // One Update is enough: the running dialog ends here with the network-down result instead of
    // staying busy.
    dialog.Update();
    EXPECT_EQ(dialog.busy, kLogInBusyFinished);
    EXPECT_EQ(dialog.result, kLogInNetworkDown);
}

TEST_F(OnlineStatusTest, PushEventsAndProfileResultsReachTheSessionAndTheCache) {
    SessionRecorder session;
    CNetwork_SetSessionServices(session.Services());
    CNetwork& network = Network_Get();
    ASSERT_EQ(Open(), 0);
    // The notice carries the session and the message; the number between them does not reach the
    // session layer.
    network.OnPushEvent("room-1", 0, "000:7");
    EXPECT_EQ(session.notices, std::vector<std::string>{"room-1|000:7"});

    char named[kOnlineIdBytes], empty[kOnlineIdBytes] = {};
    NpMemberRecord_SetOnlineId(named, "Ombrel");
    const NpAccountIdRecord first = NpAccountIdRecord_FromId(7, 0), second = NpAccountIdRecord_FromId(8, 0);
    // A result with a name enters the user, even one the cache has not met: 7 was never touched.
    network.OnProfileResult(&first, named);
    // User 8 is put in the cache first, because marking stale needs an existing entry; the empty
    // name then turns it from Inserted to Stale.
    network.userCache.TouchLastSeen(8);
    network.OnProfileResult(&second, empty);
    // A result with neither an account nor a name must be taken without harm to the other entries.
    network.OnProfileResult(nullptr, nullptr);
    // Locked after the calls above, which are made without the lock, while Find and Entry are read
    // under it.
    std::lock_guard<std::mutex> hold(network.userCache.Lock());
    int index = 0;
    ASSERT_TRUE(network.userCache.Find(7, &index));
    EXPECT_EQ(network.userCache.Entry(index).state, NetUserState::Entered);
    EXPECT_STREQ(network.userCache.Entry(index).onlineId, "Ombrel");
    EXPECT_EQ(network.userCache.Entry(index).lifetimeUs, kNetworkProfileLifetimeSeconds * 1000000);
    ASSERT_TRUE(network.userCache.Find(8, &index));
    EXPECT_EQ(network.userCache.Entry(index).state, NetUserState::Stale);
}

TEST(PushEventRegistration, CompletesOnItsFirstPollAndAtOnceOnceCompleted) {
    NpPushEventRegistration registration;
    EXPECT_FALSE(registration.Poll()) << "idle";
    ASSERT_TRUE(registration.Start(0x100, nullptr));
    EXPECT_EQ(registration.state, kPushEventRegistering);
    EXPECT_EQ(registration.pendingId, 0);
    EXPECT_EQ(registration.frameBudget, NpPushEventRegistration::kFrameBudget);
    // Poll answers true on the one call that completes the registration; while idle or once
    // registered it answers false.
    EXPECT_TRUE(registration.Poll());
    EXPECT_EQ(registration.state, kPushEventRegistered);
    EXPECT_EQ(registration.pendingId, -1);
    EXPECT_FALSE(registration.Poll());
    // A completed registration goes straight to registered, with no Poll needed in between.
    registration.Start(0x100, nullptr);
    EXPECT_EQ(registration.state, kPushEventRegistered) << "a completed registration completes at once";
    registration.Reset();
    EXPECT_EQ(registration.state, kPushEventIdle);
    // Reset clears completed too, unlike the bandwidth record, whose started flag outlives its
    // Reset.
    EXPECT_FALSE(registration.completed);
    EXPECT_EQ(registration.contextId, -1);
    EXPECT_EQ(registration.filterCount, 0);
}

TEST(BandWidthTest, ASecondStartFinishesItAndAnAbortOnlyEndsARunningTest) {
    CNpBandWidthTest test;
    EXPECT_EQ(test.result, -1);
    // An abort with no test running must leave the record as it is, so aborted stays false.
    test.Abort();
    EXPECT_FALSE(test.aborted) << "not running";
    EXPECT_TRUE(test.Start());
    EXPECT_EQ(test.state, kBandWidthRunning);
    EXPECT_EQ(test.result, 0);
    // The second Start does not begin anew: it answers false and moves the running test to
    // finished.
    EXPECT_FALSE(test.Start());
    EXPECT_EQ(test.state, kBandWidthFinished);
    test.Reset();
    EXPECT_EQ(test.state, kBandWidthIdle);
    EXPECT_EQ(test.result, -1);
    EXPECT_FALSE(test.Start()) << "started stays set through a reset";
    test.Reset();
    // Set by hand because started is still set from before, so Start can no longer bring this
    // record into the running state.
    test.state = kBandWidthRunning;
    test.Abort();
    EXPECT_TRUE(test.aborted);
    EXPECT_EQ(test.state, kBandWidthFinished);
    EXPECT_EQ(test.uploadRate, 0.0);
    EXPECT_EQ(test.downloadRate, 0.0);
}

// The look-up against the lobby service: a user the service knows is entered
// by name, one it does not know is marked stale. Without the service the
// look-up still ends, and nobody is marked stale only because the service
// was away.
class ProfileLookup : public ::testing::Test {
protected:
    // Runs before service_ is destroyed, so the network object is ended while the service still
    // exists. opened is forced to true because End does nothing otherwise.
    void TearDown() override {
        Network_Get().opened = true;
        Network_Get().End();
    }
    // Free also stands for a user with no entry in the cache.
    NetUserState StateOf(uint64_t id) {
        NetUserCache& cache = Network_Get().userCache;
        std::lock_guard<std::mutex> hold(cache.Lock());
        int index = 0;
        return cache.Find(id, &index) ? cache.Entry(index).state : NetUserState::Free;
    }
    // Returns a copy, made while the lock is held, so the name stays valid after the entry
    // changes.
    std::string NameOf(uint64_t id) {
        NetUserCache& cache = Network_Get().userCache;
        std::lock_guard<std::mutex> hold(cache.Lock());
        int index = 0;
        return cache.Find(id, &index) ? cache.Entry(index).onlineId : "";
    }
    // Looks the ids up through the network data object's adapter and waits
    // for the request the way the game's frame does.
    void LookUp(std::vector<uint64_t> ids) {
        // An ASSERT that fails in here returns from this helper only; the calling test goes on to
        // its own checks.
        CNetwork& network = Network_Get();
        network.opened = true;
        ASSERT_EQ(network.Start(), 0);
        // The users were met first; a look-up only names users the cache holds.
        for (const uint64_t id : ids) network.userCache.TouchLastSeen(id);
        // Starts the look-up and returns; the result arrives while the store is pumped below. The
        // ids are moved away here, so the loop that touches them has to come first.
        ASSERT_TRUE(network.profileLookup.Lookup(network.Owner(), &network, std::move(ids)));
        ASSERT_TRUE(StorePumpUntil([&] { return !network.profileLookup.Running(); }));
    }
    // Each test starts it itself, which leaves room to change its settings between Start and
    // StartStore.
    StoreTestService service_;
};

TEST_F(ProfileLookup, KnownUsersAreEnteredByNameAndUnknownOnesMarkedStale) {
    std::string error;
    ASSERT_TRUE(service_.Start(&error)) << error;
    ASSERT_TRUE(service_.StartStore());
    const std::string& address = service_.settings["TALVORIN_LOBBY_SERVICE"];
    LobbyClientConfig config;
    config.user = kLobbyUserIdBase | 2;
    config.secret = std::string(kLobbySecretBytes, 'b');
    config.name = "Ombrel";
    // The setting has the form host:port; the text after the colon is the port.
    config.service_port = uint16_t(std::stoi(address.substr(address.find(':') + 1)));
    LobbyClient other(config);
    bool signedIn = false;
    // The lobby list itself is not used. The request makes the second client sign in, and its
    // answer shows that the service now knows the user's name.
    other.RequestLobbyList([&](const LobbyMatchListResult& r) { signedIn = !r.io_failure; });
    ASSERT_TRUE(StorePumpUntil([&] { return signedIn; }));

    // An id in the lobby's range that no client has signed in with.
    const uint64_t unknown = kLobbyUserIdBase | 77;
    // Both ids go in one request, so a user the service does not know must not spoil the answer
    // for one it does.
    LookUp({config.user, unknown});
    EXPECT_EQ(StateOf(config.user), NetUserState::Entered);
    EXPECT_EQ(NameOf(config.user), "Ombrel");
    EXPECT_EQ(StateOf(unknown), NetUserState::Stale);
}

TEST_F(ProfileLookup, WithoutTheServiceTheLookUpEndsWithoutMarkingAnyoneAndTheStoreIsLost) {
    // A port nothing listens on.
    std::string error;
    ASSERT_TRUE(service_.Start(&error)) << error;
    // Changed after the service has set its address and before the store starts, so the store
    // reads the dead one.
    service_.settings["TALVORIN_LOBBY_SERVICE"] = "127.0.0.1:1";
    ASSERT_TRUE(service_.StartStore());
    const uint64_t id = kLobbyUserIdBase | 2;
    LookUp({id});
    // Inserted is the state TouchLastSeen gave it: a failed request says nothing about the user,
    // so it is not marked stale.
    EXPECT_EQ(StateOf(id), NetUserState::Inserted);
    // The failed connect came as the store's notification.
    ASSERT_TRUE(StorePumpUntil([] { return NetOnlineStatus_Get().storeLost; }));
    // The lost store alone takes the link down, whatever the platform reports.
    EXPECT_FALSE(NetLink_IsAlive());
}

TEST_F(ProfileLookup, AnEmptyListDoesNotStart) {
    CUserProfileAccountIdToOnlineId adapter;
    // Refused before anything is stored: there is no request to hold, and the owner stays 0 rather
    // than 0x100. Release must also work after such a refusal.
    EXPECT_FALSE(adapter.Lookup(0x100, nullptr, {}));
    adapter.Release();
    EXPECT_FALSE(adapter.HoldsRequest());
    EXPECT_EQ(adapter.Owner(), 0u);
}

}  // namespace

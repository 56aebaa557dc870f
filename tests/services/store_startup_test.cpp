// The store wrapper started against a real lobby service on loopback: its
// flags, the launch lobby, and the events it turns notifications into; its
// report of whom the player met in an online match.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "services/net_user_cache.h"
#include "services/store_sdk.h"
#include "support/log_capture.h"
#include "store_test_service.h"

namespace {

// Starts only the service, so that each test can still change the settings before it calls Start.
class StoreStartup : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(service_.Start(&error)) << error;
    }
    // Listeners and developer settings outlive a single test. The listeners capture the fixture,
    // so they are cleared here, before it is destroyed.
    void TearDown() override {
        StoreEvents_Clear();
        NetDevSetting_Reset();
    }
    bool Start() { return service_.StartStore(); }
    // Records every dispatch of event and checks it ran on the game thread
    // inside the store's callbacks.
    std::vector<int>& Watch(int event) {
        // Every watched event goes into the same list, so a test that watches several can check
        // their order relative to each other.
        StoreEvents_Listen(event, [this, event](const void*) {
            EXPECT_TRUE(g_storeInsideCallbacks) << "event " << event << " outside the callbacks";
            EXPECT_EQ(std::this_thread::get_id(), gameThread_) << "event " << event << " on another thread";
            seen_.push_back(event);
        });
        return seen_;
    }
    // The id arrives as the payload of an event, so the callbacks have to be pumped for it. 0
    // means that no lobby has been made yet.
    uint64_t CreateLobby() {
        uint64_t lobby = 0;
        StoreEvents_Listen(kStoreEventLobbyCreated,
                           [&lobby](const void* payload) { lobby = *static_cast<const uint64_t*>(payload); });
        EXPECT_TRUE(StoreSdk_CreateLobby(2, 4));
        EXPECT_TRUE(StorePumpUntil([&] { return lobby != 0; }));
        return lobby;
    }

    StoreTestService service_;
    std::vector<int> seen_;
    // Taken when the fixture is built, on the thread that runs the test and later pumps the
    // callbacks.
    std::thread::id gameThread_ = std::this_thread::get_id();
};

TEST_F(StoreStartup, DebugModeFollowsTheBetaName) {
    struct Case {
        const char* beta;
        int32_t debugMode;
    };
    // The unset case has to come first: the settings map lasts through the loop, and a null name
    // does not remove an entry set by an earlier round.
    for (const Case& c : {Case{nullptr, 0}, Case{"", 0}, Case{"nightly", 1}}) {
        if (c.beta) service_.settings["TALVORIN_BETA_NAME"] = c.beta;
        ASSERT_TRUE(Start());
        EXPECT_TRUE(StoreSdk_IsInitialized());
        EXPECT_NE(StoreSdk_Lobby(), nullptr);
        EXPECT_EQ(StoreSdk_Flags(), 0);
        EXPECT_EQ(NetDevSetting_Get().debugMode, c.debugMode) << (c.beta ? c.beta : "(unset)");
        // Shut down in each round, so that the next Start begins afresh with the changed name.
        StoreSdk_Shutdown();
    }
}

TEST_F(StoreStartup, TheLocalUsersRecordCarriesItsIdAndName) {
    NpMemberRecord member;
    NetLocalUser_Fill(&member);
    // Before the store starts there is no user to describe, and the record's account is marked not
    // valid.
    EXPECT_FALSE(member.account.valid);
    service_.settings["TALVORIN_PERSONA_NAME"] = "a name well over twenty characters long";
    ASSERT_TRUE(Start());
    NetLocalUser_Fill(&member);
    // The 1 is the user number that the test service puts in the settings.
    EXPECT_EQ(member.account.account_id, kLobbyUserIdBase | 1);
    EXPECT_EQ(member.account.platform, 4u);
    // The name is cut to its first 20 characters, in the middle of "twenty".
    EXPECT_STREQ(member.onlineId, "a name well over twe");
}

TEST_F(StoreStartup, LaunchLobbyAsksForItsDataAndTheUpdateClearsThePending) {
    ASSERT_TRUE(Start());
    Watch(kStoreEventLobbyData);
    Watch(kStoreEventLobbyOwnData);
    const uint64_t lobby = CreateLobby();
    ASSERT_NE(lobby, 0u);
    EXPECT_EQ(StoreSdk_CurrentLobby(), lobby);
    // Drops the events that came from creating the lobby, so the list below holds only what the
    // launch request causes.
    seen_.clear();

    // The request sets two separate marks: the launch request itself and the pending wait for
    // data. The arriving data clears only the second.
    LaunchLobby_Request(lobby);
    EXPECT_TRUE(LaunchLobby_IsRequested());
    EXPECT_TRUE(PendingLobbyData_IsPending());
    EXPECT_EQ(LaunchLobby_FormatId(), std::to_string(lobby));
    ASSERT_TRUE(StorePumpUntil([] { return !PendingLobbyData_IsPending(); }));
    EXPECT_EQ(PendingLobbyData_Id(), 0u);
    EXPECT_EQ(seen_, (std::vector<int>{kStoreEventLobbyOwnData, kStoreEventLobbyData}));
    // The launch request stays until a menu acts on it.
    EXPECT_TRUE(LaunchLobby_IsRequested());
    LaunchLobby_ClearRequest();
    EXPECT_FALSE(LaunchLobby_IsRequested());
}

TEST_F(StoreStartup, OnlyChatNoticesStartingWithZeroAreDispatched) {
    ASSERT_TRUE(Start());
    Watch(kStoreEventLobbyChatUpdate);
    Watch(kStoreEventLobbyChatMessage);
    const uint64_t lobby = CreateLobby();
    LobbyClient& other = service_.Other(2);
    bool joined = false;
    other.JoinLobby(lobby, [&](const LobbyEnterResult& r) { joined = r.response == kLobbyEnterSuccess; });
    ASSERT_TRUE(StorePumpUntil([&] { return joined; }));
    // The other player's join callback may run before the store has heard of the join, so the
    // store's own event is waited for separately.
    ASSERT_TRUE(StorePumpUntil([&] { return !seen_.empty(); }));
    EXPECT_EQ(seen_, std::vector<int>{kStoreEventLobbyChatUpdate});
    seen_.clear();

    // The first byte decides: 1 is dropped, while 0 is dispatched whatever byte follows it.
    const char ignored[4] = {1, 0, 0, 0};
    const char notice[4] = {0, 7, 0, 0};
    ASSERT_TRUE(other.SendLobbyChatMsg(lobby, ignored, sizeof ignored));
    ASSERT_TRUE(other.SendLobbyChatMsg(lobby, notice, sizeof notice));
    ASSERT_TRUE(StorePumpUntil([&] { return !seen_.empty(); }));
    // Both notices arrive in order, so the first one was seen and dropped.
    EXPECT_EQ(seen_, std::vector<int>{kStoreEventLobbyChatMessage});
}

TEST(StoreStartupOffline, StartsWithoutTheServiceAndLobbyCallsFailWithIoFailure) {
    TempFolder folder("talvorin-store-offline");
    // A port nothing listens on: the first service's, closed again.
    uint16_t closedPort = 0;
    {
        LobbyServer server;
        std::string error;
        // Port 0 lets the system pick a free port, so the real number can be read only after the
        // start.
        ASSERT_TRUE(server.Start(LobbyServerConfig{"127.0.0.1", 0, (folder.Path() / "gone.db").string()}, &error));
        closedPort = server.Port();
    }
    // Needs a name of its own, because the lookup keeps a reference to this map and does not copy
    // it.
    const StoreSettings settings{
        {"TALVORIN_LOBBY_SERVICE", "127.0.0.1:" + std::to_string(closedPort)}, {"TALVORIN_USER_NUMBER", "3"}};
    ASSERT_TRUE(StoreSdk_StartWith(StoreSettings_Lookup(settings), folder.Path().string()));
    bool entered = false;
    // Starts at 1, so the 0 expected below can only have been written by the event.
    uint64_t lobby = 1;
    StoreEvents_Listen(kStoreEventLobbyEntered, [&](const void* payload) {
        lobby = *static_cast<const uint64_t*>(payload);
        entered = true;
    });
    ASSERT_TRUE(StoreSdk_JoinLobby(kLobbyIdBase | 5));
    // The flag is set as soon as the join is asked for and goes away when the answer comes, even a
    // failed one.
    EXPECT_TRUE(StoreSdk_Flags() & kStoreFlagAwaitEnter);
    ASSERT_TRUE(StorePumpUntil([&] { return entered; }));
    EXPECT_EQ(lobby, 0u);
    EXPECT_EQ(StoreSdk_Status(), kStoreStatusIoFailure);
    EXPECT_EQ(StoreSdk_Flags() & kStoreFlagAwaitEnter, 0);
    // The listener refers to this test's local variables, so it is removed before they go out of
    // scope.
    StoreEvents_Clear();
    StoreSdk_Shutdown();
}

// The store hears whom the player met in an online match, by store id;
// without an opponent it hears nothing.
TEST(StorePlayedWith, TheReportNamesTheOpponentAndNoOneIsNotReported) {
    LogCapture log;
    // 0 stands for no opponent. The log is where the test sees whether a report was made.
    StoreSdk_SetPlayedWith(0);
    EXPECT_EQ(log.Text().find("store: played with"), std::string::npos);
    StoreSdk_SetPlayedWith(4242001);
    EXPECT_TRUE(log.Holds("store: played with 4242001\n"));
}

}  // namespace

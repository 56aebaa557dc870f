// Public profiles read from the lobby service, with and without it, and the
// player-session invitations request.
#include "services/profile_requests.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "services/session_invitations.h"
#include "store_test_service.h"

namespace {

// The lock lets OnProfiles and Heard run on different threads. Each delivery is kept as a list of
// its own, so a test can count the calls as well as read the names.
class ProfileRecorder : public PublicProfilesListener {
public:
    void OnProfiles(const std::vector<PublicProfile>& profiles) override {
        std::lock_guard<std::mutex> guard(lock_);
        heard_.push_back(profiles);
    }
    // Returns a copy made under the lock, so the caller can go through it while further deliveries
    // are recorded.
    std::vector<std::vector<PublicProfile>> Heard() {
        std::lock_guard<std::mutex> guard(lock_);
        return heard_;
    }

private:
    std::mutex lock_;
    std::vector<std::vector<PublicProfile>> heard_;
};

class ProfileRequests : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(service_.Start(&error)) << error;
        // Start writes the service address and user number 1 into settings. The name is added
        // before StartStore, whose lookup reads the same map.
        service_.settings["TALVORIN_PERSONA_NAME"] = "Talvo";
        ASSERT_TRUE(service_.StartStore());
    }
    // Another player n, signed in to the service under name.
    void SignIn(uint64_t n, const std::string& name) {
        LobbyClientConfig config;
        PeerEndpoint service;
        // The port is read back out of the address that Start stored in settings, so this client
        // reaches the same service process as the store.
        ASSERT_TRUE(PeerEndpoint_Parse(service_.settings["TALVORIN_LOBBY_SERVICE"], &service));
        config.service_port = service.port;
        config.user = kLobbyUserIdBase | n;
        // The letter follows the player number, so 2 repeats 'c' and 3 repeats 'd', giving each
        // player a different secret.
        config.secret = std::string(kLobbySecretBytes, char('a' + n));
        config.name = name;
        others_.push_back(std::make_unique<LobbyClient>(config));
        others_.back()->RefreshServerTime();
        ASSERT_TRUE(StorePumpUntil([&] { return others_.back()->Connected(); }));
    }

    StoreTestService service_;
    // Declared after service_, so these clients are destroyed before the service they are
    // connected to.
    std::vector<std::unique_ptr<LobbyClient>> others_;
};

TEST_F(ProfileRequests, NamesComeFromTheServiceInTheOrderAsked) {
    SignIn(2, "Rhea");
    SignIn(3, "Zo\xc3\xab");  // "Zoë": the game's text has no such letter
    const uint64_t self = kLobbyUserIdBase | 1, rhea = kLobbyUserIdBase | 2, zoe = kLobbyUserIdBase | 3;
    const uint64_t nobody = kLobbyUserIdBase | 9;

    // Declared before the request, so it is destroyed after the request that holds a pointer to
    // it.
    ProfileRecorder recorder;
    GetPublicProfilesRequest request;
    // The unknown account stands between known ones, so an answer that left it out would shift the
    // names behind it.
    request.SetAccounts({rhea, nobody, self, zoe});
    request.SetListener(&recorder);
    ASSERT_EQ(StoreRunRequest(request), kWebApiSuccess);
    const auto heard = recorder.Heard();
    ASSERT_EQ(heard.size(), 1u);
    const std::vector<PublicProfile>& profiles = heard[0];
    ASSERT_EQ(profiles.size(), 4u);
    // An unknown account keeps its place with an empty name. The two UTF-8 bytes of the last
    // letter of "Zo\xc3\xab" become a single '?', not two.
    const std::pair<uint64_t, std::string> expected[] = {{rhea, "Rhea"}, {nobody, ""}, {self, "Talvo"}, {zoe, "Zo?"}};
    for (size_t i = 0; i < profiles.size(); ++i) {
        EXPECT_EQ(profiles[i].account, expected[i].first) << i;
        EXPECT_EQ(profiles[i].name, expected[i].second) << i;
    }
    request.Finish();
}

TEST_F(ProfileRequests, RefusedWithoutAccountsAndSilentOnceFinished) {
    ProfileRecorder recorder;
    GetPublicProfilesRequest request;
    request.SetListener(&recorder);
    // Start refuses here, so StoreRunRequest returns the state at once without pumping any
    // callbacks.
    EXPECT_EQ(StoreRunRequest(request), kWebApiCannotStart);

    // Finished while it still waits for a name nobody will give: the worker
    // runs on to its time limit, and the listener hears nothing.
    request.SetAccounts({kLobbyUserIdBase | 9});
    ASSERT_TRUE(request.Start(0x100));
    request.Finish();
    // The sleep runs 500 ms past the name limit, so a report made when the worker gives up would
    // already have been recorded.
    std::this_thread::sleep_for(std::chrono::milliseconds(kProfileNameLimitMs + 500));
    EXPECT_TRUE(recorder.Heard().empty());
    EXPECT_EQ(request.State(), kWebApiIdle);
}

TEST(ProfileRequestsWithoutService, EndWithoutTellingTheListener) {
    // A port nothing listens on: the one a service had a moment ago.
    StoreTestService service;
    {
        StoreTestService gone;
        std::string error;
        ASSERT_TRUE(gone.Start(&error)) << error;
        service.settings = gone.settings;
    }
    // This has to follow the block above, because the destructor of gone shuts the store down as
    // well as closing its port.
    ASSERT_TRUE(service.StartStore());
    ProfileRecorder recorder;
    GetPublicProfilesRequest request;
    request.SetAccounts({kLobbyUserIdBase | 2});
    request.SetListener(&recorder);
    // A service that cannot be reached fails the whole request, unlike an unknown account, which
    // is reported to the listener with an empty name.
    EXPECT_EQ(StoreRunRequest(request), kWebApiStoreRefused);
    EXPECT_TRUE(recorder.Heard().empty());
}

TEST(PlayerSessionInvitations, NeedACallerAndEndUnansweredWithNone) {
    GetPlayerSessionInvitationsRequest request;
    EXPECT_EQ(StoreRunRequest(request), kWebApiCannotStart);
    const int caller = 0;
    request.SetCaller(&caller);
    // The caller's value is 0 and the request still starts, so having a caller set is what counts.
    // The run ends in the idle state, the same one a finished request shows.
    EXPECT_EQ(StoreRunRequest(request), kWebApiIdle);
    EXPECT_EQ(request.Count(), 0u);
    EXPECT_EQ(request.Invitation(0), nullptr);
    EXPECT_EQ(request.SessionId(0), nullptr);
    request.Finish();
    EXPECT_EQ(StoreRunRequest(request), kWebApiIdle) << "starts again once finished";
    request.Finish();
}

}  // namespace

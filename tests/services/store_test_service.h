// A lobby service on loopback for the store layer's tests, with the store
// started against it and a game-thread pump for its callbacks.
#pragma once
#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "lobby_service/lobby_server.h"
#include "net/lobby/lobby_client.h"
#include "platform/store/store.h"
#include "services/store_sdk.h"
#include "services/webapi_request.h"
#include "support/temp_folder.h"

using StoreSettings = std::map<std::string, std::string>;

// Reads the store's settings from a table in place of the environment.
inline PeerSettingLookup StoreSettings_Lookup(const StoreSettings& settings) {
    return [&settings](const char* name) {
        auto found = settings.find(name);
        return found == settings.end() ? nullptr : found->second.c_str();
    };
}

// true while the test's game thread runs the store's callbacks.
inline bool g_storeInsideCallbacks = false;

// Runs the store's callbacks until done holds; false if it never does. The
// limit only keeps a broken service from hanging the run.
inline bool StorePumpUntil(const std::function<bool()>& done) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < limit) {
        g_storeInsideCallbacks = true;
        Store_RunCallbacks();
        g_storeInsideCallbacks = false;
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

// Runs a request the way a menu does: start, poll every frame, read.
inline int32_t StoreRunRequest(WebApiRequest& request) {
    if (!request.Start(0x100)) return request.State();
    EXPECT_TRUE(StorePumpUntil([&] { return !request.IsRunning(); }));
    return request.State();
}

// A lobby made by client, once it is made (0 when it is not).
inline uint64_t StoreMakeLobby(LobbyClient& client, int32_t limit) {
    uint64_t lobby = 0;
    client.CreateLobby(2, limit, [&](const LobbyCreatedResult& r) { lobby = r.lobby; });
    EXPECT_TRUE(StorePumpUntil([&] { return lobby != 0; }));
    return lobby;
}

inline bool StoreEnterLobby(LobbyClient& client, uint64_t lobby) {
    bool done = false, entered = false;
    client.JoinLobby(lobby, [&](const LobbyEnterResult& r) {
        entered = r.response == kLobbyEnterSuccess;
        done = true;
    });
    EXPECT_TRUE(StorePumpUntil([&] { return done; }));
    return entered;
}

// Asks for the lobby's data again and waits for the answer to this very
// request: what client wrote before is then held by the service, and what
// others wrote is mirrored. The notices of client's earlier writes, which
// come in between, are no answer to it: one of them may come before the
// service has taken the later writes. client's event handlers are cleared.
inline bool StoreRefreshLobby(LobbyClient& client, uint64_t lobby) {
    client.SetEventHandlers(LobbyEventHandlers{});
    auto answered = std::make_shared<std::atomic<bool>>(false);
    return client.RequestLobbyData(lobby, [answered](bool) { *answered = true; }) &&
           StorePumpUntil([&] { return answered->load(); });
}

class StoreTestService {
public:
    // false with the reason when the service cannot start.
    bool Start(std::string* error) { return StartOn((folder_.Path() / "lobby.db").string(), 1, error); }
    // The service as processes service processes sharing storage (a SQLite
    // file or a PostgreSQL connection string). The store talks to the last
    // process, another player n to process n % processes, so with two
    // processes players 2 and the store meet across them.
    bool StartOn(const std::string& storage, int processes, std::string* error) {
        for (int i = 0; i < processes; ++i) {
            servers_.push_back(std::make_unique<LobbyServer>());
            if (!servers_.back()->Start(LobbyServerConfig{"127.0.0.1", 0, storage}, error)) return false;
        }
        settings["TALVORIN_LOBBY_SERVICE"] = "127.0.0.1:" + std::to_string(servers_.back()->Port());
        settings["TALVORIN_USER_NUMBER"] = "1";
        return true;
    }
    ~StoreTestService() {
        others_.clear();
        StoreSdk_Shutdown();
    }
    // Starts the store as user 1 with the settings.
    bool StartStore() { return StoreSdk_StartWith(StoreSettings_Lookup(settings), folder_.Path().string()); }
    // The service goes away (as when its process is killed): every client's
    // connection drops.
    void StopServers() {
        for (auto& server : servers_) server->Stop();
    }
    // Another player n (2 and up), a client of its own on the same service.
    LobbyClient& Other(uint64_t n) {
        LobbyClientConfig config;
        config.user = kLobbyUserIdBase | n;
        config.secret = std::string(kLobbySecretBytes, char('a' + n));
        config.service_port = servers_[n % servers_.size()]->Port();
        others_.push_back(std::make_unique<LobbyClient>(config));
        return *others_.back();
    }
    StoreSettings settings;

private:
    TempFolder folder_{"talvorin-store"};
    std::vector<std::unique_ptr<LobbyServer>> servers_;
    std::vector<std::unique_ptr<LobbyClient>> others_;
};

// A test with the service started and the store started against it.
class StoreServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(service_.Start(&error)) << error;
        ASSERT_TRUE(service_.StartStore());
    }

    StoreTestService service_;
};

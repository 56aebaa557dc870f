// A lobby service on one storage back-end (SQLite, or PostgreSQL in a
// throwaway cluster) with this process signed in to it as one user at a time,
// its local store and score service started: the rig of the tests of the
// score service and the title-cloud requests.
#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "lobby_service/lobby_server.h"
#include "net/stats/local_store.h"
#include "net/stats/np_score.h"
#include "pg_cluster.h"
#include "platform/store/store.h"
#include "services/store_sdk.h"
#include "services/webapi_request.h"
#include "support/temp_folder.h"

enum class ScoreBackend { Sqlite, Postgres };

class ScoreServiceTest : public ::testing::TestWithParam<ScoreBackend> {
protected:
    void SetUp() override {
        NetDevSetting_Reset();
        NetServiceStatus_Word() = 1;
        std::string storage = (folder_ / "lobby.db").string();
        std::string error;
        if (GetParam() == ScoreBackend::Postgres) {
            bool missing = false;
            cluster_ = std::make_unique<PgCluster>();
            if (!cluster_->Start(&error, &missing)) {
                if (missing) GTEST_SKIP() << "skipped: " << error;
                FAIL() << error;
            }
            storage = cluster_->Connection();
        }
        ASSERT_TRUE(server_.Start(LobbyServerConfig{"127.0.0.1", 0, storage}, &error)) << error;
        SignIn(1);
    }
    void TearDown() override {
        NpScore_Term();
        StoreSdk_Shutdown();
        LocalStore_Stop();
        NetServiceStatus_Word() = 0;
    }
    // The process becomes user n, with its own user folder and store.
    void SignIn(uint32_t n) {
        NpScore_Term();
        StoreSdk_Shutdown();
        const std::string user = std::to_string(n), service = "127.0.0.1:" + std::to_string(server_.Port());
        const std::string home = (folder_ / ("user" + user)).string();
        std::filesystem::create_directories(home);
        ASSERT_TRUE(StoreSdk_StartWith(
            [&](const char* name) -> const char* {
                const std::string key = name;
                if (key == "TALVORIN_LOBBY_SERVICE") return service.c_str();
                if (key == "TALVORIN_USER_NUMBER") return user.c_str();
                return nullptr;
            },
            home));
        ASSERT_TRUE(StoreSdk_Lobby());
        ASSERT_TRUE(LocalStore_Start(home, n));
        NpScore_Init();
        slot_ = NpScore_CreateRequest();
        ASSERT_EQ(slot_, 0);
    }
    // Polls the slot as a request's worker does, with the game thread's
    // callback pump between the polls; the first result that is not 1.
    int32_t Run(int32_t* out = nullptr) {
        int32_t ignored = 0;
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        int32_t result = 1;
        while ((result = NpScore_Poll(slot_, out ? out : &ignored)) == 1 && std::chrono::steady_clock::now() < limit) {
            Store_RunCallbacks();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        NpScore_DeleteRequest(slot_);
        NpScore_CreateRequest();
        return result;
    }
    uint64_t UserId(uint32_t n) const { return kLobbyUserIdBase | n; }
    // Runs a request as the online layer does: started, then asked once a
    // frame whether it still runs, the callback pump between; its state.
    int32_t RunRequest(WebApiRequest& request) {
        if (!request.Start(1)) return request.State();
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (request.IsRunning() && std::chrono::steady_clock::now() < limit) {
            Store_RunCallbacks();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return request.State();
    }

    TempFolder folder_{"talvorin-score"};
    std::unique_ptr<PgCluster> cluster_;
    LobbyServer server_;
    int32_t slot_ = -1;
};

inline std::string ScoreBackendName(const ::testing::TestParamInfo<ScoreBackend>& info) {
    return info.param == ScoreBackend::Sqlite ? "Sqlite" : "Postgres";
}

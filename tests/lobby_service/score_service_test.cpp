// The score service's requests against the lobby service's leaderboards and
// shared files, on each storage back-end, with the request slots and names
// checked on their own.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "files/byte_order.h"
#include "lobby_service/lobby_server.h"
#include "net/lobby/board_wire.h"
#include "net/stats/local_store.h"
#include "net/stats/np_score.h"
#include "pg_cluster.h"
#include "platform/store/store.h"
#include "services/store_sdk.h"
#include "services/webapi_request.h"
#include "support/temp_folder.h"

namespace {

TEST(ScoreNames, BoardNamesAndUploadMethods) {
    NetDevSetting_Reset();
    struct Case {
        int32_t board;
        const char* name;
    } names[] = {{0, "board000"},          {998, "board998"},         {999, "invalid_board"},
                 {9999, "invalid_board"},  {10000, "data_slot_00"},   {10098, "data_slot_98"},
                 {10099, "invalid_board"}, {-1, "invalid_board"}};
    for (const Case& c : names) {
        NetDevSetting_Get().debugMode = 0;
        EXPECT_EQ(NpScore_BoardName(c.board), c.name);
        NetDevSetting_Get().debugMode = 1;
        EXPECT_EQ(NpScore_BoardName(c.board), std::string("debug_") + c.name);
    }
    NetDevSetting_Reset();
    for (int32_t board : {0, 30, 180}) EXPECT_EQ(NpScore_UploadMethod(board), 2) << board;
    for (int32_t board : {31, 179, 181, 10180}) EXPECT_EQ(NpScore_UploadMethod(board), 1) << board;
    EXPECT_NE(NpScore_AttachedFileName(2), NpScore_AttachedFileName(10002));
}

TEST(ScoreSlots, EightSlotsAndTheLowestPendingGoesFirst) {
    NpScore_Init();
    for (int32_t i = 0; i < kNpScoreSlots; ++i) EXPECT_EQ(NpScore_CreateRequest(), i);
    EXPECT_EQ(NpScore_CreateRequest(), -1);
    EXPECT_EQ(NpScore_DeleteRequest(3), 0);
    EXPECT_EQ(NpScore_CreateRequest(), 3);
    EXPECT_EQ(NpScore_DeleteRequest(8), -1);
    int32_t out = 0;
    EXPECT_EQ(NpScore_Poll(8, &out), kNpScoreBadSlot);
    EXPECT_EQ(NpScore_RecordScore(8, 1, 1, nullptr), kNpScoreBadSlot);
    EXPECT_EQ(NpScore_Poll(1, &out), 1) << "nothing pending anywhere";
    ASSERT_EQ(NpScore_RecordScore(0, 1, 5, nullptr), 0);
    ASSERT_EQ(NpScore_RecordScore(1, 1, 5, nullptr), 0);
    EXPECT_TRUE(NpScore_IsFirstPending(0));
    EXPECT_EQ(NpScore_Poll(1, &out), 1);
    EXPECT_FALSE(NpScore_IsFirstPending(1));
    NpScore_Term();
    NpScore_Init();
}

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

    TempFolder folder_{"talvorin-score"};
    std::unique_ptr<PgCluster> cluster_;
    LobbyServer server_;
    int32_t slot_ = -1;
};

TEST_P(ScoreServiceTest, ScoresWithTheirInformationRankAndReadBack) {
    std::vector<uint8_t> info(kNpGameInfoBytes);
    Le_WriteU32(info.data(), 189);
    for (size_t i = 0; i < 189; ++i) info[4 + i] = uint8_t(i + 1);
    ASSERT_EQ(NpScore_RecordScore(slot_, 7, 900, info.data()), 0);
    EXPECT_EQ(Run(), 0);
    SignIn(2);
    ASSERT_EQ(NpScore_RecordScore(slot_, 7, 1200, nullptr), 0);
    EXPECT_EQ(Run(), 0);

    std::vector<uint8_t> ranks(3 * kNpRankEntryBytes, 0xCC), infos(3 * kNpGameInfoBytes, 0);
    int32_t total = -1;
    ASSERT_EQ(NpScore_GetRankingByRange(slot_, 7, 0, 1, ranks.data(), infos.data(), 3, &total), 0);
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(total, 2);
    const uint8_t* second = ranks.data() + kNpRankEntryBytes;
    EXPECT_EQ(Le_ReadU32(ranks.data() + kNpRankRankAt), 1u);
    EXPECT_EQ(Le_ReadU32(second + kNpRankRankAt), 2u);
    EXPECT_EQ(Le_ReadU32(second + kNpRankScoreAt), 900u);
    EXPECT_EQ(Le_ReadU32(second + kNpRankAccountAt), uint32_t(UserId(1)));
    EXPECT_EQ(second[0], 0xCC) << "the caller's identifier block is left alone";
    const uint8_t* secondInfo = infos.data() + kNpGameInfoBytes;
    EXPECT_EQ(Le_ReadU32(secondInfo), 189u);
    EXPECT_EQ(std::memcmp(secondInfo + 4, info.data() + 4, 188), 0) << "47 words come back";
    EXPECT_EQ(secondInfo[4 + 188], 0);
    EXPECT_EQ(ranks[2 * kNpRankEntryBytes + kNpRankRankAt], 0xCC) << "no third entry";

    // Keep-best on board 31: a lower score leaves the entry.
    ASSERT_EQ(NpScore_RecordScore(slot_, 31, 50, nullptr), 0);
    EXPECT_EQ(Run(), 0);
    ASSERT_EQ(NpScore_RecordScore(slot_, 31, 40, nullptr), 0);
    EXPECT_EQ(Run(), 0);
    std::vector<uint8_t> own(kNpPlayerRankEntryBytes);
    ASSERT_EQ(NpScore_GetOwnRanking(slot_, 31, own.data(), nullptr, 1, &total), 0);
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(Le_ReadU32(own.data()), 1u);
    EXPECT_EQ(Le_ReadU32(own.data() + 8 + kNpRankScoreAt), 50u);

    // The invalid board is never found.
    ASSERT_EQ(NpScore_GetRankingByRange(slot_, 999, 0, 1, ranks.data(), infos.data(), 3, &total), 0);
    EXPECT_EQ(Run(), -1);
}

TEST_P(ScoreServiceTest, ADataBlockIsSharedAndReadWholeByAnotherUser) {
    std::vector<uint8_t> block(50000);
    for (size_t i = 0; i < block.size(); ++i) block[i] = uint8_t(i * 31 + i / 256);
    ASSERT_EQ(NpScore_RecordScore(slot_, 10002, 1, nullptr), 0);
    EXPECT_EQ(Run(), 0);
    ASSERT_EQ(NpScore_RecordGameData(slot_, 10002, int32_t(block.size()), block.data()), 0);
    EXPECT_EQ(Run(), 0);
    bool exists = false;
    ASSERT_EQ(NpScore_AttachedFileExists(10002, &exists), 0);
    EXPECT_TRUE(exists);

    SignIn(2);
    const uint64_t owner = UserId(1);
    std::vector<uint8_t> entry(kNpPlayerRankEntryBytes), info(kNpGameInfoBytes);
    int32_t total = 0;
    ASSERT_EQ(NpScore_GetUserRanking(slot_, 10002, &owner, entry.data(), info.data(), &total), 0);
    EXPECT_EQ(Run(), 0);
    ASSERT_EQ(total, 1);
    ASSERT_EQ(Le_ReadU32(entry.data() + 8 + kNpRankHasGameDataAt), 1u);
    const uint64_t file = Le_ReadU32(entry.data() + 8 + kNpRankFileAt) |
                          uint64_t(Le_ReadU32(entry.data() + 8 + kNpRankFileAt + 4)) << 32;

    struct Case {
        int32_t bufferSize;
        int32_t expected;
    } cases[] = {{60000, 50000}, {20000, 20000}};
    for (const Case& c : cases) {
        std::vector<uint8_t> buffer(size_t(c.bufferSize) + 16, 0xEE);
        int32_t got = -1;
        ASSERT_EQ(NpScore_GetGameData(slot_, 10002, file, &got, c.bufferSize, buffer.data()), 0);
        EXPECT_EQ(Run(), 0);
        EXPECT_EQ(got, c.expected);
        EXPECT_TRUE(std::equal(buffer.begin(), buffer.begin() + c.expected, block.begin())) << c.bufferSize;
        EXPECT_EQ(buffer[size_t(c.bufferSize)], 0xEE) << "nothing past the buffer";
    }
    int32_t got = 0;
    ASSERT_EQ(NpScore_GetGameData(slot_, 10002, kBoardNoFile, &got, 100, nullptr), 0);
    EXPECT_EQ(Run(), -1);
}

TEST_P(ScoreServiceTest, ALostLinkFinishesWithoutSending) {
    NetServiceStatus_Word() = 2;
    ASSERT_EQ(NpScore_RecordScore(slot_, 3, 77, nullptr), 0);
    int32_t out = 0;
    EXPECT_EQ(NpScore_Poll(slot_, &out), 0);
    NpScore_DeleteRequest(slot_);
    NpScore_CreateRequest();
    NetServiceStatus_Word() = 1;
    std::vector<uint8_t> ranks(kNpRankEntryBytes);
    int32_t total = -1;
    ASSERT_EQ(NpScore_GetRankingByRange(slot_, 3, 0, 1, ranks.data(), nullptr, 1, &total), 0);
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(total, -1) << "no entries: the total is left as it was";
}

INSTANTIATE_TEST_SUITE_P(Backends, ScoreServiceTest, ::testing::Values(ScoreBackend::Sqlite, ScoreBackend::Postgres),
                         [](const auto& info) { return info.param == ScoreBackend::Sqlite ? "Sqlite" : "Postgres"; });

}  // namespace

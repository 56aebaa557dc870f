// The lobby storage itself, on each back-end: the ids it hands out, and a
// database left by an older service.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>

#include "lobby_service/lobby_ids.h"
#include "lobby_service/lobby_storage.h"
#include "lobby_service/sql_link.h"
#include "pg_cluster.h"
#include "support/temp_folder.h"

namespace {

// The base constant with its lowest bit set, giving one user id that owns every lobby here and is
// also written as a decimal into the older database's rows.
constexpr uint64_t kUser = kLobbyUserIdBase | 1;

// The parameter: PostgreSQL, else SQLite.
class LobbyStorageTest : public ::testing::TestWithParam<bool> {
protected:
    // A fatal assertion or a skip here keeps the test body from running, so the tests can use
    // location_ without checking it. The missing back-end is tested first, so that it counts as a
    // skip and not as a failure over an empty location.
    void SetUp() override {
        std::string error;
        bool missing = false;
        location_ = PgCluster_TestStorage(GetParam(), (folder_ / "lobby.db").string(), &cluster_,
                                          &error, &missing);
        if (missing) GTEST_SKIP() << "skipped: " << error;
        ASSERT_FALSE(location_.empty()) << error;
    }

    // Each call opens the same location_, so a second call meets what the first one stored.
    // ASSERT_TRUE can't be used in a function that returns a value, so a failed open is only
    // recorded and null may come back: callers must check the pointer before using it.
    std::unique_ptr<LobbyStorage> Open(const LobbyLimits& limits = {}) {
        std::string error;
        std::unique_ptr<LobbyStorage> storage = LobbyStorage_Open(location_, &error, limits);
        EXPECT_TRUE(storage) << error;
        return storage;
    }

    // Members are destroyed in reverse order, so cluster_ goes before the folder does.
    TempFolder folder_{"talvorin-lobby-storage"};
    std::unique_ptr<PgCluster> cluster_;
    std::string location_;
};

// Ids are never handed out twice: not for lobbies that are gone, and not
// after the storage is opened again (a restart with SQLite, another service
// process with PostgreSQL). Nor do they come in order.
TEST_P(LobbyStorageTest, LobbyIdsNeverComeBack) {
    LobbyLimits limits;
    // Far above the 80 lobbies created below, so the per-user limit can't be what refuses one.
    limits.lobbies_per_user = 1000;
    std::vector<uint64_t> ids;
    for (int opening = 0; opening < 2; ++opening) {
        // Scoped to the loop body: the first storage is destroyed before the second pass opens the
        // location again.
        std::unique_ptr<LobbyStorage> storage = Open(limits);
        ASSERT_TRUE(storage);
        for (int i = 0; i < 40; ++i) {
            uint64_t lobby = 0;
            ASSERT_EQ(storage->CreateLobby(kUser, kLobbyTypePublic, 4, &lobby), LobbyStatus::Ok);
            EXPECT_TRUE(LobbyId_IsLobby(lobby)) << std::hex << lobby;
            ids.push_back(lobby);
            // Odd rounds leave the lobby just made, so 20 of each 40 lose their only member and
            // the ids gathered cover both abandoned and still occupied lobbies.
            if (i % 2) {
                ASSERT_EQ(storage->LeaveLobby(lobby, kUser), LobbyStatus::Ok);
            }
        }
    }
    // A repeated id would make the set smaller than the list of 80.
    EXPECT_EQ(std::set<uint64_t>(ids.begin(), ids.end()).size(), ids.size());
    EXPECT_FALSE(std::is_sorted(ids.begin(), ids.end()));
}

// A database whose lobby tables an older service made (lobbies numbered in
// order) opens: its users keep their secrets, its lobbies, which belonged to
// connections that are gone, are cleared, and lobbies work.
TEST_P(LobbyStorageTest, AnOlderServicesDatabaseKeepsItsUsers) {
    const bool postgres = GetParam();
    const std::string secret(32, 'h');
    std::string secretHex;
    // 0x68 is 'h', so the 32 bytes become 64 hex digits, the form in which both SQL dialects below
    // take binary data.
    for (size_t i = 0; i < secret.size(); ++i) secretHex += "68";
    // The tables as the older service made them, one user and one lobby in.
    const char* number = postgres ? "BIGINT" : "INTEGER";
    const char* bytes = postgres ? "BYTEA" : "BLOB";
    const char* counter = postgres ? "BIGSERIAL PRIMARY KEY" : "INTEGER PRIMARY KEY AUTOINCREMENT";
    const std::string id = std::to_string(kUser);
    std::string older;
    // In these statements # stands for the number type and $ for the bytes type, so neither
    // character may appear for any other purpose. The lobby is the first row of a new table and
    // its counter gives it n = 1, which the lobby_data and members rows name literally.
    for (const std::string& statement : std::vector<std::string>{
             "CREATE TABLE users (id # PRIMARY KEY, secret $ NOT NULL, name $ NOT NULL, ipv4 # NOT NULL,"
             " port # NOT NULL, location $ NOT NULL)",
             std::string("CREATE TABLE lobbies (n ") + counter + ", owner # NOT NULL, type # NOT NULL, lim # NOT NULL)",
             std::string("CREATE TABLE lobby_data (lobby # NOT NULL, key $ NOT NULL, value $ NOT NULL, PRIMARY KEY (lobby, key))"),
             std::string("CREATE TABLE members (seq ") + counter + ", lobby # NOT NULL, member # NOT NULL, UNIQUE (lobby, member))",
             std::string("CREATE INDEX members_by_member ON members (member)"),
             std::string("CREATE TABLE member_data (lobby # NOT NULL, member # NOT NULL, key $ NOT NULL, value $ NOT NULL,"
                         " PRIMARY KEY (lobby, member, key))"),
             std::string("CREATE TABLE chat (id ") + counter + ", lobby # NOT NULL, sender # NOT NULL, message $ NOT NULL)",
             std::string("CREATE INDEX chat_by_lobby ON chat (lobby, id)"),
             "INSERT INTO users VALUES (" + id + ", " +
                 (postgres ? "decode('" + secretHex + "', 'hex')" : "x'" + secretHex + "'") + ", 'old', 0, 0, '')",
             "INSERT INTO lobbies (owner, type, lim) VALUES (" + id + ", 2, 4)",
             std::string("INSERT INTO lobby_data VALUES (1, 'k', 'v')"),
             "INSERT INTO members (lobby, member) VALUES (1, " + id + ")",
         }) {
        // For example, "port # NOT NULL" becomes "port BIGINT NOT NULL" on PostgreSQL and "port
        // INTEGER NOT NULL" on SQLite.
        for (char c : statement) older += c == '#' ? number : c == '$' ? bytes : std::string(1, c);
        older += ";";
    }
    {
        std::string error;
        // The link lives only in this block, so it is closed before the storage opens the same
        // database.
        std::unique_ptr<SqlLink> link =
            postgres ? SqlLink_OpenPostgres(location_, older.c_str(), &error) : SqlLink_OpenSqlite(location_, older.c_str(), &error);
        ASSERT_TRUE(link) << error;
    }
    std::unique_ptr<LobbyStorage> storage = Open();
    ASSERT_TRUE(storage);
    const LobbyUserRecord user{kUser, "old", 0, 0, ""};
    // The wrong secret is tried first: a storage that had lost the user and accepted any secret
    // would pass the right one alone.
    EXPECT_EQ(storage->SignIn(user, std::string(32, 'z')), LobbyStatus::WrongSecret);
    EXPECT_EQ(storage->SignIn(user, secret), LobbyStatus::Ok);
    // The old members row put this user in lobby 1, so an empty list shows that the membership
    // went too.
    EXPECT_TRUE(storage->LobbiesOf(kUser).empty());
    uint64_t lobby = 0;
    ASSERT_EQ(storage->CreateLobby(kUser, kLobbyTypePublic, 4, &lobby), LobbyStatus::Ok);
    // The same key and value as the old lobby's row, so if that lobby had survived, the search
    // below could list it as well.
    ASSERT_EQ(storage->SetLobbyData(lobby, kUser, "k", "v"), LobbyStatus::Ok);
    std::vector<LobbyInfo> listed;
    ASSERT_EQ(storage->ListLobbies({LobbyFilter{false, "k", "v", 0, LobbyComparison::Equal}}, 50, &listed), LobbyStatus::Ok);
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].id, lobby);
}

// Bool() runs each test with false, then true; the lambda's suffixes must differ, as they complete
// the test names.
INSTANTIATE_TEST_SUITE_P(Backends, LobbyStorageTest, ::testing::Bool(), [](const ::testing::TestParamInfo<bool>& info) {
    return info.param ? std::string("Postgres") : std::string("Sqlite");
});

TEST(LobbyIds, DistinctNumbersGetDistinctIdsOfTheLobbyShape) {
    const LobbyIds ids(std::string(LobbyIds::kKeyBytes, 'k'));
    const LobbyIds otherKey(std::string(LobbyIds::kKeyBytes, 'l'));
    // Large numbers that the run from 1 to 20000 doesn't reach, up to the highest usable one. None
    // may repeat, or the insertion check below would fail.
    std::vector<uint64_t> numbers = {(uint64_t(1) << 32) + 1, (uint64_t(1) << 48) + 7, (uint64_t(1) << kLobbyIdFreeBits) - 1};
    for (uint64_t n = 1; n <= 20000; ++n) numbers.push_back(n);
    std::set<uint64_t> seen;
    int sameUnderAnotherKey = 0;
    for (uint64_t n : numbers) {
        ASSERT_TRUE(LobbyIds::Usable(n)) << n;
        const uint64_t id = ids.IdOf(n);
        EXPECT_TRUE(LobbyId_IsLobby(id)) << n;
        EXPECT_TRUE(seen.insert(id).second) << n;
        // The comparison adds 1 when both keys give the same id for a number.
        sameUnderAnotherKey += id == otherKey.IdOf(n);
    }
    EXPECT_EQ(sameUnderAnotherKey, 0);

    struct Case {
        uint64_t number;
        bool usable;
    };
    // The edges of the usable range: 0 and 2^32, whose low 32 bits are all zero, are refused,
    // though 2^32 + 1 passes above; the top value passes and the next one doesn't.
    const Case cases[] = {{0, false}, {1, true}, {uint64_t(1) << 32, false}, {(uint64_t(1) << kLobbyIdFreeBits) - 1, true},
                          {uint64_t(1) << kLobbyIdFreeBits, false}};
    for (const Case& c : cases) EXPECT_EQ(LobbyIds::Usable(c.number), c.usable) << c.number;
}

}  // namespace

// The lobby storage in one SQLite file. One service process owns the file
// (the database is opened in exclusive locking mode), so lobbies left by a
// previous run, whose connections are gone, are cleared when it opens, and
// notes go straight back to the same process.
#include <sqlite3.h>

#include "lobby_service/lobby_storage.h"
#include "lobby_service/sql_link.h"

namespace {

// Lobbies live as long as the connections of their members, and those end
// with the process: the lobby tables are made anew at each open (which also
// brings the tables of an older service up to date). Users, the lobby id key
// and the lobby counter stay, so ids are never handed out twice.
constexpr const char* kSqliteSchema =
    "PRAGMA locking_mode = EXCLUSIVE;"
    "PRAGMA journal_mode = WAL;"
    "PRAGMA synchronous = NORMAL;"
    "CREATE TABLE IF NOT EXISTS users (id INTEGER PRIMARY KEY, secret BLOB NOT NULL, name BLOB NOT NULL,"
    " ipv4 INTEGER NOT NULL, port INTEGER NOT NULL, location BLOB NOT NULL);"
    "CREATE TABLE IF NOT EXISTS lobby_id_key (one INTEGER PRIMARY KEY, k BLOB NOT NULL);"
    "CREATE TABLE IF NOT EXISTS lobby_numbers (n INTEGER PRIMARY KEY AUTOINCREMENT);"
    "DROP TABLE IF EXISTS member_data; DROP TABLE IF EXISTS members; DROP TABLE IF EXISTS lobby_data;"
    "DROP TABLE IF EXISTS chat; DROP TABLE IF EXISTS invitations; DROP TABLE IF EXISTS lobbies;"
    "CREATE TABLE lobbies (id INTEGER PRIMARY KEY, n INTEGER NOT NULL UNIQUE, owner INTEGER NOT NULL,"
    " type INTEGER NOT NULL, lim INTEGER NOT NULL, seated INTEGER NOT NULL, listed_n INTEGER);"
    "CREATE INDEX lobbies_listed ON lobbies (listed_n) WHERE listed_n IS NOT NULL;"
    "CREATE INDEX lobbies_by_owner ON lobbies (owner);"
    "CREATE TABLE lobby_data (lobby INTEGER NOT NULL, key BLOB NOT NULL, value BLOB NOT NULL, num INTEGER,"
    " vhash INTEGER NOT NULL, listed_n INTEGER, PRIMARY KEY (lobby, key));"
    "CREATE INDEX lobby_data_text ON lobby_data (key, vhash, listed_n) WHERE listed_n IS NOT NULL;"
    "CREATE INDEX lobby_data_number ON lobby_data (key, num, listed_n) WHERE listed_n IS NOT NULL;"
    "CREATE TABLE members (seq INTEGER PRIMARY KEY AUTOINCREMENT, lobby INTEGER NOT NULL,"
    " member INTEGER NOT NULL, UNIQUE (lobby, member));"
    "CREATE INDEX members_by_member ON members (member);"
    "CREATE TABLE member_data (lobby INTEGER NOT NULL, member INTEGER NOT NULL, key BLOB NOT NULL,"
    " value BLOB NOT NULL, PRIMARY KEY (lobby, member, key));"
    "CREATE INDEX member_data_by_member ON member_data (member);"
    "CREATE TABLE chat (id INTEGER PRIMARY KEY AUTOINCREMENT, lobby INTEGER NOT NULL,"
    " sender INTEGER NOT NULL, message BLOB NOT NULL);"
    "CREATE INDEX chat_by_lobby ON chat (lobby, id);"
    "CREATE TABLE invitations (lobby INTEGER NOT NULL, invitee INTEGER NOT NULL, PRIMARY KEY (lobby, invitee));";

class SqliteLink final : public SqlLink {
public:
    explicit SqliteLink(sqlite3* db) : db_(db) {}
    ~SqliteLink() override { sqlite3_close(db_); }

    bool Exec(const std::string& sql, const std::vector<SqlValue>& params, std::vector<SqlRow>* rows) override {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), int(sql.size()), &statement, nullptr) != SQLITE_OK) return false;
        int index = 1;
        for (const SqlValue& param : params) {
            if (const int64_t* number = std::get_if<int64_t>(&param)) {
                sqlite3_bind_int64(statement, index++, *number);
            } else if (const std::string* bytes = std::get_if<std::string>(&param)) {
                sqlite3_bind_blob64(statement, index++, bytes->data(), bytes->size(), SQLITE_TRANSIENT);
            } else {
                sqlite3_bind_null(statement, index++);
            }
        }
        int step;
        while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
            if (!rows) continue;
            SqlRow row;
            for (int column = 0; column < sqlite3_column_count(statement); ++column) {
                if (sqlite3_column_type(statement, column) == SQLITE_INTEGER) {
                    row.push_back(std::to_string(sqlite3_column_int64(statement, column)));
                } else {
                    const void* blob = sqlite3_column_blob(statement, column);
                    const int size = sqlite3_column_bytes(statement, column);
                    row.emplace_back(static_cast<const char*>(blob), blob ? size_t(size) : 0);
                }
            }
            rows->push_back(std::move(row));
        }
        sqlite3_finalize(statement);
        return step == SQLITE_DONE;
    }

    bool Begin() override { return Exec("BEGIN IMMEDIATE", {}, nullptr); }
    bool Commit() override { return Exec("COMMIT", {}, nullptr); }
    void Rollback() override { Exec("ROLLBACK", {}, nullptr); }
    const char* LockRows() const override { return ""; }
    std::string Error() const override { return sqlite3_errmsg(db_); }

    void Publish(const std::string& note) override { notes_.push_back(note); }
    int NoteDescriptor() override { return -1; }
    void TakeNotes(std::vector<std::string>* out) override {
        out->insert(out->end(), notes_.begin(), notes_.end());
        notes_.clear();
    }

private:
    sqlite3* db_;
    std::vector<std::string> notes_;
};

}  // namespace

std::unique_ptr<SqlLink> SqlLink_OpenSqlite(const std::string& path, const char* schema, std::string* error) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr) !=
        SQLITE_OK) {
        *error = "cannot open " + path + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, 2000);
    char* message = nullptr;
    if (sqlite3_exec(db, schema, nullptr, nullptr, &message) != SQLITE_OK) {
        *error = path + ": " + (message ? message : "cannot set up the tables");
        sqlite3_free(message);
        sqlite3_close(db);
        return nullptr;
    }
    return std::make_unique<SqliteLink>(db);
}

std::unique_ptr<LobbyStorage> LobbyStorage_OpenSqlite(const std::string& path, std::string* error,
                                                     const LobbyLimits& limits) {
    std::unique_ptr<SqlLink> link = SqlLink_OpenSqlite(path, kSqliteSchema, error);
    return link ? LobbyStorage_OverSql(std::move(link), limits, error) : nullptr;
}

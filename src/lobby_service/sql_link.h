// The little the lobby storage needs of an SQL database, so the lobby rules
// are written once over SQLite and PostgreSQL alike. Statements use '?' for
// their parameters, always bound, never spliced into the text: a number is
// bound as a 64-bit integer, a string as bytes (BLOB / bytea), so names and
// data in any encoding round-trip unchanged; kSqlNull is an integer NULL.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

using SqlValue = std::variant<int64_t, std::string, std::monostate>;
inline constexpr std::monostate kSqlNull{};
// A result row: integers as decimal text, bytes as they are, NULL as "".
using SqlRow = std::vector<std::string>;

class SqlLink {
public:
    virtual ~SqlLink() = default;
    // Runs one statement; its rows go to rows when given. false on failure
    // (Error() says why).
    virtual bool Exec(const std::string& sql, const std::vector<SqlValue>& params, std::vector<SqlRow>* rows = nullptr) = 0;
    // Starts a transaction that will write.
    virtual bool Begin() = 0;
    virtual bool Commit() = 0;
    virtual void Rollback() = 0;
    // What a SELECT adds to lock the rows it reads until the transaction ends
    // (nothing where a write transaction already locks the whole database).
    virtual const char* LockRows() const = 0;
    virtual std::string Error() const = 0;

    // Notes between the processes sharing the database (see LobbyStorage).
    virtual void Publish(const std::string& note) = 0;
    virtual int NoteDescriptor() = 0;
    virtual void TakeNotes(std::vector<std::string>* out) = 0;
};

// A write transaction rolled back unless committed.
struct SqlTransaction {
    explicit SqlTransaction(SqlLink& link) : db(link), ok(link.Begin()) {}
    ~SqlTransaction() {
        if (ok) db.Rollback();
    }
    SqlTransaction(const SqlTransaction&) = delete;
    SqlTransaction& operator=(const SqlTransaction&) = delete;
    bool Commit() {
        ok = false;
        return db.Commit();
    }
    SqlLink& db;
    bool ok;
};

// Opens a database and runs schema (statements separated by ';') on it. null
// with the reason when it cannot. The error never repeats a connection
// string, which may hold a password.
std::unique_ptr<SqlLink> SqlLink_OpenSqlite(const std::string& path, const char* schema, std::string* error);
std::unique_ptr<SqlLink> SqlLink_OpenPostgres(const std::string& connection, const char* schema, std::string* error);
// Whether a storage location names a PostgreSQL database (see
// LobbyStorage_Open).
bool SqlLink_IsPostgres(const std::string& location);

class LobbyStorage;
struct LobbyLimits;
// The lobby rules over a database whose tables the link has made. null with
// the reason when the lobby id key can be neither read nor made.
std::unique_ptr<LobbyStorage> LobbyStorage_OverSql(std::unique_ptr<SqlLink> link, const LobbyLimits& limits,
                                                   std::string* error);

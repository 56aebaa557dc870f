// The lobby storage in a PostgreSQL database that several service processes
// share. Rules that need a consistent view lock the lobby's row for their
// transaction; notes travel between the processes as NOTIFY on one channel,
// which every process (the sender too) LISTENs to.
#include <libpq-fe.h>

#include <cstring>

#include "lobby_service/lobby_storage.h"
#include "lobby_service/sql_link.h"

namespace {

constexpr Oid kInt8Oid = 20;
constexpr Oid kByteaOid = 17;

// Every process that opens the database runs this; the advisory lock keeps
// two of them from making the tables at once. Lobby tables of an older
// service (lobbies numbered in order, without the columns lists and bounds
// need) are dropped and made anew: their lobbies belonged to connections of
// processes that could not share a database with this one. Users stay.
// Every lobby query reads through an index: while the tables are small the
// planner would rather read a whole table, so a list of a few lobbies would
// cost more with every lobby and byte of data anyone else keeps (until the
// tables grew large enough to change its mind); the session turns that off.
constexpr const char* kPostgresSchema =
    "SET client_min_messages = warning;"
    "BEGIN;"
    "SELECT pg_advisory_xact_lock(7415020);"
    "CREATE TABLE IF NOT EXISTS users (id BIGINT PRIMARY KEY, secret BYTEA NOT NULL, name BYTEA NOT NULL,"
    " ipv4 BIGINT NOT NULL, port BIGINT NOT NULL, location BYTEA NOT NULL);"
    "CREATE TABLE IF NOT EXISTS lobby_id_key (one BIGINT PRIMARY KEY, k BYTEA NOT NULL);"
    "CREATE TABLE IF NOT EXISTS lobby_numbers (n BIGSERIAL PRIMARY KEY);"
    "DO $$ BEGIN"
    " IF to_regclass('lobbies') IS NOT NULL AND NOT EXISTS (SELECT 1 FROM pg_attribute"
    "  WHERE attrelid = to_regclass('lobbies') AND attname = 'listed_n' AND NOT attisdropped) THEN"
    "  DROP TABLE IF EXISTS member_data, members, lobby_data, chat, lobbies;"
    " END IF;"
    " END $$;"
    "CREATE TABLE IF NOT EXISTS lobbies (id BIGINT PRIMARY KEY, n BIGINT NOT NULL UNIQUE, owner BIGINT NOT NULL,"
    " type BIGINT NOT NULL, lim BIGINT NOT NULL, seated BIGINT NOT NULL, listed_n BIGINT);"
    "CREATE INDEX IF NOT EXISTS lobbies_listed ON lobbies (listed_n) WHERE listed_n IS NOT NULL;"
    "CREATE INDEX IF NOT EXISTS lobbies_by_owner ON lobbies (owner);"
    "CREATE TABLE IF NOT EXISTS lobby_data (lobby BIGINT NOT NULL, key BYTEA NOT NULL, value BYTEA NOT NULL,"
    " num BIGINT, vhash BIGINT NOT NULL, listed_n BIGINT, PRIMARY KEY (lobby, key));"
    "CREATE INDEX IF NOT EXISTS lobby_data_text ON lobby_data (key, vhash, listed_n) WHERE listed_n IS NOT NULL;"
    "CREATE INDEX IF NOT EXISTS lobby_data_number ON lobby_data (key, num, listed_n) WHERE listed_n IS NOT NULL;"
    "CREATE TABLE IF NOT EXISTS members (seq BIGSERIAL PRIMARY KEY, lobby BIGINT NOT NULL, member BIGINT NOT NULL,"
    " UNIQUE (lobby, member));"
    "CREATE INDEX IF NOT EXISTS members_by_member ON members (member);"
    "CREATE TABLE IF NOT EXISTS member_data (lobby BIGINT NOT NULL, member BIGINT NOT NULL, key BYTEA NOT NULL,"
    " value BYTEA NOT NULL, PRIMARY KEY (lobby, member, key));"
    "CREATE INDEX IF NOT EXISTS member_data_by_member ON member_data (member);"
    "CREATE TABLE IF NOT EXISTS chat (id BIGSERIAL PRIMARY KEY, lobby BIGINT NOT NULL, sender BIGINT NOT NULL,"
    " message BYTEA NOT NULL);"
    "CREATE INDEX IF NOT EXISTS chat_by_lobby ON chat (lobby, id);"
    "CREATE TABLE IF NOT EXISTS invitations (lobby BIGINT NOT NULL, invitee BIGINT NOT NULL,"
    " PRIMARY KEY (lobby, invitee));"
    "COMMIT;"
    "SET enable_seqscan = off;"
    "LISTEN talvorin_lobby;";

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// bytea in the text result form: "\x" and two hex digits a byte.
std::string DecodeBytea(const char* text, size_t size) {
    std::string bytes;
    if (size < 2 || text[0] != '\\' || text[1] != 'x') return bytes;
    bytes.reserve((size - 2) / 2);
    for (size_t i = 2; i + 1 < size; i += 2) {
        const int high = HexDigit(text[i]), low = HexDigit(text[i + 1]);
        if (high < 0 || low < 0) break;
        bytes.push_back(char(high << 4 | low));
    }
    return bytes;
}

// '?' marks become $1, $2, ...: the statements are the storage's own text,
// which has no question marks inside literals.
std::string Numbered(const std::string& sql) {
    std::string out;
    int next = 1;
    for (char c : sql) {
        if (c == '?')
            out += "$" + std::to_string(next++);
        else
            out += c;
    }
    return out;
}

class PostgresLink final : public SqlLink {
public:
    explicit PostgresLink(PGconn* db) : db_(db) {}
    ~PostgresLink() override { PQfinish(db_); }

    bool Exec(const std::string& sql, const std::vector<SqlValue>& params, std::vector<SqlRow>* rows) override {
        std::vector<std::string> texts(params.size());
        std::vector<const char*> values(params.size());
        std::vector<int> lengths(params.size()), formats(params.size());
        std::vector<Oid> types(params.size());
        for (size_t i = 0; i < params.size(); ++i) {
            if (const int64_t* number = std::get_if<int64_t>(&params[i])) {
                texts[i] = std::to_string(*number);
                types[i] = kInt8Oid;
            } else if (const std::string* bytes = std::get_if<std::string>(&params[i])) {
                texts[i] = *bytes;
                types[i] = kByteaOid;
                formats[i] = 1;
            } else {
                types[i] = kInt8Oid;
            }
            values[i] = std::holds_alternative<std::monostate>(params[i]) ? nullptr : texts[i].data();
            lengths[i] = int(texts[i].size());
        }
        PGresult* result = PQexecParams(db_, Numbered(sql).c_str(), int(params.size()), types.data(), values.data(),
                                        lengths.data(), formats.data(), 0);
        const ExecStatusType status = PQresultStatus(result);
        const bool ok = status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
        if (ok && rows) {
            for (int r = 0; r < PQntuples(result); ++r) {
                SqlRow row;
                for (int c = 0; c < PQnfields(result); ++c) {
                    const char* text = PQgetvalue(result, r, c);
                    const size_t size = size_t(PQgetlength(result, r, c));
                    row.push_back(PQftype(result, c) == kByteaOid ? DecodeBytea(text, size) : std::string(text, size));
                }
                rows->push_back(std::move(row));
            }
        }
        PQclear(result);
        return ok;
    }

    bool Begin() override { return Exec("BEGIN", {}, nullptr); }
    bool Commit() override { return Exec("COMMIT", {}, nullptr); }
    void Rollback() override { Exec("ROLLBACK", {}, nullptr); }
    const char* LockRows() const override { return " FOR UPDATE"; }
    std::string Error() const override { return PQerrorMessage(db_); }

    void Publish(const std::string& note) override {
        Exec("SELECT pg_notify('talvorin_lobby', convert_from(?, 'UTF8'))", {note}, nullptr);
    }
    int NoteDescriptor() override { return PQsocket(db_); }
    void TakeNotes(std::vector<std::string>* out) override {
        PQconsumeInput(db_);
        while (PGnotify* notify = PQnotifies(db_)) {
            out->emplace_back(notify->extra);
            PQfreemem(notify);
        }
    }

private:
    PGconn* db_;
};

}  // namespace

std::unique_ptr<SqlLink> SqlLink_OpenPostgres(const std::string& connection, const char* schema, std::string* error) {
    PGconn* db = PQconnectdb(connection.c_str());
    // The connection string may hold a password: errors name the server's
    // answer only.
    if (PQstatus(db) != CONNECTION_OK) {
        *error = std::string("cannot reach the PostgreSQL database: ") + PQerrorMessage(db);
        PQfinish(db);
        return nullptr;
    }
    PGresult* result = PQexec(db, schema);
    const bool ok = PQresultStatus(result) == PGRES_COMMAND_OK;
    PQclear(result);
    if (!ok) {
        *error = std::string("cannot set up the tables: ") + PQerrorMessage(db);
        PQfinish(db);
        return nullptr;
    }
    return std::make_unique<PostgresLink>(db);
}

std::unique_ptr<LobbyStorage> LobbyStorage_OpenPostgres(const std::string& connection, std::string* error,
                                                       const LobbyLimits& limits) {
    std::unique_ptr<SqlLink> link = SqlLink_OpenPostgres(connection, kPostgresSchema, error);
    return link ? LobbyStorage_OverSql(std::move(link), limits, error) : nullptr;
}

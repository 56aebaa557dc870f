#include <charconv>
#include <map>
#include <string_view>

#include "lobby_service/lobby_storage.h"
#include "lobby_service/sql_link.h"

namespace {

int64_t Number(const std::string& text) {
    int64_t value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

int64_t LobbyRow(uint64_t lobby) { return int64_t(uint32_t(lobby)); }
uint64_t LobbyIdOf(const std::string& row) { return kLobbyIdBase | uint32_t(Number(row)); }

// Equal without an early exit, so the time taken says nothing of where two
// secret hashes differ.
bool SameSecret(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    unsigned char differ = 0;
    for (size_t i = 0; i < a.size(); ++i) differ |= uint8_t(a[i] ^ b[i]);
    return differ == 0;
}

std::string NoteText(const LobbyNote& note) {
    return std::to_string(note.callback) + " " + std::to_string(note.lobby) + " " + std::to_string(note.user) + " " +
           std::to_string(note.by) + " " + std::to_string(note.value);
}

bool ParseNote(std::string_view text, LobbyNote* note) {
    uint64_t fields[5] = {};
    const char* at = text.data();
    const char* end = text.data() + text.size();
    for (int i = 0; i < 5; ++i) {
        auto [stop, error] = std::from_chars(at, end, fields[i]);
        if (error != std::errc()) return false;
        at = stop;
        if (i < 4 && (at == end || *at++ != ' ')) return false;
    }
    if (at != end || fields[0] > 0xFFFF || fields[4] > 0xFFFFFFFFull) return false;
    *note = LobbyNote{uint16_t(fields[0]), fields[1], fields[2], fields[3], uint32_t(fields[4])};
    return true;
}

class SqlLobbyStorage final : public LobbyStorage {
public:
    explicit SqlLobbyStorage(std::unique_ptr<SqlLink> link) : db_(std::move(link)) {}

    LobbyStatus SignIn(const LobbyUserRecord& user, const std::string& secretHash) override {
        Transaction t(*db_);
        if (!t.ok) return LobbyStatus::Failed;
        std::vector<SqlRow> rows;
        if (!db_->Exec(Locked("SELECT secret FROM users WHERE id = ?"), {int64_t(user.id)}, &rows))
            return LobbyStatus::Failed;
        bool written = false;
        if (rows.empty()) {
            written = db_->Exec("INSERT INTO users (id, secret, name, ipv4, port, location) VALUES (?, ?, ?, ?, ?, ?)",
                                {int64_t(user.id), secretHash, user.name, int64_t(user.ipv4), int64_t(user.port),
                                 user.location});
        } else if (!SameSecret(rows[0][0], secretHash)) {
            return LobbyStatus::WrongSecret;
        } else {
            written = db_->Exec("UPDATE users SET name = ?, ipv4 = ?, port = ?, location = ? WHERE id = ?",
                                {user.name, int64_t(user.ipv4), int64_t(user.port), user.location, int64_t(user.id)});
        }
        return written && t.Commit() ? LobbyStatus::Ok : LobbyStatus::Failed;
    }

    LobbyStatus GetUser(uint64_t id, LobbyUserRecord* out) override {
        std::vector<SqlRow> rows;
        if (!db_->Exec("SELECT name, ipv4, port, location FROM users WHERE id = ?", {int64_t(id)}, &rows))
            return LobbyStatus::Failed;
        if (rows.empty()) return LobbyStatus::NotFound;
        *out = LobbyUserRecord{id, rows[0][0], uint32_t(Number(rows[0][1])), uint16_t(Number(rows[0][2])), rows[0][3]};
        return LobbyStatus::Ok;
    }

    LobbyStatus CreateLobby(uint64_t owner, uint8_t type, uint32_t limit, uint64_t* lobby) override {
        Transaction t(*db_);
        std::vector<SqlRow> rows;
        if (!t.ok ||
            !db_->Exec("INSERT INTO lobbies (owner, type, lim) VALUES (?, ?, ?) RETURNING n",
                       {int64_t(owner), int64_t(type), int64_t(limit)}, &rows) ||
            rows.empty())
            return LobbyStatus::Failed;
        // Lobby ids carry the row number in their low 32 bits.
        if (uint64_t(Number(rows[0][0])) > 0xFFFFFFFFull) return LobbyStatus::Failed;
        *lobby = LobbyIdOf(rows[0][0]);
        if (!db_->Exec("INSERT INTO members (lobby, member) VALUES (?, ?)", {LobbyRow(*lobby), int64_t(owner)}) ||
            !t.Commit())
            return LobbyStatus::Failed;
        return LobbyStatus::Ok;
    }

    LobbyStatus JoinLobby(uint64_t lobby, uint64_t user) override {
        Transaction t(*db_);
        SqlRow head;
        LobbyStatus status = LockLobby(t, lobby, &head);
        if (status != LobbyStatus::Ok) return status;
        if (IsMember(lobby, user)) return LobbyStatus::Ok;
        std::vector<SqlRow> count;
        if (!db_->Exec("SELECT count(*) FROM members WHERE lobby = ?", {LobbyRow(lobby)}, &count) || count.empty())
            return LobbyStatus::Failed;
        if (Number(count[0][0]) >= Number(head[2])) return LobbyStatus::Full;
        if (!db_->Exec("INSERT INTO members (lobby, member) VALUES (?, ?)", {LobbyRow(lobby), int64_t(user)}) ||
            !t.Commit())
            return LobbyStatus::Failed;
        return LobbyStatus::Ok;
    }

    LobbyStatus LeaveLobby(uint64_t lobby, uint64_t user) override {
        Transaction t(*db_);
        SqlRow head;
        LobbyStatus status = LockLobby(t, lobby, &head);
        if (status != LobbyStatus::Ok) return status;
        const int64_t row = LobbyRow(lobby);
        std::vector<SqlRow> gone, left;
        if (!db_->Exec("DELETE FROM members WHERE lobby = ? AND member = ? RETURNING member", {row, int64_t(user)}, &gone))
            return LobbyStatus::Failed;
        if (gone.empty()) return LobbyStatus::NotMember;
        bool done = db_->Exec("DELETE FROM member_data WHERE lobby = ? AND member = ?", {row, int64_t(user)}) &&
                    db_->Exec("SELECT member FROM members WHERE lobby = ? ORDER BY seq LIMIT 1", {row}, &left);
        if (done && left.empty()) {
            done = db_->Exec("DELETE FROM lobby_data WHERE lobby = ?", {row}) &&
                   db_->Exec("DELETE FROM chat WHERE lobby = ?", {row}) &&
                   db_->Exec("DELETE FROM lobbies WHERE n = ?", {row});
        } else if (done && uint64_t(Number(head[0])) == user) {
            done = db_->Exec("UPDATE lobbies SET owner = ? WHERE n = ?", {Number(left[0][0]), row});
        }
        return done && t.Commit() ? LobbyStatus::Ok : LobbyStatus::Failed;
    }

    std::vector<uint64_t> LobbiesOf(uint64_t user) override {
        std::vector<SqlRow> rows;
        std::vector<uint64_t> lobbies;
        if (db_->Exec("SELECT lobby FROM members WHERE member = ? ORDER BY lobby", {int64_t(user)}, &rows))
            for (const SqlRow& row : rows) lobbies.push_back(LobbyIdOf(row[0]));
        return lobbies;
    }

    LobbyStatus GetLobby(uint64_t lobby, LobbyInfo* out) override {
        const int64_t row = LobbyRow(lobby);
        std::vector<SqlRow> head, data, members, memberData;
        if (!db_->Exec("SELECT owner, type, lim FROM lobbies WHERE n = ?", {row}, &head)) return LobbyStatus::Failed;
        if (head.empty()) return LobbyStatus::NotFound;
        if (!db_->Exec("SELECT key, value FROM lobby_data WHERE lobby = ? ORDER BY key", {row}, &data) ||
            !db_->Exec("SELECT m.member, u.name, u.ipv4, u.port, u.location FROM members m JOIN users u ON u.id = m.member "
                       "WHERE m.lobby = ? ORDER BY m.seq",
                       {row}, &members) ||
            !db_->Exec("SELECT member, key, value FROM member_data WHERE lobby = ? ORDER BY key", {row}, &memberData))
            return LobbyStatus::Failed;
        *out = LobbyInfo{lobby, uint64_t(Number(head[0][0])), uint8_t(Number(head[0][1])), uint32_t(Number(head[0][2])), {}, {}};
        for (SqlRow& pair : data) out->data.emplace_back(std::move(pair[0]), std::move(pair[1]));
        for (SqlRow& m : members)
            out->members.push_back(LobbyMember{uint64_t(Number(m[0])), std::move(m[1]), uint32_t(Number(m[2])),
                                               uint16_t(Number(m[3])), std::move(m[4]), {}});
        for (SqlRow& entry : memberData)
            for (LobbyMember& member : out->members)
                if (member.id == uint64_t(Number(entry[0]))) member.data.emplace_back(std::move(entry[1]), std::move(entry[2]));
        return LobbyStatus::Ok;
    }

    LobbyStatus ListLobbies(std::vector<LobbyInfo>* out) override {
        std::vector<SqlRow> heads, data, members;
        if (!db_->Exec("SELECT n, owner, type, lim FROM lobbies WHERE type = 2 AND "
                       "(SELECT count(*) FROM members m WHERE m.lobby = lobbies.n) < lim ORDER BY n",
                       {}, &heads) ||
            !db_->Exec("SELECT lobby, key, value FROM lobby_data ORDER BY lobby, key", {}, &data) ||
            !db_->Exec("SELECT lobby, member FROM members ORDER BY seq", {}, &members))
            return LobbyStatus::Failed;
        std::map<int64_t, size_t> index;
        for (const SqlRow& head : heads) {
            index[Number(head[0])] = out->size();
            out->push_back(LobbyInfo{LobbyIdOf(head[0]), uint64_t(Number(head[1])), uint8_t(Number(head[2])),
                                     uint32_t(Number(head[3])), {}, {}});
        }
        for (SqlRow& pair : data)
            if (auto it = index.find(Number(pair[0])); it != index.end())
                (*out)[it->second].data.emplace_back(std::move(pair[1]), std::move(pair[2]));
        for (const SqlRow& member : members)
            if (auto it = index.find(Number(member[0])); it != index.end())
                (*out)[it->second].members.push_back(LobbyMember{uint64_t(Number(member[1])), {}, 0, 0, {}, {}});
        return LobbyStatus::Ok;
    }

    LobbyStatus SetLobbyData(uint64_t lobby, uint64_t user, const std::string& key, const std::string& value) override {
        Transaction t(*db_);
        SqlRow head;
        LobbyStatus status = LockLobby(t, lobby, &head);
        if (status != LobbyStatus::Ok) return status;
        if (uint64_t(Number(head[0])) != user) return LobbyStatus::NotYours;
        return WriteData(t, "lobby_data", {"lobby"}, {LobbyRow(lobby)}, kLobbyMaxDataBytes, key, value);
    }

    LobbyStatus SetMemberData(uint64_t lobby, uint64_t user, const std::string& key, const std::string& value) override {
        Transaction t(*db_);
        SqlRow head;
        LobbyStatus status = LockLobby(t, lobby, &head);
        if (status != LobbyStatus::Ok) return status;
        if (!IsMember(lobby, user)) return LobbyStatus::NotMember;
        return WriteData(t, "member_data", {"lobby", "member"}, {LobbyRow(lobby), int64_t(user)}, kLobbyMaxMemberDataBytes,
                         key, value);
    }

    LobbyStatus AddChat(uint64_t lobby, uint64_t sender, const std::string& message, uint32_t* chatId) override {
        Transaction t(*db_);
        SqlRow head;
        LobbyStatus status = LockLobby(t, lobby, &head);
        if (status != LobbyStatus::Ok) return status;
        if (!IsMember(lobby, sender)) return LobbyStatus::NotMember;
        std::vector<SqlRow> rows;
        if (!db_->Exec("INSERT INTO chat (lobby, sender, message) VALUES (?, ?, ?) RETURNING id",
                       {LobbyRow(lobby), int64_t(sender), message}, &rows) ||
            rows.empty())
            return LobbyStatus::Failed;
        const int64_t id = Number(rows[0][0]);
        // A lobby keeps its latest messages only; members read each one as
        // its event arrives.
        if (!db_->Exec("DELETE FROM chat WHERE lobby = ? AND id <= ?", {LobbyRow(lobby), id - kChatKept}) || !t.Commit())
            return LobbyStatus::Failed;
        *chatId = uint32_t(id);
        return LobbyStatus::Ok;
    }

    LobbyStatus GetChat(uint64_t lobby, uint32_t chatId, uint64_t* sender, std::string* message) override {
        std::vector<SqlRow> rows;
        if (!db_->Exec("SELECT sender, message, id FROM chat WHERE lobby = ? ORDER BY id DESC LIMIT ?",
                       {LobbyRow(lobby), kChatKept}, &rows))
            return LobbyStatus::Failed;
        for (SqlRow& row : rows) {
            if (uint32_t(Number(row[2])) != chatId) continue;
            *sender = uint64_t(Number(row[0]));
            *message = std::move(row[1]);
            return LobbyStatus::Ok;
        }
        return LobbyStatus::NotFound;
    }

    void Publish(const LobbyNote& note) override { db_->Publish(NoteText(note)); }
    int NoteDescriptor() override { return db_->NoteDescriptor(); }
    void TakeNotes(std::vector<LobbyNote>* out) override {
        std::vector<std::string> texts;
        db_->TakeNotes(&texts);
        LobbyNote note;
        for (const std::string& text : texts)
            if (ParseNote(text, &note)) out->push_back(note);
    }

private:
    static constexpr int64_t kChatKept = 64;

    // Rolls back unless committed.
    struct Transaction {
        explicit Transaction(SqlLink& link) : db(link), ok(link.Begin()) {}
        ~Transaction() {
            if (ok) db.Rollback();
        }
        bool Commit() {
            ok = false;
            return db.Commit();
        }
        SqlLink& db;
        bool ok;
    };

    std::string Locked(const char* select) const { return std::string(select) + db_->LockRows(); }

    // Reads and locks the lobby's row (owner, type, limit) for the rest of
    // the transaction, so rule checks and writes see one state.
    LobbyStatus LockLobby(const Transaction& t, uint64_t lobby, SqlRow* head) {
        std::vector<SqlRow> rows;
        if (!t.ok || !db_->Exec(Locked("SELECT owner, type, lim FROM lobbies WHERE n = ?"), {LobbyRow(lobby)}, &rows))
            return LobbyStatus::Failed;
        if (rows.empty()) return LobbyStatus::NotFound;
        *head = std::move(rows[0]);
        return LobbyStatus::Ok;
    }

    bool IsMember(uint64_t lobby, uint64_t user) {
        std::vector<SqlRow> rows;
        return db_->Exec("SELECT 1 FROM members WHERE lobby = ? AND member = ?", {LobbyRow(lobby), int64_t(user)}, &rows) &&
               !rows.empty();
    }

    // Sets or (with an empty value) removes key in table's rows of owner
    // (their leading key columns), refusing a write that takes their keys
    // and values past limit bytes.
    LobbyStatus WriteData(Transaction& t, const std::string& table, const std::vector<std::string>& columns,
                          const std::vector<SqlValue>& owner, size_t limit, const std::string& key, const std::string& value) {
        std::string where, names, marks;
        for (const std::string& column : columns) {
            where += column + " = ? AND ";
            names += column + ", ";
            marks += "?, ";
        }
        std::vector<SqlValue> keyed(owner);
        keyed.push_back(key);
        std::vector<SqlRow> rows;
        if (!db_->Exec("SELECT coalesce(sum(length(key) + length(value)), 0) FROM " + table + " WHERE " + where + "key <> ?",
                       keyed, &rows) ||
            rows.empty())
            return LobbyStatus::Failed;
        if (!value.empty() && size_t(Number(rows[0][0])) + key.size() + value.size() > limit) return LobbyStatus::TooLarge;
        bool written;
        if (value.empty()) {
            written = db_->Exec("DELETE FROM " + table + " WHERE " + where + "key = ?", keyed);
        } else {
            keyed.push_back(value);
            written = db_->Exec("INSERT INTO " + table + " (" + names + "key, value) VALUES (" + marks + "?, ?) ON CONFLICT (" +
                                    names + "key) DO UPDATE SET value = excluded.value",
                                keyed);
        }
        return written && t.Commit() ? LobbyStatus::Ok : LobbyStatus::Failed;
    }

    std::unique_ptr<SqlLink> db_;
};

}  // namespace

std::unique_ptr<LobbyStorage> LobbyStorage_OverSql(std::unique_ptr<SqlLink> link) {
    return std::make_unique<SqlLobbyStorage>(std::move(link));
}

bool SqlLink_IsPostgres(const std::string& location) {
    return location.rfind("postgresql://", 0) == 0 || location.rfind("postgres://", 0) == 0 ||
           location.find('=') != std::string::npos;
}

std::unique_ptr<LobbyStorage> LobbyStorage_Open(const std::string& location, std::string* error) {
    return SqlLink_IsPostgres(location) ? LobbyStorage_OpenPostgres(location, error)
                                        : LobbyStorage_OpenSqlite(location, error);
}

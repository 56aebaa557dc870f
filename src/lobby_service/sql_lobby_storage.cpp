/*
 * Keeps users, lobbies, members, invitations, data and chat in SQL tables, and checks the lobby
 * rules next to the statements that change them. A change to a lobby runs as one transaction: lock
 * the lobby's row, then the user's row where a per-user bound is counted, check, write, commit; a
 * return before the commit rolls everything back through the transaction's destructor. Listing
 * rests on listed_n, the lobby's creation number while it is public with a free seat and NULL
 * otherwise, copied to its data rows so that a list can start from a data value. Notes for other
 * processes travel as short texts of five numbers. The functions at the end settle the id key and
 * choose the database.
 */
#include <openssl/sha.h>

#include <algorithm>
#include <charconv>
#include <map>
#include <string_view>

#include "lobby_service/lobby_ids.h"
#include "lobby_service/lobby_storage.h"
#include "lobby_service/sql_link.h"

namespace {

// Text that does not start with a number leaves value at 0, and so does one too large for 64 bits.
// This is what turns NULL, which arrives as "", into 0, for instance for a lobby that is not
// listed.
int64_t Number(const std::string& text) {
    int64_t value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// Equal without an early exit, so the time taken says nothing of where two
// secret hashes differ.
bool SameSecret(std::string_view a, std::string_view b) {
    // Hashes of unequal length can't match, and the loop below indexes b by the size of a.
    if (a.size() != b.size()) return false;
    unsigned char differ = 0;
    // A bit once set in differ stays set: bytes 0x41 and 0x44 leave 0x05, whatever equal bytes
    // follow.
    for (size_t i = 0; i < a.size(); ++i) differ |= uint8_t(a[i] ^ b[i]);
    return differ == 0;
}

// Five decimal numbers with one space between them, such as "7 12 3 3 1", in the order ParseNote
// reads them. Processes that share a database must agree on this form.
std::string NoteText(const LobbyNote& note) {
    return std::to_string(note.callback) + " " + std::to_string(note.lobby) + " " + std::to_string(note.user) + " " +
           std::to_string(note.by) + " " + std::to_string(note.value);
}

// Takes exactly what NoteText writes and leaves note untouched when it returns false. Signs,
// leading spaces, missing fields and trailing text all fail.
bool ParseNote(std::string_view text, LobbyNote* note) {
    uint64_t fields[5] = {};
    const char* at = text.data();
    const char* end = text.data() + text.size();
    for (int i = 0; i < 5; ++i) {
        auto [stop, error] = std::from_chars(at, end, fields[i]);
        if (error != std::errc()) return false;
        at = stop;
        // Steps over the single space after the first four numbers; the fifth must end the text,
        // which is checked after the loop.
        if (i < 4 && (at == end || *at++ != ' ')) return false;
    }
    // callback has 16 bits and value 32, so a larger number is refused before the casts could cut
    // it: a first field of 65536 would otherwise become 0.
    if (at != end || fields[0] > 0xFFFF || fields[4] > 0xFFFFFFFFull) return false;
    *note = LobbyNote{uint16_t(fields[0]), fields[1], fields[2], fields[3], uint32_t(fields[4])};
    return true;
}

// "?, ?, ?": count parameter marks for an IN list.
std::string Marks(size_t count) {
    // A count of 0 gives "", and PostgreSQL rejects "IN ()", so callers return early when they
    // have nothing to look up.
    std::string marks;
    for (size_t i = 0; i < count; ++i) marks += i ? ", ?" : "?";
    return marks;
}

// The columns are signed, so an id with its top bit set is stored as a negative number and comes
// back whole through the cast to uint64_t: 2^64 - 1 is kept as -1.
std::vector<SqlValue> IdParams(const std::vector<uint64_t>& ids) {
    std::vector<SqlValue> params;
    params.reserve(ids.size());
    for (uint64_t id : ids) params.emplace_back(std::in_place_type<int64_t>, int64_t(id));
    return params;
}

// The lookup key of a text value in the list index; values that share it
// are told apart by the filter itself.
int64_t ValueHash(const std::string& value) {
    // Takes the first eight bytes of the SHA-256 digest, highest byte first. The result is stored
    // in vhash, so a change here would leave rows already written out of reach of text filters.
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(value.data()), value.size(), digest);
    uint64_t hash = 0;
    for (int i = 0; i < 8; ++i) hash = hash << 8 | digest[i];
    return int64_t(hash);
}

// Both types need an invitation to join or to be read from outside. A type that is neither of
// these nor public needs none, yet is not listed either.
bool Private(uint8_t type) { return type == kLobbyTypePrivate || type == kLobbyTypeFriendsOnly; }

// A lobby's row, read under its lock.
struct LobbyHead {
    uint64_t owner = 0;
    uint8_t type = 0;
    int64_t limit = 0;
    // Matches the number of rows in members: it starts at 1 for the owner, and Seat moves it in
    // the same transaction that adds or removes a member.
    int64_t seated = 0;
    int64_t n = 0;         // creation number
    int64_t listedAt = 0;  // n while listed, else 0
};

// Works over one link, so the private helpers run inside whatever transaction their caller has
// open. Locks are taken lobby first, user second; a method taking them the other way round could
// deadlock with a join in another process.
class SqlLobbyStorage final : public LobbyStorage {
public:
    // key must have LobbyIds::kKeyBytes bytes, which LobbyStorage_OverSql checks before it gets
    // here.
    SqlLobbyStorage(std::unique_ptr<SqlLink> link, const LobbyLimits& limits, std::string key)
        : db_(std::move(link)), limits_(limits), ids_(std::move(key)) {}

    // The first sign-in under an id stores its secret hash; later ones must bring the same hash
    // and then refresh the name, address and location, while the stored hash stays as it is.
    LobbyStatus SignIn(const LobbyUserRecord& user, const std::string& secretHash) override {
        Transaction t(*db_);
        if (!t.ok) return LobbyStatus::Failed;
        std::vector<SqlRow> rows;
        // A new id has no row to lock, so two first sign-ins can both find none; the primary key
        // then lets one insert through and the other ends as Failed.
        if (!db_->Exec(Locked("SELECT secret FROM users WHERE id = ?"), {int64_t(user.id)}, &rows))
            return LobbyStatus::Failed;
        bool written = false;
        if (rows.empty()) {
            written = db_->Exec("INSERT INTO users (id, secret, name, ipv4, port, location) VALUES (?, ?, ?, ?, ?, ?)",
                                {int64_t(user.id), secretHash, user.name, int64_t(user.ipv4), int64_t(user.port),
                                 user.location});
        } else if (!SameSecret(rows[0][0], secretHash)) {
            // Leaves without a commit, so the record stays as it was.
            return LobbyStatus::WrongSecret;
        } else {
            written = db_->Exec("UPDATE users SET name = ?, ipv4 = ?, port = ?, location = ? WHERE id = ?",
                                {user.name, int64_t(user.ipv4), int64_t(user.port), user.location, int64_t(user.id)});
        }
        // Commits only after a successful write; otherwise the destructor rolls back.
        return written && t.Commit() ? LobbyStatus::Ok : LobbyStatus::Failed;
    }

    // Reads all but the secret hash. out is written only on Ok.
    LobbyStatus GetUser(uint64_t id, LobbyUserRecord* out) override {
        std::vector<SqlRow> rows;
        if (!db_->Exec("SELECT name, ipv4, port, location FROM users WHERE id = ?", {int64_t(id)}, &rows))
            return LobbyStatus::Failed;
        if (rows.empty()) return LobbyStatus::NotFound;
        *out = LobbyUserRecord{id, rows[0][0], uint32_t(Number(rows[0][1])), uint16_t(Number(rows[0][2])), rows[0][3]};
        return LobbyStatus::Ok;
    }

    // Makes the lobby with its owner as first member. lobby counts only when the result is Ok,
    // since it is filled in before the writes and the commit.
    LobbyStatus CreateLobby(uint64_t owner, uint8_t type, uint32_t limit, uint64_t* lobby) override {
        Transaction t(*db_);
        // Without this lock, two processes could both count a user who is one below its bound, and
        // both add a lobby.
        if (!t.ok || !LockUser(owner)) return LobbyStatus::Failed;
        LobbyStatus status = RoomForOneMore(owner);
        if (status != LobbyStatus::Ok) return status;
        int64_t n = 0;
        if (!NextNumber(&n)) return LobbyStatus::Failed;
        *lobby = ids_.IdOf(uint64_t(n));
        // The owner takes a seat at once, so a limit of 1 means the lobby is full from the start
        // and stays unlisted.
        const bool listed = type == kLobbyTypePublic && limit > 1;
        // seated starts at 1 to match the one members row written next.
        if (!db_->Exec("INSERT INTO lobbies (id, n, owner, type, lim, seated, listed_n) VALUES (?, ?, ?, ?, ?, 1, ?)",
                       {int64_t(*lobby), n, int64_t(owner), int64_t(type), int64_t(limit), ListedAt(listed, n)}) ||
            !db_->Exec("INSERT INTO members (lobby, member) VALUES (?, ?)", {int64_t(*lobby), int64_t(owner)}) ||
            !t.Commit())
            return LobbyStatus::Failed;
        return LobbyStatus::Ok;
    }

    // Checks go from membership to invitation, free seat and the user's own bound, so the status
    // names the first rule that fails.
    LobbyStatus JoinLobby(uint64_t lobby, uint64_t user) override {
        Transaction t(*db_);
        LobbyHead head;
        LobbyStatus status = LockLobby(t, lobby, &head);
        if (status != LobbyStatus::Ok) return status;
        // Joining twice is Ok even when the lobby is full or private, and takes no second seat.
        if (IsMember(lobby, user)) return LobbyStatus::Ok;
        // A join does not use the invitation up, so an invited user may leave and come back while
        // the lobby lives.
        if (Private(head.type) && !IsInvited(lobby, user)) return LobbyStatus::NotInvited;
        // The lobby's lock holds this count still until the commit: with limit 4 and seated 3, one
        // of two simultaneous joins gets the seat and the other then reads 4 and gets Full.
        if (head.seated >= head.limit) return LobbyStatus::Full;
        // The members of one lobby are guarded by its own lock, but the user may be joining
        // another lobby at the same moment, so its row is locked before its lobbies are counted.
        if (!LockUser(user)) return LobbyStatus::Failed;
        status = RoomForOneMore(user);
        if (status != LobbyStatus::Ok) return status;
        if (!db_->Exec("INSERT INTO members (lobby, member) VALUES (?, ?)", {int64_t(lobby), int64_t(user)}) ||
            !Seat(lobby, head, head.seated + 1) || !t.Commit())
            return LobbyStatus::Failed;
        return LobbyStatus::Ok;
    }

    // Any member may invite, not just the owner.
    LobbyStatus Invite(uint64_t lobby, uint64_t member, uint64_t user) override {
        Transaction t(*db_);
        LobbyHead head;
        LobbyStatus status = LockLobby(t, lobby, &head);
        if (status != LobbyStatus::Ok) return status;
        if (!IsMember(lobby, member)) return LobbyStatus::NotMember;
        std::vector<SqlRow> invited;
        // One pass over the lobby's invitations gives both their number and whether user is among
        // them. The sum over no rows is NULL, which coalesce makes 0.
        if (!db_->Exec("SELECT count(*), coalesce(sum(CASE WHEN invitee = ? THEN 1 ELSE 0 END), 0) FROM invitations "
                       "WHERE lobby = ?",
                       {int64_t(user), int64_t(lobby)}, &invited) ||
            invited.empty())
            return LobbyStatus::Failed;
        // Comes before the bound, so a repeated invitation is still Ok when the lobby has used up
        // all it may give.
        if (Number(invited[0][1]) > 0) return LobbyStatus::Ok;
        if (Number(invited[0][0]) >= int64_t(limits_.invitations_per_lobby)) return LobbyStatus::OverLimit;
        if (!db_->Exec("INSERT INTO invitations (lobby, invitee) VALUES (?, ?)", {int64_t(lobby), int64_t(user)}) ||
            !t.Commit())
            return LobbyStatus::Failed;
        return LobbyStatus::Ok;
    }

    // Takes the member and its data out, then either removes a lobby that is now empty or frees
    // the seat and, if the owner left, passes the lobby on.
    LobbyStatus LeaveLobby(uint64_t lobby, uint64_t user) override {
        Transaction t(*db_);
        LobbyHead head;
        LobbyStatus status = LockLobby(t, lobby, &head);
        if (status != LobbyStatus::Ok) return status;
        const int64_t row = int64_t(lobby);
        std::vector<SqlRow> gone, left;
        // RETURNING yields a row only if one was deleted, which tells a member from a stranger
        // without a query of its own.
        if (!db_->Exec("DELETE FROM members WHERE lobby = ? AND member = ? RETURNING member", {row, int64_t(user)}, &gone))
            return LobbyStatus::Failed;
        if (gone.empty()) return LobbyStatus::NotMember;
        // The remaining member with the lowest seq is the one that has been in longest; a user who
        // left and rejoined has a new, higher seq.
        bool done = db_->Exec("DELETE FROM member_data WHERE lobby = ? AND member = ?", {row, int64_t(user)}) &&
                    db_->Exec("SELECT member FROM members WHERE lobby = ? ORDER BY seq LIMIT 1", {row}, &left);
        if (done && left.empty()) {
            // The tables have no cascading deletes, so each one with rows for the lobby is cleared
            // by hand, and a new table of that kind belongs here too. member_data needs no delete,
            // as each member's rows went when that member left.
            done = db_->Exec("DELETE FROM lobby_data WHERE lobby = ?", {row}) &&
                   db_->Exec("DELETE FROM chat WHERE lobby = ?", {row}) &&
                   db_->Exec("DELETE FROM invitations WHERE lobby = ?", {row}) &&
                   db_->Exec("DELETE FROM lobbies WHERE id = ?", {row});
        } else if (done) {
            // Seat also lists a public lobby again once it has room: going from 4 to 3 seated with
            // a limit of 4 brings it back.
            done = Seat(lobby, head, head.seated - 1) &&
                   (head.owner != user || db_->Exec("UPDATE lobbies SET owner = ? WHERE id = ?", {Number(left[0][0]), row}));
        }
        return done && t.Commit() ? LobbyStatus::Ok : LobbyStatus::Failed;
    }

    // A failed query gives an empty list, just like a user in no lobby.
    std::vector<uint64_t> LobbiesOf(uint64_t user) override {
        std::vector<SqlRow> rows;
        std::vector<uint64_t> lobbies;
        if (db_->Exec("SELECT lobby FROM members WHERE member = ? ORDER BY lobby", {int64_t(user)}, &rows))
            for (const SqlRow& row : rows) lobbies.push_back(uint64_t(Number(row[0])));
        return lobbies;
    }

    // The full view, with members' names, addresses and data. It does not look at who asks;
    // ReadLobby does that before calling it.
    LobbyStatus GetLobby(uint64_t lobby, LobbyInfo* out) override {
        const int64_t row = int64_t(lobby);
        std::vector<SqlRow> head, data, members, memberData;
        if (!db_->Exec("SELECT owner, type, lim FROM lobbies WHERE id = ?", {row}, &head)) return LobbyStatus::Failed;
        if (head.empty()) return LobbyStatus::NotFound;
        // The inner join drops a member that has no users row. Members come in the order they
        // joined and data in key order.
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
        // Entries arrive sorted by key and are appended in turn, so each member's data is sorted
        // too. A member id occurs once per lobby, so an entry is moved from at most once.
        for (SqlRow& entry : memberData)
            for (LobbyMember& member : out->members)
                if (member.id == uint64_t(Number(entry[0]))) member.data.emplace_back(std::move(entry[1]), std::move(entry[2]));
        return LobbyStatus::Ok;
    }

    // Members get the full view, others the reduced one, and a private lobby shows even that only
    // to the invited.
    LobbyStatus ReadLobby(uint64_t lobby, uint64_t viewer, LobbyInfo* out) override {
        std::vector<SqlRow> head;
        if (!db_->Exec("SELECT type FROM lobbies WHERE id = ?", {int64_t(lobby)}, &head)) return LobbyStatus::Failed;
        if (head.empty()) return LobbyStatus::NotFound;
        // Membership is asked before privacy, because the owner of a private lobby is a member
        // without an invitation.
        if (IsMember(lobby, viewer)) return GetLobby(lobby, out);
        if (Private(uint8_t(Number(head[0][0]))) && !IsInvited(lobby, viewer)) return LobbyStatus::NotInvited;
        std::vector<LobbyInfo> seen;
        if (!LoadOutsiders({lobby}, &seen)) return LobbyStatus::Failed;
        // The lobby may have been removed since its type was read.
        if (seen.empty()) return LobbyStatus::NotFound;
        *out = std::move(seen[0]);
        return LobbyStatus::Ok;
    }

    // Walks listed lobbies from oldest to newest in batches, drops those that fail a filter, and
    // loads what remains as outsiders see it. It may find fewer than wanted, as the number of
    // lobbies examined is bounded too.
    LobbyStatus ListLobbies(const std::vector<LobbyFilter>& filters, size_t wanted, std::vector<LobbyInfo>* out) override {
        // The first equality filter that an absent key cannot pass picks the
        // listed lobbies through the data index; without one, the listed
        // lobbies are walked through their own.
        const LobbyFilter* drive = nullptr;
        // Setting an empty value deletes the data row, so a filter for empty text has no row to
        // find through the index and can't drive the search.
        for (const LobbyFilter& f : filters)
            if (!drive && f.comparison == LobbyComparison::Equal && (f.numeric || !f.text.empty())) drive = &f;
        // Two filters on one key, such as a lower and an upper bound, need that key read once.
        std::vector<std::string> keys;
        for (const LobbyFilter& f : filters)
            if (std::find(keys.begin(), keys.end(), f.key) == keys.end()) keys.push_back(f.key);

        std::vector<uint64_t> found;
        // Creation numbers are positive, so 0 lies before the first.
        int64_t after = 0;
        size_t examined = 0;
        // Bounds the work of filters that hardly any lobby passes, which would otherwise walk the
        // whole list.
        while (found.size() < wanted && examined < limits_.list_examined) {
            // The last batch shrinks to what may still be examined: a bound of 100 reads 64 and
            // then 36.
            const int64_t batch = int64_t(std::min<size_t>(kListBatch, limits_.list_examined - examined));
            std::vector<SqlRow> rows;
            bool read;
            if (!drive)
                read = db_->Exec("SELECT listed_n, id FROM lobbies WHERE listed_n > ? ORDER BY listed_n LIMIT ?",
                                 {after, batch}, &rows);
            else if (drive->numeric)
                read = db_->Exec("SELECT listed_n, lobby FROM lobby_data WHERE key = ? AND num = ? AND listed_n > ? "
                                 "ORDER BY listed_n LIMIT ?",
                                 {drive->key, drive->number, after, batch}, &rows);
            else
                read = db_->Exec("SELECT listed_n, lobby FROM lobby_data WHERE key = ? AND vhash = ? AND listed_n > ? "
                                 "ORDER BY listed_n LIMIT ?",
                                 {drive->key, ValueHash(drive->text), after, batch}, &rows);
            if (!read) return LobbyStatus::Failed;
            if (rows.empty()) break;
            examined += rows.size();
            // The next batch starts past the last number read. A lobby has its own number and one
            // row per key, so none is skipped or read twice, even if earlier lobbies leave the
            // list meanwhile.
            after = Number(rows.back()[0]);
            std::vector<uint64_t> candidates;
            for (const SqlRow& row : rows) candidates.push_back(uint64_t(Number(row[1])));
            // The driving filter is checked again with the rest, since different texts can share a
            // vhash.
            if (!KeepPassing(filters, keys, &candidates)) return LobbyStatus::Failed;
            for (uint64_t lobby : candidates)
                if (found.size() < wanted) found.push_back(lobby);
            // A batch that was not filled means the index has no more, which saves a last empty
            // query.
            if (int64_t(rows.size()) < batch) break;
        }
        return LoadOutsiders(found, out) ? LobbyStatus::Ok : LobbyStatus::Failed;
    }

    // Only the owner may set lobby data. An empty value removes the key, so empty and absent are
    // the same in storage.
    LobbyStatus SetLobbyData(uint64_t lobby, uint64_t user, const std::string& key, const std::string& value) override {
        Transaction t(*db_);
        LobbyHead head;
        LobbyStatus status = LockLobby(t, lobby, &head);
        if (status != LobbyStatus::Ok) return status;
        if (head.owner != user) return LobbyStatus::NotYours;
        const int64_t row = int64_t(lobby);
        bool written;
        // Removing a key frees space, so no bound is checked.
        if (value.empty()) {
            written = db_->Exec("DELETE FROM lobby_data WHERE lobby = ? AND key = ?", {row, key});
        } else {
            // The key itself is left out of the sum, since its old value is about to be replaced.
            status = RoomForData(user, "SELECT coalesce(sum(length(key) + length(value)), 0) FROM lobby_data "
                                       "WHERE lobby = ? AND key <> ?",
                                 {row, key}, kLobbyMaxDataBytes,
                                 "SELECT length(key) + length(value) FROM lobby_data WHERE lobby = ? AND key = ?", key,
                                 value);
            if (status != LobbyStatus::Ok) return status;
            int64_t number = 0;
            // A value that LobbyValue_Whole accepts is stored as a number too, for numeric
            // filters; other values get NULL, which "num = ?" does not match.
            const SqlValue num = LobbyValue_Whole(value, &number) ? SqlValue(number) : SqlValue(kSqlNull);
            // An existing row keeps its listed_n, which Seat already holds in step with the lobby;
            // a new row takes it from the head read under the lock.
            written = db_->Exec("INSERT INTO lobby_data (lobby, key, value, num, vhash, listed_n) VALUES (?, ?, ?, ?, ?, ?) "
                                "ON CONFLICT (lobby, key) DO UPDATE SET value = excluded.value, num = excluded.num, "
                                "vhash = excluded.vhash",
                                {row, key, value, num, ValueHash(value), ListedAt(head.listedAt != 0, head.listedAt)});
        }
        return written && t.Commit() ? LobbyStatus::Ok : LobbyStatus::Failed;
    }

    // A member sets its own data and nobody else's, as user is both the one asking and the one
    // written to. Empty values delete, as with lobby data.
    LobbyStatus SetMemberData(uint64_t lobby, uint64_t user, const std::string& key, const std::string& value) override {
        Transaction t(*db_);
        LobbyHead head;
        LobbyStatus status = LockLobby(t, lobby, &head);
        if (status != LobbyStatus::Ok) return status;
        if (!IsMember(lobby, user)) return LobbyStatus::NotMember;
        const int64_t row = int64_t(lobby);
        bool written;
        if (value.empty()) {
            written = db_->Exec("DELETE FROM member_data WHERE lobby = ? AND member = ? AND key = ?", {row, int64_t(user), key});
        } else {
            status = RoomForData(user, "SELECT coalesce(sum(length(key) + length(value)), 0) FROM member_data "
                                       "WHERE lobby = ? AND member = ? AND key <> ?",
                                 {row, int64_t(user), key}, kLobbyMaxMemberDataBytes,
                                 "SELECT length(key) + length(value) FROM member_data WHERE lobby = ? AND member = ? AND key = ?",
                                 key, value);
            if (status != LobbyStatus::Ok) return status;
            written = db_->Exec("INSERT INTO member_data (lobby, member, key, value) VALUES (?, ?, ?, ?) "
                                "ON CONFLICT (lobby, member, key) DO UPDATE SET value = excluded.value",
                                {row, int64_t(user), key, value});
        }
        return written && t.Commit() ? LobbyStatus::Ok : LobbyStatus::Failed;
    }

    // The sender must be a member. chatId is set only once the message is committed.
    LobbyStatus AddChat(uint64_t lobby, uint64_t sender, const std::string& message, uint32_t* chatId) override {
        Transaction t(*db_);
        LobbyHead head;
        LobbyStatus status = LockLobby(t, lobby, &head);
        if (status != LobbyStatus::Ok) return status;
        if (!IsMember(lobby, sender)) return LobbyStatus::NotMember;
        std::vector<SqlRow> rows;
        if (!db_->Exec("INSERT INTO chat (lobby, sender, message) VALUES (?, ?, ?) RETURNING id",
                       {int64_t(lobby), int64_t(sender), message}, &rows) ||
            rows.empty())
            return LobbyStatus::Failed;
        // With a new id of 100 and 64 kept, the delete below takes the lobby's ids up to 36, so at
        // most 64 messages remain.
        const int64_t id = Number(rows[0][0]);
        // A lobby keeps its latest messages only; members read each one as
        // its event arrives.
        if (!db_->Exec("DELETE FROM chat WHERE lobby = ? AND id <= ?", {int64_t(lobby), id - kChatKept}) || !t.Commit())
            return LobbyStatus::Failed;
        *chatId = uint32_t(id);
        return LobbyStatus::Ok;
    }

    LobbyStatus GetChat(uint64_t lobby, uint32_t chatId, uint64_t* sender, std::string* message) override {
        std::vector<SqlRow> rows;
        // The limit matches what AddChat leaves in place, so the search stays short.
        if (!db_->Exec("SELECT sender, message, id FROM chat WHERE lobby = ? ORDER BY id DESC LIMIT ?",
                       {int64_t(lobby), kChatKept}, &rows))
            return LobbyStatus::Failed;
        for (SqlRow& row : rows) {
            // Callers hold the low 32 bits of the id: row 4294967301 is known as 5. The rows kept
            // for a lobby have ids less than 64 apart, so no two of them share these bits.
            if (uint32_t(Number(row[2])) != chatId) continue;
            *sender = uint64_t(Number(row[0]));
            *message = std::move(row[1]);
            return LobbyStatus::Ok;
        }
        return LobbyStatus::NotFound;
    }

    void Publish(const LobbyNote& note) override { db_->Publish(NoteText(note)); }
    int NoteDescriptor() override { return db_->NoteDescriptor(); }
    // Texts that do not parse are dropped silently, so one odd note does not hold up the others.
    void TakeNotes(std::vector<LobbyNote>* out) override {
        std::vector<std::string> texts;
        db_->TakeNotes(&texts);
        LobbyNote note;
        for (const std::string& text : texts)
            if (ParseNote(text, &note)) out->push_back(note);
    }

private:
    // Used by AddChat to prune and by GetChat to search; a smaller value in GetChat alone would
    // hide messages still stored.
    static constexpr int64_t kChatKept = 64;
    // Listed lobbies a list reads at a time.
    static constexpr size_t kListBatch = 64;

    using Transaction = SqlTransaction;

    // NULL rather than 0 for an unlisted lobby: the list indexes hold only rows that are not NULL,
    // and "listed_n > ?" does not match NULL.
    static SqlValue ListedAt(bool listed, int64_t n) { return listed ? SqlValue(n) : SqlValue(kSqlNull); }

    // The lock clause has to end the statement. PostgreSQL refuses it on aggregates, so the
    // methods lock a plain row first and count in a second query.
    std::string Locked(const char* select) const { return std::string(select) + db_->LockRows(); }

    // Reads and locks the lobby's row for the rest of the transaction, so
    // rule checks and writes see one state.
    LobbyStatus LockLobby(const Transaction& t, uint64_t lobby, LobbyHead* head) {
        std::vector<SqlRow> rows;
        // t.ok comes first because a lock taken outside a transaction would be gone as soon as the
        // statement ended.
        if (!t.ok || !db_->Exec(Locked("SELECT owner, type, lim, seated, n, listed_n FROM lobbies WHERE id = ?"),
                                {int64_t(lobby)}, &rows))
            return LobbyStatus::Failed;
        // Also the answer for a caller that waited for the lock while the last member left.
        if (rows.empty()) return LobbyStatus::NotFound;
        // The columns follow the field order of LobbyHead, so the two must change together. A NULL
        // listed_n becomes listedAt 0.
        const SqlRow& r = rows[0];
        *head = LobbyHead{uint64_t(Number(r[0])), uint8_t(Number(r[1])), Number(r[2]), Number(r[3]), Number(r[4]), Number(r[5])};
        return LobbyStatus::Ok;
    }

    // Locks the user's row, so two service processes check and change its
    // bounds one after the other. false when the storage fails; a user
    // without a row (never signed in) has nothing to lock.
    bool LockUser(uint64_t user) { return db_->Exec(Locked("SELECT 1 FROM users WHERE id = ?"), {int64_t(user)}); }

    // Ok while user is in fewer lobbies than it may be.
    LobbyStatus RoomForOneMore(uint64_t user) {
        // The caller must already hold the user's lock, or the count may be out of date by the
        // time it inserts.
        std::vector<SqlRow> rows;
        if (!db_->Exec("SELECT count(*) FROM members WHERE member = ?", {int64_t(user)}, &rows) || rows.empty())
            return LobbyStatus::Failed;
        // The count is taken before the new membership: with a bound of 5, a user in 4 lobbies
        // passes and one in 5 does not.
        return Number(rows[0][0]) < int64_t(limits_.lobbies_per_user) ? LobbyStatus::Ok : LobbyStatus::OverLimit;
    }

    // Whether setting key to value fits both the bound of the data it joins
    // (siblings: the bytes of its other keys there, bounded by ownBound) and
    // the user's bound, which counts the lobby data of the lobbies it owns
    // and its member data everywhere (previous: the bytes key has now). Both
    // queries take where, whose last value is the key.
    LobbyStatus RoomForData(uint64_t user, const char* siblings, const std::vector<SqlValue>& where, size_t ownBound,
                            const char* previous, const std::string& key, const std::string& value) {
        // Locks the user itself; the caller already holds the lobby, which keeps the order of
        // locks. others and total are sums and so have one row, while before is empty for a new
        // key.
        std::vector<SqlRow> others, before, total;
        if (!LockUser(user) || !db_->Exec(siblings, where, &others) || others.empty() ||
            !db_->Exec(previous, where, &before) ||
            !db_->Exec("SELECT (SELECT coalesce(sum(length(d.key) + length(d.value)), 0) FROM lobby_data d "
                       "JOIN lobbies l ON l.id = d.lobby WHERE l.owner = ?) + "
                       "(SELECT coalesce(sum(length(key) + length(value)), 0) FROM member_data WHERE member = ?)",
                       {int64_t(user), int64_t(user)}, &total) ||
            total.empty())
            return LobbyStatus::Failed;
        const int64_t size = int64_t(key.size() + value.size());
        // others leaves the key out, so the new size is simply added. Reaching the bound exactly
        // is allowed.
        if (Number(others[0][0]) + size > int64_t(ownBound)) return LobbyStatus::TooLarge;
        const int64_t replaced = before.empty() ? 0 : Number(before[0][0]);
        // The total still holds the old value, so that is taken off first: 900 bytes stored, 100
        // of them replaced by 150, makes 950.
        if (Number(total[0][0]) - replaced + size > int64_t(limits_.data_bytes_per_user)) return LobbyStatus::OverLimit;
        return LobbyStatus::Ok;
    }

    // The next creation number that can become an id. The counter only
    // counts up, also across restarts, so no number comes twice.
    bool NextNumber(int64_t* n) {
        // Goes round again while LobbyIds cannot use the number, so creation numbers may have
        // gaps.
        do {
            std::vector<SqlRow> rows;
            if (!db_->Exec("INSERT INTO lobby_numbers DEFAULT VALUES RETURNING n", {}, &rows) || rows.empty()) return false;
            *n = Number(rows[0][0]);
            // Only the counter matters, so the row is deleted at once and the table does not grow.
            if (!db_->Exec("DELETE FROM lobby_numbers WHERE n = ?", {*n})) return false;
            // A number must fit in kLobbyIdFreeBits bits, so anything left after the shift means
            // it is too large. Zero is refused because listedAt uses it for "not listed".
            if (*n <= 0 || uint64_t(*n) >> kLobbyIdFreeBits) return false;
        } while (!LobbyIds::Usable(uint64_t(*n)));
        return true;
    }

    // Records the lobby's seated count; it is listed while public with a
    // free seat, and its data rows say so for the list index.
    bool Seat(uint64_t lobby, const LobbyHead& head, int64_t seated) {
        const bool listed = head.type == kLobbyTypePublic && seated < head.limit;
        // The number is the lobby's own from its creation, so a lobby that filled up and got room
        // again returns to its old place in the list.
        const SqlValue listedAt = ListedAt(listed, head.n);
        if (!db_->Exec("UPDATE lobbies SET seated = ?, listed_n = ? WHERE id = ?", {seated, listedAt, int64_t(lobby)}))
            return false;
        // The data rows are rewritten only when listing changes: with a limit of 4, going from 2
        // to 3 seated touches none, and going from 3 to 4 clears them all.
        return listed == (head.listedAt != 0) ||
               db_->Exec("UPDATE lobby_data SET listed_n = ? WHERE lobby = ?", {listedAt, int64_t(lobby)});
    }

    // A failed query answers false, like a missing row, so an error does not open the members'
    // view.
    bool IsMember(uint64_t lobby, uint64_t user) {
        std::vector<SqlRow> rows;
        return db_->Exec("SELECT 1 FROM members WHERE lobby = ? AND member = ?", {int64_t(lobby), int64_t(user)}, &rows) &&
               !rows.empty();
    }

    // Here too a failure counts as not invited, which keeps a private lobby closed.
    bool IsInvited(uint64_t lobby, uint64_t user) {
        std::vector<SqlRow> rows;
        return db_->Exec("SELECT 1 FROM invitations WHERE lobby = ? AND invitee = ?", {int64_t(lobby), int64_t(user)},
                         &rows) &&
               !rows.empty();
    }

    // Keeps the candidates that pass every filter, reading only the filters'
    // keys of their data.
    bool KeepPassing(const std::vector<LobbyFilter>& filters, const std::vector<std::string>& keys,
                     std::vector<uint64_t>* candidates) {
        // Returns false only when the query fails, and then leaves candidates as they were.
        // Filters that exist bring at least one key, so neither IN list below is empty.
        if (filters.empty() || candidates->empty()) return true;
        std::vector<SqlValue> params = IdParams(*candidates);
        // Parameters are bound by position, so the keys must follow the ids just as their marks do
        // in the statement.
        for (const std::string& key : keys) params.emplace_back(std::in_place_type<std::string>, key);
        std::vector<SqlRow> rows;
        if (!db_->Exec("SELECT lobby, key, value FROM lobby_data WHERE lobby IN (" + Marks(candidates->size()) +
                           ") AND key IN (" + Marks(keys.size()) + ")",
                       params, &rows))
            return false;
        std::map<uint64_t, LobbyKeyValues> data;
        for (SqlRow& row : rows) data[uint64_t(Number(row[0]))].emplace_back(std::move(row[1]), std::move(row[2]));
        // erase_if keeps the order of the rest, so the list stays in creation order.
        std::erase_if(*candidates, [&](uint64_t lobby) {
            // A lobby with none of the keys gets an empty set here, so its filters are still
            // judged, as absent keys.
            const LobbyKeyValues& values = data[lobby];
            return !std::all_of(filters.begin(), filters.end(),
                                [&](const LobbyFilter& f) { return LobbyFilter_Matches(f, values); });
        });
        return true;
    }

    // The lobbies as an outsider sees them (lobby data and member ids), in
    // the order given; lobbies that are gone are left out.
    bool LoadOutsiders(const std::vector<uint64_t>& lobbies, std::vector<LobbyInfo>* out) {
        if (lobbies.empty()) return true;
        const std::vector<SqlValue> params = IdParams(lobbies);
        const std::string in = "(" + Marks(lobbies.size()) + ")";
        std::vector<SqlRow> heads, data, members;
        // The three queries share one parameter list, which works because each has the same single
        // IN list.
        if (!db_->Exec("SELECT id, owner, type, lim FROM lobbies WHERE id IN " + in, params, &heads) ||
            !db_->Exec("SELECT lobby, key, value FROM lobby_data WHERE lobby IN " + in + " ORDER BY lobby, key", params,
                       &data) ||
            !db_->Exec("SELECT lobby, member FROM members WHERE lobby IN " + in + " ORDER BY seq", params, &members))
            return false;
        // Keyed by id, to bring together the rows of three separate queries.
        std::map<uint64_t, LobbyInfo> read;
        for (const SqlRow& head : heads) {
            const uint64_t id = uint64_t(Number(head[0]));
            read[id] = LobbyInfo{id, uint64_t(Number(head[1])), uint8_t(Number(head[2])), uint32_t(Number(head[3])), {}, {}};
        }
        // Rows whose lobby was not among the heads are skipped, as the lobby may have come or gone
        // between the queries.
        for (SqlRow& pair : data)
            if (auto it = read.find(uint64_t(Number(pair[0]))); it != read.end())
                it->second.data.emplace_back(std::move(pair[1]), std::move(pair[2]));
        // Just the id is filled in; name, address, location and data stay blank for an outsider.
        for (const SqlRow& member : members)
            if (auto it = read.find(uint64_t(Number(member[0]))); it != read.end())
                it->second.members.push_back(LobbyMember{uint64_t(Number(member[1])), {}, 0, 0, {}, {}});
        // Follows the caller's list, because the map is sorted by id and would lose the creation
        // order. Entries are moved out, so an id should be given once.
        for (uint64_t lobby : lobbies)
            if (auto it = read.find(lobby); it != read.end()) out->push_back(std::move(it->second));
        return true;
    }

    std::unique_ptr<SqlLink> db_;
    LobbyLimits limits_;
    LobbyIds ids_;
};

}  // namespace

// Takes over the link. On failure it returns null, and the link closes as it goes out of scope.
std::unique_ptr<LobbyStorage> LobbyStorage_OverSql(std::unique_ptr<SqlLink> link, const LobbyLimits& limits,
                                                   std::string* error) {
    // The first service to open the database makes the id key; every later
    // one, and every other process sharing it, reads that same key.
    const std::string made = LobbyIds_NewKey();
    std::vector<SqlRow> rows;
    // The key is read back even after the insert, since the insert does nothing when a row exists
    // and made is then discarded. When two services start together, both end up with the key that
    // was stored first.
    if (made.empty() ||
        !link->Exec("INSERT INTO lobby_id_key (one, k) VALUES (1, ?) ON CONFLICT (one) DO NOTHING", {made}) ||
        !link->Exec("SELECT k FROM lobby_id_key WHERE one = 1", {}, &rows) || rows.empty() ||
        rows[0][0].size() != LobbyIds::kKeyBytes) {
        *error = "cannot make or read the lobby id key: " + link->Error();
        return nullptr;
    }
    return std::make_unique<SqlLobbyStorage>(std::move(link), limits, rows[0][0]);
}

// rfind from position 0 tests for a prefix. The '=' catches the keyword form, such as "host=db
// dbname=lobby", which means that a file path containing '=' is taken for PostgreSQL as well.
bool SqlLink_IsPostgres(const std::string& location) {
    return location.rfind("postgresql://", 0) == 0 || location.rfind("postgres://", 0) == 0 ||
           location.find('=') != std::string::npos;
}

std::unique_ptr<LobbyStorage> LobbyStorage_Open(const std::string& location, std::string* error,
                                               const LobbyLimits& limits) {
    // The form of the location alone decides, so a PostgreSQL server that can't be reached gives
    // null with the reason rather than falling back to a local file.
    return SqlLink_IsPostgres(location) ? LobbyStorage_OpenPostgres(location, error, limits)
                                        : LobbyStorage_OpenSqlite(location, error, limits);
}

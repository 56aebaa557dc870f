/*
 * Keeps boards, their entries and shared files in SQL, with the same statements for SQLite and
 * PostgreSQL. BoardStorage_Open creates the schema and hands the link to BoardStorage, whose
 * methods bind their values as parameters and read columns back as text through BoardNumber. Ranks
 * are not stored: RankOf counts the entries ahead of one, and the page methods seek to a place in
 * the (rank_key, stamp, member) order and number the rows from there. Find yields the board handle
 * the other board calls take, Share yields the file handle for Attach and Read, and Attach needs
 * an entry that Upload has already made.
 */
#include "lobby_service/board_storage.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>

namespace {

// The same tables on both back-ends; only the key columns' types differ. An
// entry's place is (rank_key, stamp, member) ascending, rank_key being the
// negated score, so one index serves pages in both directions and the count
// of the entries ahead of one.
#define BOARD_TABLES(SERIAL, INT, BYTES)                                                                              \
    "CREATE TABLE IF NOT EXISTS boards (id " SERIAL " PRIMARY KEY, name " BYTES " NOT NULL UNIQUE);"                   \
    "CREATE TABLE IF NOT EXISTS board_entries (board " INT " NOT NULL, member " INT " NOT NULL, score " INT            \
    " NOT NULL, second " INT " NOT NULL DEFAULT 0, rank_key " INT " NOT NULL, stamp " INT " NOT NULL, details " BYTES " NOT NULL, file " INT " NOT NULL, PRIMARY KEY (board, member));" \
    "CREATE INDEX IF NOT EXISTS board_rank ON board_entries (board, rank_key, stamp, member);"                       \
    "CREATE TABLE IF NOT EXISTS shared_files (id " SERIAL " PRIMARY KEY, owner " INT " NOT NULL, name " BYTES         \
    " NOT NULL, bytes " BYTES " NOT NULL, UNIQUE (owner, name));"

// Runs at every open, so each CREATE has to tolerate tables that already exist.
constexpr const char* kSqliteBoardSchema =
    "PRAGMA journal_mode = WAL;"
    "PRAGMA synchronous = NORMAL;" BOARD_TABLES("INTEGER", "INTEGER", "BLOB");
// The advisory lock makes service processes that start together create the tables one after
// another, and it is released by COMMIT. The ALTER brings in the second column where the table was
// made without it, since CREATE TABLE IF NOT EXISTS leaves an existing table as it is.
constexpr const char* kPostgresBoardSchema =
    "SET client_min_messages = warning;"
    "BEGIN;"
    "SELECT pg_advisory_xact_lock(7415021);" BOARD_TABLES("BIGSERIAL", "BIGINT", "BYTEA")
    "ALTER TABLE board_entries ADD COLUMN IF NOT EXISTS second BIGINT NOT NULL DEFAULT 0;"
    "COMMIT;";
// A board file made before entries kept a second word gains the column; on a
// newer file the statement fails and changes nothing.
constexpr const char* kSqliteSecondColumn = "ALTER TABLE board_entries ADD COLUMN second INTEGER NOT NULL DEFAULT 0";
#undef BOARD_TABLES

// Parsing stops at the first character that is not part of a number, and text without a leading
// number gives 0. Handles and users are stored as signed 64-bit values, so callers cast the result
// back to uint64_t.
int64_t BoardNumber(const std::string& text) {
    int64_t value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// Four bytes a word, lowest byte first whatever the machine's byte order: 258 becomes 02 01 00 00.
// UnpackDetails depends on this layout, and so do the rows already stored.
std::string PackDetails(const std::vector<int32_t>& details) {
    std::string bytes;
    for (int32_t word : details)
        for (int shift = 0; shift < 32; shift += 8) bytes.push_back(char(uint32_t(word) >> shift));
    return bytes;
}

// A tail shorter than four bytes is dropped, so 10 bytes give 2 words. The uint8_t cast keeps a
// byte of 0x80 or more from sign-extending over the higher bits.
std::vector<int32_t> UnpackDetails(const std::string& bytes) {
    std::vector<int32_t> details(bytes.size() / 4);
    for (size_t i = 0; i < details.size(); ++i) {
        uint32_t word = 0;
        for (int b = 0; b < 4; ++b) word |= uint32_t(uint8_t(bytes[i * 4 + b])) << (8 * b);
        details[i] = int32_t(word);
    }
    return details;
}

// Equal scores rank by the earlier upload: microseconds of the server clock.
int64_t UploadStamp() {
    // Stamps are stored and compared across restarts and processes, which calls for the wall
    // clock; a steady clock's zero point can differ after a reboot.
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// "name" with exactly digits decimal digits after prefix.
bool HasNumber(const std::string& name, const char* prefix, size_t digits) {
    const size_t length = std::strlen(prefix);
    // The exact length is checked first, so the loop sees just the digit positions: "board012"
    // passes with 3 digits, "board12" and "board0123" do not.
    if (name.size() != length + digits || name.compare(0, length, prefix) != 0) return false;
    for (size_t i = length; i < name.size(); ++i)
        if (name[i] < '0' || name[i] > '9') return false;
    return true;
}

// Rows reads these columns by position, so a new one belongs at the end, or the indices there must
// change too.
constexpr const char* kEntryColumns = "SELECT member, score, details, file, second FROM board_entries ";
// Must name the same columns in the same order as the board_rank index and the row comparisons, or
// pages and ranks would disagree.
constexpr const char* kInOrder = " ORDER BY rank_key, stamp, member";

}  // namespace

bool Board_IsValidName(const std::string& name) {
    // Strips one prefix at most: "debug_board012" is a board name, "debug_debug_board012" is not.
    const std::string base = name.rfind("debug_", 0) == 0 ? name.substr(6) : name;
    return HasNumber(base, "board", 3) || HasNumber(base, "data_slot_", 2);
}

LobbyStatus BoardStorage::Find(const std::string& name, uint64_t* board) {
    if (!Board_IsValidName(name)) return LobbyStatus::NotFound;
    std::vector<SqlRow> rows;
    // The insert does nothing when the board exists and would then return no row, so the id is
    // read by a second statement that serves both cases.
    if (!db_->Exec("INSERT INTO boards (name) VALUES (?) ON CONFLICT (name) DO NOTHING", {name}) ||
        !db_->Exec("SELECT id FROM boards WHERE name = ?", {name}, &rows) || rows.empty())
        return LobbyStatus::Failed;
    *board = uint64_t(BoardNumber(rows[0][0]));
    return LobbyStatus::Ok;
}

LobbyStatus BoardStorage::Upload(uint64_t board, uint64_t user, BoardUploadMethod method, int32_t score,
                                 int32_t second, const std::vector<int32_t>& details, bool* changed) {
    if (details.size() > kBoardMaxDetailWords) return LobbyStatus::TooLarge;
    if (method != BoardUploadMethod::KeepBest && method != BoardUploadMethod::ForceUpdate) return LobbyStatus::BadRequest;
    std::vector<SqlRow> rows;
    // board_entries has no foreign key to boards, so without this check an upload to an unknown
    // handle would create entries for a board that does not exist.
    if (!db_->Exec("SELECT 1 FROM boards WHERE id = ?", {int64_t(board)}, &rows)) return LobbyStatus::Failed;
    if (rows.empty()) return LobbyStatus::NotFound;
    rows.clear();
    // One statement, so two service processes uploading at once cannot both
    // read the old score and both write.
    std::string sql =
        "INSERT INTO board_entries (board, member, score, second, rank_key, stamp, details, file)"
        " VALUES (?, ?, ?, ?, ?, ?, ?, -1)"
        " ON CONFLICT (board, member) DO UPDATE SET score = excluded.score, second = excluded.second,"
        " rank_key = excluded.rank_key, stamp = excluded.stamp,"
        " details = excluded.details";
    // When this condition fails the conflicting row stays untouched and RETURNING gives no row,
    // which is how changed becomes false. With 500 stored, another 500 keeps its old stamp and
    // place, while 501 replaces it. ForceUpdate omits the condition, so even an equal score takes
    // a new stamp. In both methods an update leaves the file column alone, so an attachment
    // outlives a new score.
    if (method == BoardUploadMethod::KeepBest) sql += " WHERE excluded.score > board_entries.score";
    sql += " RETURNING member";
    // Widened before it is negated, because the lowest int32_t has no positive counterpart in 32
    // bits. A score of 1500 gets key -1500 and sorts ahead of 900 with key -900.
    if (!db_->Exec(sql, {int64_t(board), int64_t(user), int64_t(score), int64_t(second), -int64_t(score), UploadStamp(),
                     PackDetails(details)}, &rows))
        return LobbyStatus::Failed;
    *changed = !rows.empty();
    return LobbyStatus::Ok;
}

// Appends to out without clearing it, which lets AroundUser join two reads. Ranks are handed out
// in row order from firstRank, so the query must return neighbouring places in ascending order, or
// the caller must renumber them afterwards.
LobbyStatus BoardStorage::Rows(const std::string& sql, const std::vector<SqlValue>& params, int32_t firstRank,
                               std::vector<BoardEntry>* out) {
    std::vector<SqlRow> rows;
    if (!db_->Exec(sql, params, &rows)) return LobbyStatus::Failed;
    for (const SqlRow& row : rows) {
        BoardEntry entry;
        entry.user = uint64_t(BoardNumber(row[0]));
        entry.rank = firstRank++;
        entry.score = int32_t(BoardNumber(row[1]));
        entry.details = UnpackDetails(row[2]);
        entry.file = uint64_t(BoardNumber(row[3]));
        entry.second = int32_t(BoardNumber(row[4]));
        out->push_back(std::move(entry));
    }
    return LobbyStatus::Ok;
}

LobbyStatus BoardStorage::Global(uint64_t board, int32_t first, int32_t last, std::vector<BoardEntry>* out) {
    out->clear();
    // Only the start is moved, so a request for -5..3 yields ranks 1..3.
    if (first < 1) first = 1;
    if (last < first) return LobbyStatus::Ok;
    // The first entry's place is found in the index alone; the page then
    // reads on from it.
    std::vector<SqlRow> at;
    if (!db_->Exec("SELECT rank_key, stamp, member FROM board_entries WHERE board = ?"
                   " ORDER BY rank_key, stamp, member LIMIT 1 OFFSET ?",
                   {int64_t(board), int64_t(first - 1)}, &at))
        return LobbyStatus::Failed;
    // The board has fewer than first entries, which is an empty page and not an error.
    if (at.empty()) return LobbyStatus::Ok;
    // Computed in 64 bits so that a last near the int32_t limit cannot overflow. Ranks 11..20 give
    // 10 rows.
    const int64_t count = std::min<int64_t>(int64_t(last) - first + 1, kBoardMaxPageEntries);
    return Rows(std::string(kEntryColumns) + "WHERE board = ? AND (rank_key, stamp, member) >= (?, ?, ?)" + kInOrder +
                    " LIMIT ?",
                {int64_t(board), BoardNumber(at[0][0]), BoardNumber(at[0][1]), BoardNumber(at[0][2]), count}, first, out);
}

// The rank is one more than the number of entries strictly ahead: 4 ahead means rank 5. Member is
// the last part of the place and unique within a board, so no two entries share a rank even with
// equal scores and stamps. Neither output is written unless the result is Ok.
LobbyStatus BoardStorage::RankOf(uint64_t board, uint64_t user, int32_t* rank, SqlRow* place) {
    std::vector<SqlRow> own, ahead;
    if (!db_->Exec("SELECT rank_key, stamp, member FROM board_entries WHERE board = ? AND member = ?",
                   {int64_t(board), int64_t(user)}, &own))
        return LobbyStatus::Failed;
    if (own.empty()) return LobbyStatus::NotFound;
    if (!db_->Exec("SELECT count(*) FROM board_entries WHERE board = ? AND (rank_key, stamp, member) < (?, ?, ?)",
                   {int64_t(board), BoardNumber(own[0][0]), BoardNumber(own[0][1]), BoardNumber(own[0][2])}, &ahead) ||
        ahead.empty())
        return LobbyStatus::Failed;
    *rank = int32_t(BoardNumber(ahead[0][0]) + 1);
    *place = own[0];
    return LobbyStatus::Ok;
}

LobbyStatus BoardStorage::AroundUser(uint64_t board, uint64_t user, int32_t before, int32_t after,
                                     std::vector<BoardEntry>* out) {
    out->clear();
    if (before > 0 || after < 0) return LobbyStatus::BadRequest;
    // Clamping also makes the later negation of before valid for any input. The two halves plus
    // the user's own row come to at most kBoardMaxPageEntries.
    before = std::max<int32_t>(before, -int32_t(kBoardMaxPageEntries / 2));
    after = std::min<int32_t>(after, int32_t(kBoardMaxPageEntries / 2) - 1);
    int32_t rank = 0;
    SqlRow place;
    LobbyStatus status = RankOf(board, user, &rank, &place);
    if (status == LobbyStatus::NotFound) return LobbyStatus::Ok;
    if (status != LobbyStatus::Ok) return status;
    // Both reads take the same place and differ just in their limit, so their placeholders must
    // stay in this order.
    const auto from = [&](int64_t limit) {
        return std::vector<SqlValue>{int64_t(board), BoardNumber(place[0]), BoardNumber(place[1]), BoardNumber(place[2]), limit};
    };
    // The entries ahead of the user, read backwards from it, then the user
    // and those behind.
    status = Rows(std::string(kEntryColumns) +
                      "WHERE board = ? AND (rank_key, stamp, member) < (?, ?, ?)"
                      " ORDER BY rank_key DESC, stamp DESC, member DESC LIMIT ?",
                  from(-before), 0, out);
    if (status != LobbyStatus::Ok) return status;
    // The backward read picks the entries nearest the user but delivers them nearest first. For a
    // user at rank 10 and before -3 it gives 9, 8, 7, turned here into 7, 8, 9.
    std::reverse(out->begin(), out->end());
    // Uses the number of rows found, not the number asked for: at rank 2 with before -3 there is
    // one row, so first is 1. The ranks Rows gave these entries are overwritten.
    const int32_t first = rank - int32_t(out->size());
    for (size_t i = 0; i < out->size(); ++i) (*out)[i].rank = first + int32_t(i);
    // The comparison includes the user's own place, hence one row more than after.
    return Rows(std::string(kEntryColumns) + "WHERE board = ? AND (rank_key, stamp, member) >= (?, ?, ?)" + kInOrder +
                    " LIMIT ?",
                from(int64_t(after) + 1), rank, out);
}

// Costs up to three queries per user, which the size limit bounds. A user listed twice appears
// twice in the result.
LobbyStatus BoardStorage::ForUsers(uint64_t board, const std::vector<uint64_t>& users, std::vector<BoardEntry>* out) {
    out->clear();
    if (users.size() > kBoardMaxPageEntries) return LobbyStatus::TooLarge;
    for (uint64_t user : users) {
        int32_t rank = 0;
        SqlRow place;
        const LobbyStatus status = RankOf(board, user, &rank, &place);
        if (status == LobbyStatus::NotFound) continue;
        if (status != LobbyStatus::Ok) return status;
        if (Rows(std::string(kEntryColumns) + "WHERE board = ? AND member = ?", {int64_t(board), int64_t(user)}, rank,
                 out) != LobbyStatus::Ok)
            return LobbyStatus::Failed;
    }
    // Entries were gathered in the order of the request, so rank order has to be made here.
    std::stable_sort(out->begin(), out->end(), [](const BoardEntry& a, const BoardEntry& b) { return a.rank < b.rank; });
    return LobbyStatus::Ok;
}

// An unknown board counts as 0 entries and is not reported as NotFound.
LobbyStatus BoardStorage::Count(uint64_t board, int32_t* count) {
    std::vector<SqlRow> rows;
    if (!db_->Exec("SELECT count(*) FROM board_entries WHERE board = ?", {int64_t(board)}, &rows) || rows.empty())
        return LobbyStatus::Failed;
    *count = int32_t(BoardNumber(rows[0][0]));
    return LobbyStatus::Ok;
}

// Files arrive in pieces, each call rewriting the whole stored value. A first piece of 1000 bytes
// goes to offset 0 and the next must come with offset 1000; sending that second piece again is
// refused, because the file has grown past its offset.
LobbyStatus BoardStorage::Share(uint64_t user, const std::string& name, uint32_t offset, const std::string& bytes,
                               uint64_t* file) {
    if (name.empty() || name.size() > kBoardMaxFileNameBytes) return LobbyStatus::BadRequest;
    SqlTransaction t(*db_);
    std::vector<SqlRow> others, held, rows;
    // The name being shared is left out of the count, so a user who already holds the full number
    // of files can still replace or extend one of them.
    if (!t.ok || !db_->Exec("SELECT count(*) FROM shared_files WHERE owner = ? AND name <> ?", {int64_t(user), name},
                            &others) ||
        others.empty() ||
        !db_->Exec(std::string("SELECT bytes FROM shared_files WHERE owner = ? AND name = ?") + db_->LockRows(),
                   {int64_t(user), name}, &held))
        return LobbyStatus::Failed;
    if (BoardNumber(others[0][0]) >= kBoardMaxFilesPerUser) return LobbyStatus::TooLarge;
    std::string whole;
    if (offset != 0) {
        if (held.empty() || held[0][0].size() != offset) return LobbyStatus::BadRequest;
        whole = held[0][0];
    }
    // Tested on the combined size, so the limit covers the whole file and not just this piece. At
    // offset 0 whole is empty and the old bytes do not count.
    if (whole.size() + bytes.size() > kBoardMaxFileBytes) return LobbyStatus::TooLarge;
    whole += bytes;
    // On a conflict the existing row keeps its id, so later pieces and replacements return the
    // same handle and entries attached to it show the new bytes.
    if (!db_->Exec("INSERT INTO shared_files (owner, name, bytes) VALUES (?, ?, ?) ON CONFLICT (owner, name)"
                   " DO UPDATE SET bytes = excluded.bytes RETURNING id",
                   {int64_t(user), name, whole}, &rows) ||
        rows.empty() || !t.Commit())
        return LobbyStatus::Failed;
    *file = uint64_t(BoardNumber(rows[0][0]));
    return LobbyStatus::Ok;
}

// NotFound covers both an unknown file and a user without an entry on the board; a file of another
// owner gives NotYours before anything is written.
LobbyStatus BoardStorage::Attach(uint64_t board, uint64_t user, uint64_t file) {
    std::vector<SqlRow> owner, rows;
    if (!db_->Exec("SELECT owner FROM shared_files WHERE id = ?", {int64_t(file)}, &owner)) return LobbyStatus::Failed;
    if (owner.empty()) return LobbyStatus::NotFound;
    if (uint64_t(BoardNumber(owner[0][0])) != user) return LobbyStatus::NotYours;
    if (!db_->Exec("UPDATE board_entries SET file = ? WHERE board = ? AND member = ? RETURNING member",
                   {int64_t(file), int64_t(board), int64_t(user)}, &rows))
        return LobbyStatus::Failed;
    return rows.empty() ? LobbyStatus::NotFound : LobbyStatus::Ok;
}

LobbyStatus BoardStorage::Read(uint64_t file, uint32_t offset, uint32_t max, std::string* bytes, uint32_t* size) {
    std::vector<SqlRow> rows;
    // SQL substr counts from 1, so offset 0 becomes position 1. The length is that of the whole
    // file, which tells a caller reading in pieces when it has reached the end.
    if (!db_->Exec("SELECT length(bytes), substr(bytes, CAST(? AS INTEGER), CAST(? AS INTEGER)) FROM shared_files"
                   " WHERE id = ?",
                   {int64_t(offset) + 1, int64_t(max), int64_t(file)}, &rows))
        return LobbyStatus::Failed;
    if (rows.empty()) return LobbyStatus::NotFound;
    *size = uint32_t(BoardNumber(rows[0][0]));
    *bytes = offset < *size ? rows[0][1] : std::string();
    return LobbyStatus::Ok;
}

std::unique_ptr<BoardStorage> BoardStorage_Open(const std::string& location, std::string* error) {
    const bool postgres = SqlLink_IsPostgres(location);
    std::unique_ptr<SqlLink> link = postgres ? SqlLink_OpenPostgres(location, kPostgresBoardSchema, error)
                                             : SqlLink_OpenSqlite(location + ".boards", kSqliteBoardSchema, error);
    // Must follow the open, since the schema creates the table first. The result is ignored
    // because failure is the normal outcome once the column exists; PostgreSQL does this step
    // inside its schema.
    if (link && !postgres) link->Exec(kSqliteSecondColumn, {});
    return link ? std::make_unique<BoardStorage>(std::move(link)) : nullptr;
}

/*
 * Keeps settings, achievements and cloud files in one SQLite database per user, standing in for a
 * store service. Methods that touch the database take the store's mutex and run short-lived
 * prepared statements. Setting an achievement raises a flag that the next StoreStats consumes, and
 * listeners hear of results later through a posted callback. One process-wide store is opened by
 * LocalStore_Start and closed by LocalStore_Stop; cloud users reach it through a call that also
 * checks both cloud switches.
 */
#include "net/stats/local_store.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <vector>

#include "platform/os/log.h"
#include "platform/store/store.h"

namespace {

// Run at each open, so the tables are created only if missing. The achievements' n grows with each
// definition and gives them a stable order; the unique name lets a repeated definition be ignored.
constexpr const char* kLocalSchema =
    "PRAGMA journal_mode = WAL;"
    "PRAGMA synchronous = NORMAL;"
    "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS achievements (n INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL UNIQUE,"
    " achieved INTEGER NOT NULL DEFAULT 0);"
    "CREATE TABLE IF NOT EXISTS cloud_files (name TEXT PRIMARY KEY, bytes BLOB NOT NULL, stamp INTEGER NOT NULL);";

// The store application id of the game when the store file names none.
constexpr int64_t kDefaultAppId = 1;

// One prepared statement, its parameters bound in order; finalised with it.
class Statement {
public:
    // A failed prepare leaves the statement null. Binding to it does nothing useful, and Row and
    // Run then return false, so callers see one kind of failure.
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &s_, nullptr); }
    ~Statement() { sqlite3_finalize(s_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    Statement& Int(int64_t value) {
        sqlite3_bind_int64(s_, next_++, value);
        return *this;
    }
    Statement& Blob(const void* data, size_t size) {
        // An empty blob still gets a non-null pointer, because SQLite binds a null pointer as NULL
        // and the bytes column refuses NULL. The transient flag makes SQLite copy the data.
        sqlite3_bind_blob64(s_, next_++, size ? data : "", size, SQLITE_TRANSIENT);
        return *this;
    }
    Statement& Text(const std::string& text) {
        sqlite3_bind_text64(s_, next_++, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        return *this;
    }
    // true while a row is there.
    bool Row() { return s_ && sqlite3_step(s_) == SQLITE_ROW; }
    // Runs a statement without rows; false on failure.
    bool Run() { return s_ && sqlite3_step(s_) == SQLITE_DONE; }
    // Meaningful only after Row has returned true.
    int64_t ColumnInt(int column) { return sqlite3_column_int64(s_, column); }
    std::string ColumnBytes(int column) {
        // SQLite returns null for a blob of zero length, which becomes an empty string here. The
        // copy is needed because the pointer dies with the statement.
        const void* data = sqlite3_column_blob(s_, column);
        return std::string(static_cast<const char*>(data), data ? size_t(sqlite3_column_bytes(s_, column)) : 0);
    }

private:
    sqlite3_stmt* s_ = nullptr;
    // SQLite numbers parameters from 1, so the binding calls must follow the order of the question
    // marks.
    int next_ = 1;
};

std::unique_ptr<LocalStore> g_localStore;

}  // namespace

std::unique_ptr<LocalStore> LocalStore::Open(const std::string& path, std::string* error) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        *error = "cannot open the store file " + path + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
        // SQLite can hand back a handle even when opening fails, and it must still be closed;
        // closing null does nothing.
        sqlite3_close(db);
        return nullptr;
    }
    // Waits up to two seconds on a locked database instead of failing at once. Set before the
    // schema runs so that it covers that too.
    sqlite3_busy_timeout(db, 2000);
    char* message = nullptr;
    if (sqlite3_exec(db, kLocalSchema, nullptr, nullptr, &message) != SQLITE_OK) {
        *error = path + ": " + (message ? message : "cannot set up the store tables");
        sqlite3_free(message);
        sqlite3_close(db);
        return nullptr;
    }
    // From here the store owns the handle and its destructor closes it.
    std::unique_ptr<LocalStore> store(new LocalStore(db));
    int64_t appId = kDefaultAppId;
    store->Setting("app_id", kDefaultAppId, &appId);
    store->appId_ = uint64_t(appId);
    return store;
}

// Plain sqlite3_close refuses while statements are open; the methods here keep theirs local, so
// they are finalised before they return.
LocalStore::~LocalStore() { sqlite3_close(db_); }

// A missing key or a failed read gives the fallback and still returns true.
bool LocalStore::Setting(const char* key, int64_t fallback, int64_t* value) {
    std::lock_guard lock(mutex_);
    Statement read(db_, "SELECT value FROM settings WHERE key = ?");
    read.Text(key);
    *value = read.Row() ? read.ColumnInt(0) : fallback;
    return true;
}

void LocalStore::DefineAchievement(const std::string& name) {
    std::lock_guard lock(mutex_);
    // Defining a known name again changes nothing, so an achievement already earned stays earned.
    Statement(db_, "INSERT OR IGNORE INTO achievements (name) VALUES (?)").Text(name).Run();
}

uint32_t LocalStore::AchievementCount() {
    std::lock_guard lock(mutex_);
    Statement count(db_, "SELECT count(*) FROM achievements");
    return count.Row() ? uint32_t(count.ColumnInt(0)) : 0;
}

std::string LocalStore::AchievementName(uint32_t index) {
    std::lock_guard lock(mutex_);
    // The index is a position in definition order, not the value of n: index 0 is the first one
    // defined. Past the end the result is an empty string.
    Statement name(db_, "SELECT name FROM achievements ORDER BY n LIMIT 1 OFFSET ?");
    name.Int(index);
    return name.Row() ? name.ColumnBytes(0) : std::string();
}

bool LocalStore::GetAchievement(const std::string& name, bool* achieved) {
    std::lock_guard lock(mutex_);
    Statement read(db_, "SELECT achieved FROM achievements WHERE name = ?");
    read.Text(name);
    // An unknown name returns false and leaves the output untouched.
    if (!read.Row()) return false;
    *achieved = read.ColumnInt(0) != 0;
    return true;
}

bool LocalStore::SetAchievement(const std::string& name) {
    std::lock_guard lock(mutex_);
    Statement set(db_, "UPDATE achievements SET achieved = 1 WHERE name = ?");
    // An update that matches no row still completes, so the change count is what reveals an
    // unknown name. Setting an achievement twice succeeds both times, as SQLite counts the matched
    // row even if its value stays the same.
    if (!set.Text(name).Run() || sqlite3_changes(db_) == 0) return false;
    achievementSet_ = true;
    return true;
}

void LocalStore::Notify(const std::function<void(const UserStatsListener&)>& call) {
    // The listeners as they are now; one that goes before the pump runs is
    // looked for again by id.
    std::vector<int32_t> ids;
    {
        std::lock_guard lock(mutex_);
        for (const Entry& entry : *listeners_) ids.push_back(entry.id);
    }
    // Weak, so a callback that runs after the store is gone finds nothing and returns.
    std::weak_ptr<std::vector<Entry>> weak = listeners_;
    Store_PostCallback([weak, ids, call] {
        const auto listeners = weak.lock();
        if (!listeners) return;
        // Listeners removed since the call are skipped, and ones added since are not told, as
        // their ids are not in the list.
        for (int32_t id : ids)
            for (const Entry& entry : *listeners)
                if (entry.id == id) call(entry.listener);
    });
}

bool LocalStore::RequestCurrentStats() {
    const uint64_t game = appId_;
    Notify([game](const UserStatsListener& l) {
        if (l.statsReceived) l.statsReceived(game, kStoreResultOk);
    });
    return true;
}

bool LocalStore::StoreStats() {
    bool achievement = false;
    {
        std::lock_guard lock(mutex_);
        achievement = achievementSet_;
        // Read and cleared under one lock: two achievements set before a single StoreStats lead to
        // one achievementStored per listener, and the next StoreStats reports none.
        achievementSet_ = false;
    }
    const uint64_t game = appId_;
    Notify([game, achievement](const UserStatsListener& l) {
        if (l.statsStored) l.statsStored(game, kStoreResultOk);
        if (achievement && l.achievementStored) l.achievementStored(game);
    });
    return true;
}

int32_t LocalStore::Listen(UserStatsListener listener) {
    std::lock_guard lock(mutex_);
    listeners_->push_back({nextListener_, std::move(listener)});
    // Returns the id just stored with the entry, then moves on, so an id is not handed out again
    // after Unlisten.
    return nextListener_++;
}

void LocalStore::Unlisten(int32_t id) {
    std::lock_guard lock(mutex_);
    std::erase_if(*listeners_, [id](const Entry& entry) { return entry.id == id; });
}

bool LocalStore::CloudEnabledForApp() {
    int64_t on = 1;
    // A missing setting counts as enabled.
    return Setting("cloud_app", 1, &on) && on != 0;
}

bool LocalStore::CloudEnabledForAccount() {
    int64_t on = 1;
    return Setting("cloud_account", 1, &on) && on != 0;
}

void LocalStore::SetCloudEnabled(bool app, bool account) {
    std::lock_guard lock(mutex_);
    Statement(db_, "INSERT OR REPLACE INTO settings (key, value) VALUES ('cloud_app', ?)").Int(app).Run();
    Statement(db_, "INSERT OR REPLACE INTO settings (key, value) VALUES ('cloud_account', ?)").Int(account).Run();
}

bool LocalStore::FileWrite(const std::string& name, const void* data, size_t size) {
    // Refuses an empty name. Writing an existing name replaces its bytes and its stamp, the
    // current time in seconds.
    if (name.empty()) return false;
    std::lock_guard lock(mutex_);
    return Statement(db_, "INSERT OR REPLACE INTO cloud_files (name, bytes, stamp) VALUES (?, ?, ?)")
        .Text(name)
        .Blob(data, size)
        .Int(int64_t(std::time(nullptr)))
        .Run();
}

int32_t LocalStore::FileRead(const std::string& name, void* buffer, size_t size) {
    std::lock_guard lock(mutex_);
    Statement read(db_, "SELECT bytes FROM cloud_files WHERE name = ?");
    if (!read.Text(name).Row()) return -1;
    const std::string bytes = read.ColumnBytes(0);
    // Copies what fits: a file of 100 bytes read into 64 gives the first 64 and returns 64. A
    // missing file returns -1, an empty one 0.
    const size_t n = std::min(size, bytes.size());
    if (n) std::memcpy(buffer, bytes.data(), n);
    return int32_t(n);
}

bool LocalStore::FileExists(const std::string& name) { return FileSize(name) >= 0; }

bool LocalStore::FileDelete(const std::string& name) {
    std::lock_guard lock(mutex_);
    // Deleting a missing name also completes, so the change count decides the result.
    return Statement(db_, "DELETE FROM cloud_files WHERE name = ?").Text(name).Run() && sqlite3_changes(db_) > 0;
}

int32_t LocalStore::FileSize(const std::string& name) {
    std::lock_guard lock(mutex_);
    Statement read(db_, "SELECT length(bytes) FROM cloud_files WHERE name = ?");
    // The -1 for a missing file is what FileExists relies on; an empty file has size 0 and exists.
    return read.Text(name).Row() ? int32_t(read.ColumnInt(0)) : -1;
}

int64_t LocalStore::FileTimestamp(const std::string& name) {
    std::lock_guard lock(mutex_);
    Statement read(db_, "SELECT stamp FROM cloud_files WHERE name = ?");
    // A missing file gives 0, the same as a stamp of zero.
    return read.Text(name).Row() ? read.ColumnInt(0) : 0;
}

LocalStore* LocalStore_Current() { return g_localStore.get(); }

bool LocalStore_Start(const std::string& userFolder, uint32_t user) {
    const std::filesystem::path folder = std::filesystem::path(userFolder) / "store";
    std::error_code ignored;
    // The error is dropped because a folder that could not be made shows up when the database
    // fails to open, and that is logged.
    std::filesystem::create_directories(folder, ignored);
    std::string error;
    // User 3 gets store/user3.db. The new store opens before the old one is destroyed, and a
    // failed open still drops the old one, so pointers from LocalStore_Current do not outlive this
    // call.
    g_localStore = LocalStore::Open((folder / ("user" + std::to_string(user) + ".db")).string(), &error);
    if (!g_localStore) Log_Line("local store: %s", error.c_str());
    return g_localStore != nullptr;
}

void LocalStore_Stop() { g_localStore.reset(); }

LocalStore* LocalStore_Cloud() {
    LocalStore* store = g_localStore.get();
    // Both switches are read from the database on each call, so a change applies from the next
    // call on.
    return store && store->CloudEnabledForApp() && store->CloudEnabledForAccount() ? store : nullptr;
}

// The local store: what the store keeps for the one user of this process,
// in one SQLite file in the user folder. It holds the achievements the game
// defines (by name, in definition order) with their unlocked state, and the
// user's cloud files (name -> bytes and the time they were written), with a
// switch each for the cloud being enabled for the game and for the account.
//
// Calls are synchronous and may come from any thread (the title cloud runs
// on request workers); one mutex guards the database. The statistics calls
// answer through the store's callback pump like every store call: their
// notifications reach the listeners inside Store_RunCallbacks.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

struct sqlite3;

// Store result codes the notifications carry.
constexpr int32_t kStoreResultOk = 1;
constexpr int32_t kStoreResultFail = 2;

// The notifications of the statistics calls.
struct UserStatsListener {
    std::function<void(uint64_t gameId, int32_t result)> statsReceived;  // 1101
    std::function<void(uint64_t gameId, int32_t result)> statsStored;    // 1102
    std::function<void(uint64_t gameId)> achievementStored;              // 1103
};

class LocalStore {
public:
    // Opens (making it when new) the store file at path; null with the reason.
    static std::unique_ptr<LocalStore> Open(const std::string& path, std::string* error);
    ~LocalStore();
    LocalStore(const LocalStore&) = delete;
    LocalStore& operator=(const LocalStore&) = delete;

    uint64_t AppId() const { return appId_; }

    // Achievements. A name the game has not defined cannot be read or set.
    void DefineAchievement(const std::string& name);
    uint32_t AchievementCount();
    // "" when index is not below the count.
    std::string AchievementName(uint32_t index);
    bool GetAchievement(const std::string& name, bool* achieved);
    bool SetAchievement(const std::string& name);

    // The statistics calls: RequestCurrentStats answers with statsReceived;
    // StoreStats with statsStored, and achievementStored when an
    // achievement was set since the last StoreStats. Both answer on the next
    // Store_RunCallbacks.
    bool RequestCurrentStats();
    bool StoreStats();
    // Adds a listener; the id takes it away again.
    int32_t Listen(UserStatsListener listener);
    void Unlisten(int32_t id);

    // Cloud files.
    bool CloudEnabledForApp();
    bool CloudEnabledForAccount();
    void SetCloudEnabled(bool app, bool account);
    bool FileWrite(const std::string& name, const void* data, size_t size);
    // Bytes read into buffer (at most size), or -1 for a missing file.
    int32_t FileRead(const std::string& name, void* buffer, size_t size);
    bool FileExists(const std::string& name);
    bool FileDelete(const std::string& name);
    int32_t FileSize(const std::string& name);
    // Seconds since 1970 of the last write; 0 for a missing file.
    int64_t FileTimestamp(const std::string& name);

private:
    explicit LocalStore(sqlite3* db) : db_(db) {}
    bool Setting(const char* key, int64_t fallback, int64_t* value);
    void Notify(const std::function<void(const UserStatsListener&)>& call);

    sqlite3* db_;
    uint64_t appId_ = 0;
    std::recursive_mutex mutex_;
    bool achievementSet_ = false;
    int32_t nextListener_ = 1;
    struct Entry {
        int32_t id;
        UserStatsListener listener;
    };
    std::shared_ptr<std::vector<Entry>> listeners_ = std::make_shared<std::vector<Entry>>();
};

// The process's local store; null before LocalStore_Start or when it failed.
LocalStore* LocalStore_Current();
// Opens the store of user number `user` as "<userFolder>/store/user<N>.db";
// false with the reason logged.
bool LocalStore_Start(const std::string& userFolder, uint32_t user);
void LocalStore_Stop();
// The current store when its cloud is enabled for the game and the account,
// else null.
LocalStore* LocalStore_Cloud();

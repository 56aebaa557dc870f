// How the online layer names users: an account record (the store's 64-bit
// user id, its decimal text and a platform code), a member record pairing it
// with the user's display name, and the cache of the 128 users met most
// recently.
#pragma once
#include <cstddef>
#include <cstdint>
#include <mutex>

#include "services/rtc_tick.h"
#include "services/service_helpers.h"
#include "services/session_members.h"

constexpr size_t kOnlineIdMaxChars = 40;
constexpr int32_t kAccountIdsDiffer = int32_t(0x80550600u);

// Platform codes from their names ("PS4" 3, "STEAM" 4, else 0) and the names
// of the kinds; the two are not inverses.
int32_t NetPlatform_FromName(const char* name);
const char* NetPlatform_Name(int32_t kind);

// The 12-byte wire form of an account record (id, platform; big-endian).
void NpAccountIdRecord_Serialize(const NpAccountIdRecord& record, uint8_t out[12]);
// 1 when the ids are equal, else kAccountIdsDiffer.
int32_t NpAccountIdRecord_Compare(const NpAccountIdRecord& a, const NpAccountIdRecord& b);

// Zeroes the field and copies at most the first 40 characters of text.
void NpMemberRecord_SetOnlineId(char field[kOnlineIdBytes], const char* text);

struct NpMemberRecord {
    NpAccountIdRecord account;
    char onlineId[kOnlineIdBytes] = {};
};

// The signed-in user: the lobby client's id and persona name (platform
// "STEAM"); a cleared record without a lobby client.
void NetLocalUser_Fill(NpMemberRecord* member);

enum class NetUserState : int32_t { Free = 0, Inserted = 1, Entered = 2, Stale = 3 };

struct NetUserCacheEntry {
    NpAccountIdRecord account;
    char onlineId[kOnlineIdBytes] = {};
    CRtcTick enteredAt;
    CRtcTick lastSeen;
    int64_t lifetimeUs = 0;
    NetUserState state = NetUserState::Free;
};

// The users the online layer met, by id; when all 128 are taken the one seen
// least recently makes room. Times come from the store's server clock.
class NetUserCache {
public:
    static constexpr int kEntries = 128;
    static constexpr int32_t kOrderById = 0;
    static constexpr int32_t kOrderByLastSeen = 4;
    static constexpr int32_t kOrderNone = 5;

    void Clear();
    // Enter, TouchLastSeen and MarkStale take the lock themselves; Find and
    // Insert expect the caller to hold it.
    void Enter(uint64_t id, const char onlineId[kOnlineIdBytes], int64_t lifetimeSeconds);
    void TouchLastSeen(uint64_t id);
    void MarkStale(uint64_t id);
    bool Find(uint64_t id, int* index);
    bool Insert(uint64_t id);
    std::mutex& Lock() { return lock_; }
    const NetUserCacheEntry& Entry(int index) const { return entries_[index]; }

private:
    void Sort(int32_t order);
    void SortByIdIfNeeded();
    int Search(uint64_t id) const;

    NetUserCacheEntry entries_[kEntries];
    bool dirty_ = false;
    int32_t order_ = kOrderById;
    std::mutex lock_;
};

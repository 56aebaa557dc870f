/*
 * Builds the records that name users and keeps a fixed table of those met recently. Look-ups are
 * binary searches, so the table must be in id order; SortByIdIfNeeded restores it when dirty_ or
 * order_ says it was lost. An entry with id 0 is free, which lets the same search find room for a
 * new user. Enter and TouchLastSeen insert the user if needed, then look it up again, because
 * sorting moves entries. Any index is good only until the next sort, so hold the lock while using
 * it.
 */
#include "services/net_user_cache.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "net/lobby/lobby_client.h"
#include "services/store_sdk.h"

namespace {
// Display names are shown cut to this many characters.
constexpr size_t kLocalNameChars = 20;
}  // namespace

int32_t NetPlatform_FromName(const char* name) {
    if (!name) return 0;
    if (std::strcmp(name, "PS4") == 0) return 3;
    if (std::strcmp(name, "STEAM") == 0) return 4;
    return 0;
}

const char* NetPlatform_Name(int32_t kind) {
    switch (kind) {
        case 0:
        case 1:
        case 2: return "NONE";
        case 3: return "PS4";
        case 4: return "PS5";
        case 5: return "STEAM";
        default: return "INVALID";
    }
}

void NpAccountIdRecord_Serialize(const NpAccountIdRecord& record, uint8_t out[12]) {
    // Highest byte first: i = 0 shifts by 56 and i = 7 by 0. Platform 4 ends up as the bytes 0, 0,
    // 0, 4.
    for (int i = 0; i < 8; ++i) out[i] = uint8_t(record.account_id >> (56 - 8 * i));
    for (int i = 0; i < 4; ++i) out[8 + i] = uint8_t(record.platform >> (24 - 8 * i));
}

int32_t NpAccountIdRecord_Compare(const NpAccountIdRecord& a, const NpAccountIdRecord& b) {
    // Equal ids answer 1, not 0, so the result must not be read like that of memcmp. The platform
    // is not compared.
    return a.account_id == b.account_id ? 1 : kAccountIdsDiffer;
}

void NpMemberRecord_SetOnlineId(char field[kOnlineIdBytes], const char* text) {
    std::memset(field, 0, kOnlineIdBytes);
    if (text) std::memcpy(field, text, std::min(std::strlen(text), kOnlineIdMaxChars));
}

void NetLocalUser_Fill(NpMemberRecord* member) {
    *member = NpMemberRecord{};
    const LobbyClient* lobby = StoreSdk_Lobby();
    if (!lobby) return;
    const uint64_t id = lobby->UserId();
    const std::string name = lobby->PersonaName().substr(0, kLocalNameChars);
    NpMemberRecord_SetOnlineId(member->onlineId, name.c_str());
    member->account = NpAccountIdRecord_FromId(id, uint32_t(NetPlatform_FromName("STEAM")));
}

void NetUserCache::Clear() {
    std::lock_guard<std::mutex> guard(lock_);
    for (NetUserCacheEntry& entry : entries_) entry = NetUserCacheEntry{};
    dirty_ = false;
    // No order is claimed, so the next look-up sorts even though dirty_ is false.
    order_ = kOrderNone;
}

void NetUserCache::Sort(int32_t order) {
    order_ = order;
    if (order == kOrderById) {
        std::sort(std::begin(entries_), std::end(entries_), [](const auto& a, const auto& b) {
            return a.account.account_id < b.account.account_id;
        });
    } else if (order == kOrderByLastSeen) {
        std::sort(std::begin(entries_), std::end(entries_), [](const auto& a, const auto& b) {
            return uint64_t(a.lastSeen.utcTick) < uint64_t(b.lastSeen.utcTick);
        });
    }
}

void NetUserCache::SortByIdIfNeeded() {
    if (!dirty_ && order_ == kOrderById) return;
    Sort(kOrderById);
    dirty_ = false;
}

// Valid only while the entries are in id order. Several free entries share id 0, and a search for
// 0 answers whichever it meets first: with 3 users in the 128 entries, that is index 63, the first
// middle.
int NetUserCache::Search(uint64_t id) const {
    int lo = 0, hi = kEntries - 1;
    while (lo <= hi) {
        const int mid = lo + (hi - lo) / 2;
        const uint64_t key = entries_[mid].account.account_id;
        if (key < id)
            lo = mid + 1;
        else if (key > id)
            hi = mid - 1;
        else
            return mid;
    }
    return -1;
}

bool NetUserCache::Find(uint64_t id, int* index) {
    SortByIdIfNeeded();
    *index = Search(id);
    return *index >= 0;
}

bool NetUserCache::Insert(uint64_t id) {
    SortByIdIfNeeded();
    if (Search(id) >= 0) return false;
    // Looks for a free entry, since those hold id 0.
    int slot = Search(0);
    if (slot < 0) {
        // Full: the user seen least recently makes room.
        Sort(kOrderByLastSeen);
        entries_[0] = NetUserCacheEntry{};
        slot = 0;
    }
    // The new id may break the id order at this slot, so the next look-up has to sort first.
    dirty_ = true;
    entries_[slot].account = NpAccountIdRecord_FromId(id, 0);
    entries_[slot].state = NetUserState::Inserted;
    return true;
}

void NetUserCache::Enter(uint64_t id, const char onlineId[kOnlineIdBytes], int64_t lifetimeSeconds) {
    // Id 0 would match a free entry in Find and mark it as entered.
    if (id == 0) return;
    std::lock_guard<std::mutex> guard(lock_);
    // The result does not matter: whether the user was added or already known, Find locates it
    // next.
    Insert(id);
    int index = 0;
    if (!Find(id, &index)) return;
    NetUserCacheEntry& entry = entries_[index];
    entry.account = NpAccountIdRecord_FromId(id, 0);
    std::memcpy(entry.onlineId, onlineId, kOnlineIdBytes);
    entry.state = NetUserState::Entered;
    // Kept in microseconds: 60 seconds become 60000000.
    entry.lifetimeUs = lifetimeSeconds * 1000000;
    entry.enteredAt.SetServerTimeUtc();
    entry.lastSeen.SetUtcTick(entry.enteredAt);
}

void NetUserCache::TouchLastSeen(uint64_t id) {
    if (id == 0) return;
    std::lock_guard<std::mutex> guard(lock_);
    // A user not met before is added here with an empty name and stays Inserted until Enter
    // supplies one.
    Insert(id);
    int index = 0;
    if (!Find(id, &index)) return;
    entries_[index].account = NpAccountIdRecord_FromId(id, 0);
    entries_[index].lastSeen.SetServerTimeUtc();
}

void NetUserCache::MarkStale(uint64_t id) {
    // Free entries hold 0; a stale mark must not land on one of them.
    if (id == 0) return;
    std::lock_guard<std::mutex> guard(lock_);
    int index = 0;
    // An unknown user is not added, and a known one keeps its name and times.
    if (Find(id, &index)) entries_[index].state = NetUserState::Stale;
}

/*
 * Keeps the room's members in a fixed array where an entry counts as used while its account is
 * valid. Removal clears an entry in place and moves nothing, so a member's index holds until that
 * member is removed or the list is reset. A parallel array holds one mark word per index, zeroed
 * whenever the entry is filled or cleared. The owner is stored apart from the entries and need not
 * be among them.
 */
#include "net/matchmaking/joined_room_members.h"

#include <cinttypes>
#include <cstdio>

void JoinedRoomMemberList::Reset() {
    owner_ = NpAccountIdRecord{};
    sameOwner_ = false;
    entries_.fill(JoinedRoomEntry{});
    marks_.fill(0);
}

int32_t JoinedRoomMemberList::Find(uint64_t account, const uint64_t* joinTime) const {
    for (int32_t i = 0; i < kJoinedRoomMembers; ++i) {
        const JoinedRoomEntry& entry = entries_[size_t(i)];
        // Without a join time the account alone decides; with one, both must match, so an earlier
        // stay of the same account is told apart from a later one.
        if (entry.account.valid && entry.account.account_id == account && (!joinTime || entry.join_time == *joinTime))
            return i;
    }
    return -1;
}

bool JoinedRoomMemberList::HasIdOnOtherPlatform(const NpAccountIdRecord& account) const {
    for (const JoinedRoomEntry& entry : entries_)
        if (entry.account.valid && entry.account.account_id == account.account_id &&
            entry.account.platform != account.platform)
            return true;
    return false;
}

int32_t JoinedRoomMemberList::Add(const NpAccountIdRecord& account, const JoinTimeSource* times) {
    for (int32_t i = 0; i < kJoinedRoomMembers; ++i) {
        if (entries_[size_t(i)].account.valid) continue;
        SetAt(i, account, times);
        return i;
    }
    return -1;
}

void JoinedRoomMemberList::SetAt(int32_t index, const NpAccountIdRecord& account, const JoinTimeSource* times) {
    // The index may have belonged to someone else, whose failure mark must not pass to the new
    // member.
    marks_[size_t(index)] = 0;
    JoinedRoomEntry& entry = entries_[size_t(index)];
    entry.account = NpAccountIdRecord_FromId(account.account_id, account.platform);
    entry.join_time = 0;
    if (!times) return;
    const bool local = account.account_id == times->own_id;
    // With own_id 7, account 7 placed at index 0 gets server_time, but the same account at index 3
    // gets chosen_room_time.
    entry.join_time = local && index == 0 ? times->server_time : times->chosen_room_time;
}

bool JoinedRoomMemberList::Remove(uint64_t account) {
    const int32_t index = Find(account);
    if (index < 0) return false;
    RemoveAt(index);
    return true;
}

void JoinedRoomMemberList::RemoveAt(int32_t index) {
    entries_[size_t(index)] = JoinedRoomEntry{};
    marks_[size_t(index)] = 0;
}

void JoinedRoomMemberList::MarkFailed(int32_t index) {
    // An unused entry is left unmarked.
    if (entries_[size_t(index)].account.valid) marks_[size_t(index)] |= kJoinedRoomMarkNoticeFailed;
}

void JoinedRoomMemberList::SetOwner(const NpAccountIdRecord& owner) {
    // Set once the same owner id is given twice in a row, and then kept: owners 5, 5, 9 leave it
    // true. Only Reset clears it.
    if (owner_.valid && owner_.account_id == owner.account_id) sameOwner_ = true;
    owner_ = NpAccountIdRecord_FromId(owner.account_id, owner.platform);
}

int32_t JoinedRoomMemberList::Count() const {
    int32_t count = 0;
    for (const JoinedRoomEntry& entry : entries_) count += entry.account.valid ? 1 : 0;
    return count;
}

std::array<char, kJoinedRoomOnlineIdBytes> JoinedRoom_OnlineIdText(uint64_t account) {
    std::array<char, kJoinedRoomOnlineIdBytes> text{};
    // The longest 64-bit id has 20 digits, so the text is never cut and the rest of the block
    // stays zero.
    std::snprintf(text.data(), kJoinedRoomOnlineIdChars + 1, "%" PRIu64, account);
    return text;
}

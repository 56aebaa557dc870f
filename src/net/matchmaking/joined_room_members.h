// The members of the joined room: who owns it, and for each of up to 64
// members its account and the time it joined. The room manager
// (joined_room.h) fills it from its member fetch and from the lobby's member
// events, and looks notice recipients up in it. Every call is made with the
// manager's mutex held.
#pragma once
#include <array>
#include <cstdint>

#include "services/service_helpers.h"

constexpr int32_t kJoinedRoomMembers = 64;
// The store platform's word in an account record.
constexpr uint32_t kJoinedRoomPlatform = 4;
// Mark bit: a notice to this member ran out of sends.
constexpr uint32_t kJoinedRoomMarkNoticeFailed = 0x1;
constexpr size_t kJoinedRoomOnlineIdBytes = 44;
constexpr size_t kJoinedRoomOnlineIdChars = 40;

struct JoinedRoomEntry {
    NpAccountIdRecord account;
    uint64_t join_time = 0;  // UTC seconds; 0 when not known
};

// Where a new member's join time comes from: the local user at index 0
// joined at the server's time; everyone else at the time the room list gave
// the chosen room (0 while no room list chose one).
struct JoinTimeSource {
    uint64_t own_id = 0;
    uint64_t server_time = 0;
    uint64_t chosen_room_time = 0;
};

class JoinedRoomMemberList {
public:
    JoinedRoomMemberList() { Reset(); }
    void Reset();
    // The first entry in use with the account id (and the join time, when
    // given); -1 when none. The platform is not compared.
    int32_t Find(uint64_t account, const uint64_t* joinTime = nullptr) const;
    bool HasIdOnOtherPlatform(const NpAccountIdRecord& account) const;
    // Fills the first free entry; its index, or -1 when all are in use.
    // Without a source the join time is 0.
    int32_t Add(const NpAccountIdRecord& account, const JoinTimeSource* times = nullptr);
    void SetAt(int32_t index, const NpAccountIdRecord& account, const JoinTimeSource* times);
    bool Remove(uint64_t account);
    void RemoveAt(int32_t index);
    void MarkFailed(int32_t index);
    void SetOwner(const NpAccountIdRecord& owner);

    const JoinedRoomEntry& Entry(int32_t index) const { return entries_[size_t(index)]; }
    uint32_t Mark(int32_t index) const { return marks_[size_t(index)]; }
    const NpAccountIdRecord& Owner() const { return owner_; }
    bool SameOwner() const { return sameOwner_; }
    int32_t Count() const;

private:
    NpAccountIdRecord owner_;
    bool sameOwner_ = false;
    std::array<JoinedRoomEntry, kJoinedRoomMembers> entries_{};
    std::array<uint32_t, kJoinedRoomMembers> marks_{};
};

// A member's online id text: its id in decimal in a zeroed 44-byte block.
std::array<char, kJoinedRoomOnlineIdBytes> JoinedRoom_OnlineIdText(uint64_t account);

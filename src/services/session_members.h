// The members of the session the local player has joined: up to 64 others in
// a fixed table, each with who it is, how far the connection to it has come
// and a continuously measured line value (one-way latency in microseconds,
// smoothed) that the menus show and the match protocol rates peers by.
//
// Others keep a NetMemberRef (id, generation, slot) rather than a pointer: a
// slot counts its fills, so a reference made before its member left is
// recognised as stale once the slot is filled again.
//
// Searches run over slots 0..63 and stop at the first match, so an id held
// twice resolves to the lower slot. Game thread only; no lock.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "services/net_peer.h"
#include "services/peer_requests.h"
#include "services/service_helpers.h"
#include "services/signaling_ping.h"

constexpr int32_t kSessionMemberSlots = 64;
constexpr size_t kOnlineIdBytes = 44;
// The signaling id of a member the signaling layer has not reported yet.
constexpr uint64_t kSignalingIdNone = 32;

enum SessionMemberError : int32_t {
    kMemberTableFull = -3000,
    kMemberNotFound = -2998,
    kMemberPingUnavailable = -2997,
    kMemberSignalingIdUnknown = -997,
    kMemberStateIdUnknown = -995,
    // The table's error word after a failed measurement.
    kMemberMeasureStoppedNoPing = -1000,
    kMemberMeasureStopped = -999,
};

enum SessionConnectionState : int32_t { kMemberConnectionNone = 0, kMemberEstablished = 1, kMemberDead = 2 };

// A member as the joined-room member list reports it.
struct JoinedRoomMember {
    uint64_t account_id = 0;
    uint32_t platform = 0;
    uint64_t join_time = 0;
};

struct ConnectSessionMember {
    uint16_t fill_serial = 0;  // 1..65535 once filled, never 0 again
    uint16_t generation = 0;   // the fill serial of the occupant; 0 while empty
    uint64_t account_id = 0;   // 0: the slot is empty
    std::array<char, kOnlineIdBytes> online_id{};
    NpAccountIdRecord account;
    uint64_t join_time = 0;
    uint64_t signaling_id = kSignalingIdNone;
    int32_t connection_state = kMemberConnectionNone;
    NetPeerAddress peer_address;  // the id alone: where line requests go
    bool measured = false;
    uint32_t line_value = 0;  // smoothed one-way latency, microseconds
    uint32_t request_word = 0;
    int32_t slot_word = -1;
    uint32_t last_reply = 0;  // half the last measured round trip; 0: none usable

    // Empties the slot; the fill serial, join time and slot word stay.
    void Clear();
    void Fill(const JoinedRoomMember& entry, const std::array<char, kOnlineIdBytes>& id);
    void NextSerial();
};

struct NetMemberRef {
    uint64_t account_id = 0;
    uint16_t generation = 0;  // 0: no reference
    uint16_t index = 0;
};

// The new smoothed line value: 3/10 of the old one and 7/10 of the sample,
// each capped at 60,000,000 microseconds before it is weighted.
uint32_t SessionLine_Smooth(uint32_t old_value, uint32_t sample);

class ConnectSessionMembers {
public:
    // requests: where line requests go (none: nothing is sent, the last
    // reply stays 0); ping: the signaling layer's estimate for a member
    // without a usable reply (none: measuring fails with -2997). The table
    // must outlive the requests it sends: their replies land in it.
    ConnectSessionMembers(NetPeerRequests* requests, SessionPingEstimate ping);

    void Reset();
    int32_t FindById(uint64_t id) const;
    int32_t FindBySignalingId(uint64_t id) const;
    int32_t FindFree() const;
    // The slot holding the own account id; null while it is 0 or absent.
    ConnectSessionMember* FindSelf();

    bool Add(const JoinedRoomMember& entry, const std::array<char, kOnlineIdBytes>& online_id);
    int32_t Insert(const JoinedRoomMember& entry, const std::array<char, kOnlineIdBytes>& online_id);
    bool Remove(uint64_t account_id);
    int32_t Erase(uint64_t account_id);
    // Fills the own record, established.
    void FillSelf(const JoinedRoomMember& entry, const std::array<char, kOnlineIdBytes>& online_id);
    int32_t SetSignalingId(uint64_t account_id);
    // State 1 also sets the member's peer address and measures its line once.
    int32_t SetConnectionState(uint64_t signaling_id, int32_t state);

    // One member; false when the slot is empty or not established, or when
    // the measurement failed (the error word is then set).
    bool MeasureLine(int32_t index);
    // One round: the next slot, or every slot with the measure-all flag;
    // false while the error word is set.
    bool MeasureNext();

    bool MakeRef(uint64_t account_id, NetMemberRef* out) const;
    bool MakeSelfRef(NetMemberRef* out) const;
    bool IsCurrent(const NetMemberRef& ref) const;
    // Current, established and measured.
    bool IsConnected(const NetMemberRef& ref) const;
    bool PeerAddressOf(const NetMemberRef& ref, NetPeerAddress* out) const;
    bool CopyByRef(const NetMemberRef& ref, ConnectSessionMember* out) const;

    const ConnectSessionMember& Member(int32_t index) const { return members_[size_t(index)]; }
    int32_t error_word = 0;
    int32_t count = 0;
    uint64_t own_id = 0;
    ConnectSessionMember self;
    int32_t next_index = 0;
    bool measure_all = false;

private:
    // 0, or a negative code.
    int32_t Measure(int32_t index);
    // Applies a measurement's result to the error word.
    bool Settle(int32_t code);
    bool Measurable(int32_t index) const;

    NetPeerRequests* requests_;
    SessionPingEstimate ping_;
    uint32_t request_counter_ = 0;
    std::array<ConnectSessionMember, kSessionMemberSlots> members_;
};

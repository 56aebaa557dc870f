/*
 * Keeps the table of session members and rates the line to each. A member enters through Add, gets
 * its signaling id, and is then marked established by SetConnectionState, which supplies the peer
 * address that measuring needs. From there MeasureNext, called repeatedly, sends line requests and
 * blends replies into the line value. A failed measurement sets the error word, which halts
 * MeasureNext until the word is cleared, as Reset does. References are checked against the slot's
 * generation before anything is read through them.
 */
#include "services/session_members.h"

#include <algorithm>

namespace {

constexpr uint32_t kLineCapUs = 60000000;

}  // namespace

// The fill serial must survive: if the occupant had generation 7, the next one gets 8, and
// references holding 7 stay stale.
void ConnectSessionMember::Clear() {
    generation = 0;
    account_id = 0;
    online_id.fill(0);
    account = NpAccountIdRecord();
    signaling_id = kSignalingIdNone;
    connection_state = kMemberConnectionNone;
    peer_address = NetPeerAddress();
    measured = false;
    line_value = 0;
    request_word = 0;
    last_reply = 0;
}

void ConnectSessionMember::NextSerial() {
    // Wraps from 65535 to 1, skipping 0, because generation 0 marks an empty slot.
    fill_serial = fill_serial == 0xFFFF ? 1 : uint16_t(fill_serial + 1);
    generation = fill_serial;
}

// The line value stays until the first new measurement replaces it.
void ConnectSessionMember::Fill(const JoinedRoomMember& entry, const std::array<char, kOnlineIdBytes>& id) {
    NextSerial();
    account_id = entry.account_id;
    online_id = id;
    account = NpAccountIdRecord_FromId(entry.account_id, entry.platform);
    connection_state = kMemberConnectionNone;
    measured = false;
    join_time = entry.join_time;
    slot_word = -1;
}

uint32_t SessionLine_Smooth(uint32_t old_value, uint32_t sample) {
    // The cap is tested before multiplying, which keeps the products within 32 bits (at most
    // 420,000,000). An old value of 1000 and a sample of 2000 give 300 + 1400 = 1700. Each share
    // is rounded down on its own.
    const uint32_t kept = old_value >= kLineCapUs ? kLineCapUs * 3 / 10 : old_value * 3 / 10;
    const uint32_t added = sample >= kLineCapUs ? kLineCapUs * 7 / 10 : sample * 7 / 10;
    return kept + added;
}

ConnectSessionMembers::ConnectSessionMembers(NetPeerRequests* requests, SessionPingEstimate ping)
    : requests_(requests), ping_(std::move(ping)) {
    Reset();
}

void ConnectSessionMembers::Reset() {
    own_id = 0;
    self.Clear();
    // Clearing keeps each slot's fill serial, so references from the previous session do not
    // become valid again when slots are refilled.
    for (ConnectSessionMember& member : members_) member.Clear();
    error_word = 0;
    count = 0;
    measure_all = false;
    next_index = 0;
}

int32_t ConnectSessionMembers::FindById(uint64_t id) const {
    for (int32_t i = 0; i < kSessionMemberSlots; ++i)
        if (members_[size_t(i)].account_id == id) return i;
    return -1;
}

int32_t ConnectSessionMembers::FindBySignalingId(uint64_t id) const {
    for (int32_t i = 0; i < kSessionMemberSlots; ++i)
        if (members_[size_t(i)].signaling_id == id) return i;
    return -1;
}

// Empty slots have account id 0, so searching for 0 yields the lowest free one. This is why
// lookups for a real member rule out id 0 first.
int32_t ConnectSessionMembers::FindFree() const { return FindById(0); }

ConnectSessionMember* ConnectSessionMembers::FindSelf() {
    if (own_id == 0) return nullptr;
    const int32_t index = FindById(own_id);
    return index < 0 ? nullptr : &members_[size_t(index)];
}

// The id is not looked up first, so adding it again takes a second slot. The entry's id must not
// be 0, or the slot would still count as free.
bool ConnectSessionMembers::Add(const JoinedRoomMember& entry, const std::array<char, kOnlineIdBytes>& online_id) {
    const int32_t index = FindFree();
    if (index < 0) return false;
    members_[size_t(index)].Fill(entry, online_id);
    ++count;
    return true;
}

int32_t ConnectSessionMembers::Insert(const JoinedRoomMember& entry, const std::array<char, kOnlineIdBytes>& online_id) {
    return Add(entry, online_id) ? 0 : kMemberTableFull;
}

// Id 0 names the empty slots, not a member.
bool ConnectSessionMembers::Remove(uint64_t account_id) {
    const int32_t index = account_id ? FindById(account_id) : -1;
    if (index < 0) return false;
    members_[size_t(index)].Clear();
    --count;
    return true;
}

int32_t ConnectSessionMembers::Erase(uint64_t account_id) { return Remove(account_id) ? 0 : kMemberNotFound; }

// The own record lies outside the table: filling it takes no slot and leaves the count alone.
void ConnectSessionMembers::FillSelf(const JoinedRoomMember& entry, const std::array<char, kOnlineIdBytes>& online_id) {
    self.Fill(entry, online_id);
    self.connection_state = kMemberEstablished;
}

int32_t ConnectSessionMembers::SetSignalingId(uint64_t account_id) {
    const int32_t index = account_id ? FindById(account_id) : -1;
    if (index < 0) return kMemberSignalingIdUnknown;
    // The signaling id is the account id itself. Until it is set here, SetConnectionState cannot
    // find the member and returns its unknown-id code.
    members_[size_t(index)].signaling_id = account_id;
    return 0;
}

// The mark of an unreported member names no one: an event for it would
// otherwise land on the first member not reported yet.
int32_t ConnectSessionMembers::SetConnectionState(uint64_t signaling_id, int32_t state) {
    const int32_t index = signaling_id == kSignalingIdNone ? -1 : FindBySignalingId(signaling_id);
    if (index < 0) return kMemberStateIdUnknown;
    ConnectSessionMember& member = members_[size_t(index)];
    member.connection_state = state;
    if (state == kMemberEstablished) {
        // The address must be set before measuring, which sends its request there. A failed
        // measurement shows only in the error word; the state change still returns 0.
        member.peer_address = NetPeerAddress{member.account_id};
        Settle(Measure(index));
    }
    return 0;
}

bool ConnectSessionMembers::Measurable(int32_t index) const {
    const ConnectSessionMember& member = members_[size_t(index)];
    return member.account_id != 0 && member.connection_state == kMemberEstablished;
}

// Replies arrive a few frames after their request, so each step rates the
// line with the reply of an earlier request; a member without one is rated
// by the signaling layer's estimate.
int32_t ConnectSessionMembers::Measure(int32_t index) {
    ConnectSessionMember& member = members_[size_t(index)];
    const uint16_t serial = uint16_t(++request_counter_);
    const uint64_t peer = member.peer_address.id;
    // At most one request per peer is under way. While one is pending, the member is still rated
    // with the last reply it has.
    if (requests_ && !requests_->IsPending(peer)) {
        // The reply lands in the member that asked: a slot refilled
        // meanwhile holds another member, whom the reply does not rate.
        NetMemberRef ref;
        ref.account_id = member.account_id;
        ref.generation = member.generation;
        ref.index = uint16_t(index);
        // A null reply sets the last reply to 0, which makes later steps fall back on the
        // estimate.
        requests_->Send(serial, 0, peer, [this, ref](const NetPeerReply* reply) {
            if (IsCurrent(ref)) members_[ref.index].last_reply = reply ? reply->half_round_trip_us : 0;
        });
    }
    uint32_t sample = member.last_reply;
    if (sample == 0 && (!ping_ || !ping_(member.signaling_id, &sample))) return kMemberPingUnavailable;
    // The first sample is taken whole, later ones are blended: 40000 and then 50000 give 12000 +
    // 35000 = 47000.
    member.line_value = member.measured ? SessionLine_Smooth(member.line_value, sample) : sample;
    member.measured = true;
    member.request_word = serial;
    return 0;
}

bool ConnectSessionMembers::Settle(int32_t code) {
    // Success leaves an earlier error word in place.
    if (code >= 0) return true;
    error_word = code == kMemberPingUnavailable ? kMemberMeasureStoppedNoPing : kMemberMeasureStopped;
    return false;
}

bool ConnectSessionMembers::MeasureLine(int32_t index) {
    if (index < 0 || index >= kSessionMemberSlots || !Measurable(index)) return false;
    return Settle(Measure(index));
}

bool ConnectSessionMembers::MeasureNext() {
    if (error_word != 0) return false;
    if (!measure_all) {
        // Empty or unestablished slots use up their turn, so a member's turn comes every 64 calls.
        // A failure here still returns true; the next call returns false.
        if (Measurable(next_index)) Settle(Measure(next_index));
        next_index = (next_index + 1) % kSessionMemberSlots;
        return true;
    }
    // The first failure ends the round, leaving the higher slots unmeasured.
    for (int32_t i = 0; i < kSessionMemberSlots && error_word == 0; ++i)
        if (Measurable(i)) Settle(Measure(i));
    return true;
}

bool ConnectSessionMembers::MakeRef(uint64_t account_id, NetMemberRef* out) const {
    const int32_t index = account_id ? FindById(account_id) : -1;
    if (index < 0) return false;
    out->account_id = account_id;
    out->generation = members_[size_t(index)].generation;
    out->index = uint16_t(index);
    return true;
}

// Refers to the table slot with the own id, not to the separate own record, so it fails while that
// id is not in the table.
bool ConnectSessionMembers::MakeSelfRef(NetMemberRef* out) const { return self.account_id && MakeRef(self.account_id, out); }

bool ConnectSessionMembers::IsCurrent(const NetMemberRef& ref) const {
    // Generation 0 is refused first, since a default reference would otherwise match an empty slot
    // 0.
    return ref.index < kSessionMemberSlots && ref.generation != 0 && members_[ref.index].generation == ref.generation;
}

bool ConnectSessionMembers::IsConnected(const NetMemberRef& ref) const {
    if (!IsCurrent(ref)) return false;
    const ConnectSessionMember& member = members_[ref.index];
    return member.connection_state == kMemberEstablished && member.measured;
}

bool ConnectSessionMembers::PeerAddressOf(const NetMemberRef& ref, NetPeerAddress* out) const {
    if (!IsCurrent(ref)) return false;
    *out = members_[ref.index].peer_address;
    return true;
}

bool ConnectSessionMembers::CopyByRef(const NetMemberRef& ref, ConnectSessionMember* out) const {
    if (!IsCurrent(ref)) return false;
    *out = members_[ref.index];
    return true;
}

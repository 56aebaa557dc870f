/*
 * Follows one room member from joining to gone, keeping its session reference, its reliable
 * channel and its keep-alive countdown in step. BeginJoin or TryJoin names the account, StepJoin
 * resolves it and points the channel at it, and from then on Step and StepKeepAlive run once a
 * frame. StepKeepAlive marks a silent member lost, and the next Step sees that through GoneReason
 * and closes the channel. State, id and time-out sit in the shared room record and are touched
 * under the room's lock; the other fields belong to the game thread.
 */
#include "net/rooms/room_member.h"

#include "files/byte_writer.h"
#include "platform/os/log.h"

namespace {

constexpr uint16_t kPeerFamily = 536;

}  // namespace

RoomMemberEntry::RoomMemberEntry(NetRoomState& room, NetChannel& channel, const RoomMemberServices& services,
                                 int32_t index)
    : room_(room), channel_(channel), services_(services), index_(index) {
    // Reset writes the room record at index_, so the references and the index must be set by then.
    // The services are held by reference and must outlive the entry.
    Reset();
}

void RoomMemberEntry::Init(int32_t index) {
    // The index changes first, so Reset clears the new record; the one at the old index stays as
    // it was.
    index_ = index;
    Reset();
}

void RoomMemberEntry::Reset() {
    {
        std::lock_guard<std::recursive_mutex> hold(room_.lock);
        NetRoomMember& record = Record();
        record = NetRoomMember{};
        record.state = kRoomMemberEmpty;
        record.timeout = kNetRoomMemberTimeout;
    }
    word = 0;
    member_ = NetMemberRef{};
    channel_.Reset();
    spare = lost = flag_byte = joined = 0;
    flag_words[0] = flag_words[1] = 0;
    keep_alive = kRoomKeepAliveFrames;
    // A negative time makes the next StepKeepAlive start the interval afresh.
    sentAtMs_ = -1;
}

int32_t RoomMemberEntry::State() const {
    std::lock_guard<std::recursive_mutex> hold(room_.lock);
    return Record().state;
}

int32_t RoomMemberEntry::Timeout() const {
    std::lock_guard<std::recursive_mutex> hold(room_.lock);
    return Record().timeout;
}

void RoomMemberEntry::SetState(int32_t state) {
    std::lock_guard<std::recursive_mutex> hold(room_.lock);
    Record().state = state;
}

void RoomMemberEntry::SendKeepAlive() {
    if (!services_.link) return;
    uint8_t bytes[kRoomKeepAliveBytes];
    ByteWriter w(bytes, sizeof bytes);
    w.U8(kNetRoomKeepAlive);
    w.U8(0);
    w.BeU64(services_.link->LocalId());
    w.BeU16(0);
    NetPeerAddress to;
    // Without a usable peer address the datagram is addressed by account id.
    if (!FetchAddress(&to) || to.id == 0) to.id = member_.account_id;
    to.family = kPeerFamily;
    to.port = kNetServiceOwnPort;
    services_.link->Send(to, bytes, sizeof bytes);
}

bool RoomMemberEntry::StepKeepAlive() {
    if (lost) return true;
    const bool clocked = bool(services_.clock_ms);
    const int64_t now = clocked ? services_.clock_ms() : 0;
    if (sentAtMs_ < 0) sentAtMs_ = now;
    // The countdown from 60 lets 60 steps pass and sends on the 61st. With a clock, slow frames
    // send sooner: at 50 ms a frame, 1017 ms have passed after 21 frames.
    if (keep_alive > 0 && !(clocked && now - sentAtMs_ >= kRoomKeepAliveMs)) {
        --keep_alive;
    } else {
        keep_alive = kRoomKeepAliveFrames;
        sentAtMs_ = now;
        SendKeepAlive();
    }
    std::lock_guard<std::recursive_mutex> hold(room_.lock);
    NetRoomMember& record = Record();
    // The lock keeps this decrement from overwriting a refresh by the receive thread. From 480,
    // the 480th silent step reaches 0 and still returns false; the next one sets lost, which stays
    // until Reset.
    if (record.timeout > 0) {
        --record.timeout;
        return false;
    }
    lost = 1;
    return true;
}

bool RoomMemberEntry::BeginJoin(uint64_t account_id) {
    if (State() != kRoomMemberEmpty) return false;
    member_ = NetMemberRef{account_id, 0, 0};
    {
        std::lock_guard<std::recursive_mutex> hold(room_.lock);
        Record().id = account_id;
        // Joining is set before the join step, which may already turn it to active. A failed step
        // still returns true here, and Step tries again each frame.
        Record().state = kRoomMemberJoining;
    }
    StepJoin();
    return true;
}

bool RoomMemberEntry::TryJoin(uint64_t account_id) {
    if (State() != kRoomMemberEmpty) return false;
    member_ = NetMemberRef{account_id, 0, 0};
    if (StepJoin()) return true;
    // The state needs no undoing, since StepJoin writes the record only on success.
    member_ = NetMemberRef{};
    return false;
}

bool RoomMemberEntry::StepJoin() {
    NetMemberRef resolved;
    ConnectSessionMember record;
    // Both lookups fill locals, so a failure leaves member_ as it was for the next attempt.
    if (!services_.members || !services_.members->MakeRef(member_.account_id, &resolved) ||
        !services_.members->CopyByRef(resolved, &record))
        return false;
    member_ = resolved;
    // A member whose connection is not reported yet is reached by its id.
    channel_.Reset(record.peer_address.id ? record.peer_address : NetPeerAddress{record.account_id});
    {
        std::lock_guard<std::recursive_mutex> hold(room_.lock);
        Record().id = member_.account_id;
        Record().state = kRoomMemberActive;
    }
    if (services_.member_joined) *services_.member_joined = 1;
    joined = 1;
    return true;
}

bool RoomMemberEntry::IsGone() const { return GoneReason() != nullptr; }

// Why the member is gone, for the log; null while it is not.
const char* RoomMemberEntry::GoneReason() const {
    // The record comes first because the later checks read it. The first check that applies names
    // the reason.
    ConnectSessionMember record;
    if (!Fetch(&record)) return "it left the session's member table";
    if (record.connection_state == kMemberDead) return "its connection was lost";
    if (services_.notice_failed && services_.notice_failed(record.account_id, record.join_time))
        return "its notice failed";
    return lost == 1 ? "it was silent past the keep-alive's time-out" : nullptr;
}

bool RoomMemberEntry::Step() {
    switch (State()) {
        case kRoomMemberActive:
            if (const char* reason = GoneReason()) {
                Log_Line("room: member %d is gone: %s", index_, reason);
                // Leaving the active state makes the log line appear once. A gone entry stays gone
                // until Reset, as both join calls require the empty state.
                SetState(kRoomMemberGone);
                channel_.Reset();
                spare = 0;
                return false;
            }
            channel_.ResendDue();
            return true;
        case kRoomMemberJoining: return StepJoin();
        default: return false;
    }
}

bool RoomMemberEntry::SetSelf() {
    NetMemberRef self;
    if (!services_.members || !services_.members->MakeSelfRef(&self)) return false;
    member_ = self;
    std::lock_guard<std::recursive_mutex> hold(room_.lock);
    Record().id = self.account_id;
    Record().state = kRoomMemberActive;
    return true;
}

bool RoomMemberEntry::IsMember(uint64_t account_id) const {
    return State() != kRoomMemberEmpty && member_.account_id == account_id && services_.members &&
           services_.members->IsCurrent(member_);
}

bool RoomMemberEntry::Fetch(ConnectSessionMember* out) const {
    return services_.members && services_.members->CopyByRef(member_, out);
}

bool RoomMemberEntry::FetchAddress(NetPeerAddress* out) const {
    return services_.members && services_.members->PeerAddressOf(member_, out);
}

bool RoomMemberEntry::SendMessage(const RoomMessage& message, bool deliver_locally) {
    const RoomMessageLayout* layout = RoomMessage_Layout(message.kind);
    // A kind whose layout is not local, such as 0, is refused for local delivery before anything
    // is built.
    if (!layout || (deliver_locally && !layout->local) || !RoomMessage_Build(message, &scratch_)) return false;
    if (!deliver_locally) return SendSpan(scratch_);
    return channel_.Post(scratch_.data(), scratch_.size());
}

bool RoomMemberEntry::SendSpan(const std::vector<uint8_t>& bytes) {
    return channel_.SendReliable(bytes.data(), bytes.size());
}

int32_t RoomMemberEntry::ReceiveMessage(RoomMessage* out) {
    // A caller that drains the channel should stop at -1 and not at 0, since good messages may
    // wait behind a malformed one. The scratch buffer is shared with SendMessage, so its contents
    // last only until the next call.
    if (channel_.Receive(&scratch_) < 0) return -1;
    return RoomMessage_Read(scratch_.data(), scratch_.size(), out) ? 1 : 0;
}

// A room member entry: for each other member of a player-match room that
// this machine talks to, the reference to its session member record, the
// reliable member channel to it and a keep-alive with a time-out.
//
// The entry's state and time-out live in the room state's member record
// (net_room_state.h), which the receive thread reads under the room's lock:
// any datagram from the member, its keep-alives (type 80) above all, sets
// the time-out back to 480 frames. The entry counts it down once a frame; a
// member silent for 480 frames is lost and stays lost. Every 61 frames the
// entry sends the member a keep-alive of its own.
//
// With a clock the keep-alive also goes out once 61 frames' time (at 60
// frames a second) has passed since the last one, since the machines of a
// room do not run their frames alike: one whose frames slow down (a resource
// reload or a replay save on a busy machine) would otherwise fall silent for
// longer than the others' 480 frames.
//
// States: -1 empty, 0 active (its channel is serviced every frame), 1
// joining (waiting for its session member record), 2 gone (it left; its
// channel was emptied).
//
// Room messages (room_message.h) go out reliably on the member channel, or
// for the kinds that allow it are posted on it for this machine's own room
// processes, which read them in order with the received ones.
//
// Game thread only, but for the receive thread's time-out refresh.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "net/net_channel.h"
#include "net/net_room_state.h"
#include "net/rooms/room_message.h"
#include "services/session_members.h"

constexpr int32_t kRoomKeepAliveFrames = 60;
constexpr size_t kRoomKeepAliveBytes = 12;
// The time 61 frames stand for, in milliseconds.
constexpr int64_t kRoomKeepAliveMs = 1017;

enum RoomMemberState : int32_t {
    kRoomMemberEmpty = -1,
    kRoomMemberActive = 0,
    kRoomMemberJoining = 1,
    kRoomMemberGone = 2,
};

// What an entry uses of the layers around it.
struct RoomMemberServices {
    ConnectSessionMembers* members = nullptr;  // the session's member table
    NetDatagramLink* link = nullptr;           // where keep-alives go
    // Whether the joined room's member list marks the member (by account id
    // and join time) as one whose notice failed; empty: never.
    std::function<bool(uint64_t account_id, uint64_t join_time)> notice_failed;
    // The room processes' member-joined notice byte, which they read and
    // clear; may be null.
    uint8_t* member_joined = nullptr;
    // A steady clock in milliseconds for the keep-alive's sending; empty:
    // the frames alone count.
    std::function<int64_t()> clock_ms;
};

class RoomMemberEntry {
public:
    // The entry at index of the room's member table, with the member channel
    // it owns.
    RoomMemberEntry(NetRoomState& room, NetChannel& channel, const RoomMemberServices& services, int32_t index);

    void Init(int32_t index);
    // State -1, words and bytes 0, no member, the channel emptied in place,
    // keep-alive 60, time-out 480.
    void Reset();

    // Once a frame: sends the keep-alive when it is due; true when the
    // member is lost (see the header comment).
    bool StepKeepAlive();
    // From state -1 only: the entry takes the id, state 1, then one join step.
    bool BeginJoin(uint64_t account_id);
    // From state -1 only: as BeginJoin without the state; the id is dropped
    // again when the join step fails.
    bool TryJoin(uint64_t account_id);
    // Resolves the member: when its record is current, the channel is reset
    // to it, state 0, and the member-joined and joined bytes are set.
    bool StepJoin();
    // The member's record is stale, its connection dead, its notice failed,
    // or it was lost.
    bool IsGone() const;
    // Why the member is gone (for the log), or null while it is not.
    const char* GoneReason() const;
    // Once a frame: an active member found gone turns to state 2 with its
    // channel emptied (false); otherwise its channel's resends (true). A
    // joining member takes a join step.
    bool Step();
    // The entry becomes this machine's own member slot, active.
    bool SetSelf();
    bool IsMember(uint64_t account_id) const;
    // The member's record or its peer address, while the reference is current.
    bool Fetch(ConnectSessionMember* out) const;
    bool FetchAddress(NetPeerAddress* out) const;

    // Sends the message reliably, or with deliver_locally posts it for this
    // machine's room processes (only the kinds whose layout allows it).
    // false when it cannot be built or the channel refuses it.
    bool SendMessage(const RoomMessage& message, bool deliver_locally = false);
    // Sends bytes a caller built after a begin-only kind.
    bool SendSpan(const std::vector<uint8_t>& bytes);
    // The next message in order, read and checked; -1 none waiting, 0 one
    // that is not a well-formed room message (dropped), 1 one in out.
    int32_t ReceiveMessage(RoomMessage* out);

    int32_t State() const;
    int32_t Timeout() const;
    int32_t Index() const { return index_; }
    const NetMemberRef& Member() const { return member_; }
    NetChannel& Channel() { return channel_; }

    int32_t word = 0;  // the room processes' status word for this member
    uint8_t spare = 0;
    uint8_t lost = 0;
    uint32_t flag_words[2] = {};
    uint8_t flag_byte = 0;
    uint8_t joined = 0;
    int32_t keep_alive = kRoomKeepAliveFrames;

private:
    NetRoomMember& Record() const { return room_.members[index_]; }
    void SetState(int32_t state);
    void SendKeepAlive();

    NetRoomState& room_;
    NetChannel& channel_;
    const RoomMemberServices& services_;
    int32_t index_ = 0;
    NetMemberRef member_;
    std::vector<uint8_t> scratch_;
    // With a clock: when the last keep-alive went out (-1 before the first
    // step).
    int64_t sentAtMs_ = -1;
};

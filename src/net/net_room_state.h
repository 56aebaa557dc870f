// The player-match room state as the receive thread sees it: the room's
// state word, its error, its timers and up to nine member entries with the
// ids the members are known by. The online room processes fill it; the
// receive thread handles the host's join answer, the members' keep-alives
// and notices under its mutex.
#pragma once
#include <cstdint>
#include <mutex>

#include "services/net_peer.h"

constexpr int32_t kNetRoomMembers = 9;
// Frames of silence before a member counts as lost.
constexpr int32_t kNetRoomMemberTimeout = 480;

enum NetRoomStateWord : int32_t {
    kNetRoomFailed = -2,
    kNetRoomIdle = -1,
    kNetRoomNone = 0,
    kNetRoomAwaitingJoinAnswer = 4,
    kNetRoomJoined = 5,
};

struct NetRoomMember {
    int32_t state = -1;  // -1 empty, 0 active, 1 joining, 2 gone
    uint64_t id = 0;
    uint32_t word = 0;  // address word
    uint16_t port = 0;
    int32_t timeout = kNetRoomMemberTimeout;
};

struct NetRoomState {
    std::recursive_mutex lock;
    int32_t state = kNetRoomNone;
    int32_t error = 0;
    int32_t detail = 0;
    int32_t timers[3] = {};
    uint16_t member_count = 0;
    uint16_t own_index = 0;
    // The member this machine asked to join; only its join answer counts.
    uint64_t host_id = 0;
    // The room's owner, set by the room processes from the room setting;
    // only its notices raise the notice flag (0: none is taken).
    uint64_t owner_id = 0;
    bool notice = false;
    NetRoomMember members[kNetRoomMembers];
};

// Whether the room is in a state that has members to watch.
bool NetRoom_HasMembers(const NetRoomState& room);
// The member's address word and port equal the address's.
bool NetAddr_Matches(const NetPeerAddress& address, const NetRoomMember& member);
// As NetAddr_Matches, and the member's id is id.
bool NetAddr_MatchesWithId(const NetPeerAddress& address, const NetRoomMember& member, uint64_t id);

// The lock order: the receive thread takes its send mutex, then the room
// lock; no thread takes the send mutex while it holds the room lock. The
// room's session holds the lock through NetRoomLockHold, which counts its
// holds per thread, so that debug builds check each taking of the send
// mutex against it.
class NetRoomLockHold {
public:
    explicit NetRoomLockHold(NetRoomState& room);
    ~NetRoomLockHold();
    NetRoomLockHold(const NetRoomLockHold&) = delete;
    NetRoomLockHold& operator=(const NetRoomLockHold&) = delete;

private:
    std::lock_guard<std::recursive_mutex> hold_;
};
// This thread holds the room lock through a NetRoomLockHold.
bool NetRoomLock_HeldHere();

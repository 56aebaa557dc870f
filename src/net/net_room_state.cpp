/*
 * Tells whether a room state has members, matches addresses to members, and counts the room locks
 * the calling thread holds.
 */
#include "net/net_room_state.h"

bool NetRoom_HasMembers(const NetRoomState& room) {
    return room.state != kNetRoomFailed && room.state != kNetRoomIdle && room.state != kNetRoomNone;
}

bool NetAddr_Matches(const NetPeerAddress& address, const NetRoomMember& member) {
    return member.word == address.extra && member.port == address.port;
}

bool NetAddr_MatchesWithId(const NetPeerAddress& address, const NetRoomMember& member, uint64_t id) {
    return NetAddr_Matches(address, member) && member.id == id;
}

namespace {
// One count per thread, for all rooms together, so nested holds add up and other threads' holds do
// not show.
thread_local int32_t g_roomLockHolds = 0;
}  // namespace

NetRoomLockHold::NetRoomLockHold(NetRoomState& room) : hold_(room.lock) { ++g_roomLockHolds; }

NetRoomLockHold::~NetRoomLockHold() { --g_roomLockHolds; }

bool NetRoomLock_HeldHere() { return g_roomLockHolds > 0; }

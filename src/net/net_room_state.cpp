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

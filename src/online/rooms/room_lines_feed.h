// The room's member tables as the member lines read them (room_member_lines.h),
// from the lobby session: the order of play as the member order (its member
// slots as member indexes), each slot that this machine holds, has a link to
// or has a profile for as a member with the presence of its queue position
// (in the room when it has none) and its connection entry by its account,
// the session's member count as the room's member limit, the two players'
// ready bytes and whether the room waits for its next battle.
//
// Game thread only; each read takes the session lock through the lobby's
// own accessors.
#pragma once

#include "online/rooms/lobby_session.h"
#include "online/rooms/room_member_lines.h"

NetRoomLinesSource NetRoomLines_FromLobby(const NetLobbyState& lobby, const ConnectSessionMembers* connections);

// The room screen's view of a player-match room, read from the room's lobby
// session: the room's name as its title (from the setting the room made or
// was found with until the session applies one of its own), one member line for each slot this
// machine holds or has a link to (empty slots up to the session's member
// count, the room's size) with its state and the grade of the line to it, and the two
// seats of the next match from the order of play.
//
// Game thread only; each read takes the session lock through the lobby's
// own accessors.
#pragma once

#include "online/rooms/lobby_session.h"
#include "online/screens/room/process/room_screen_process.h"

NetRoomView NetRoomViewFeed_FromLobby(const NetLobbyState& lobby);
// The room screen's services over the default lobby session: the view, the
// session's busy flag and the members' stamps.
NetRoomScreenServices NetRoomViewFeed_Services();

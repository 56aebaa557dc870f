// How the members of a room on the lobby service reach each other on the
// process's network link: each writes the link's port in its member data,
// and a member's endpoint is the service's address of it with the port it
// wrote. A member known this way enters the link's session member table
// with its connection up, so the room's session reaches it.
//
// The command line's room, the player-match rooms and the casual and rank
// match rooms (the rooms the rank setting panel hosts or lists) all meet
// their peers this way.
#pragma once
#include <cstdint>
#include <string>

#include "net/matchmaking/online_room.h"
#include "platform/store/peer_config.h"
#include "rollback/online_match_setup.h"

// The link's port in this machine's member data of the lobby.
void NetRoomPeer_PublishPort(uint64_t lobby);
// A member's endpoint; false while the address or the port is unknown, or
// the port written is no port.
bool NetRoomPeer_Endpoint(uint64_t lobby, uint64_t member, PeerEndpoint* out);
// The member (this machine when it is localId) enters the link's session
// member table, established.
void NetRoomPeer_Know(uint64_t member, uint64_t localId);

// The casual or rank match room's opponent, met once the room's other
// member has written its port: the link begins its match session with it
// as side (0 hosts), whose selection carries the battle this side brings
// (rollback/online_match_setup.h: the host's decides it). Its id once
// begun; 0 while it waits.
uint64_t NetRoomPeer_BeginMatch(uint64_t lobby, uint64_t localId, int32_t side);
// The member is still in the lobby.
bool NetRoomPeer_InLobby(uint64_t lobby, uint64_t member);

// The room battle's link on the process's link: the two players meet
// through the match session (side 0 hosts, its selection carrying the
// set-up, which decides the battle), the first player with its watchers;
// a watcher greets the first player. Every machine of the battle agrees on
// the set-up's text. false with the reason when the link cannot begin.
bool NetRoomPeer_BeginRoomBattle(const OnlineRoomBattle& battle, uint64_t localId, const OnlineMatchSetup& setup,
                                 std::string* error);

// Who plays and who watches a room's battle, as the start of the room
// session's battle left it (NetRoomLinkStart, online/rooms/lobby_session.h),
// and the battle every member of it starts. The command line's room and the
// player-match rooms of the online menus both take their battles from here.
//
// The two players play each other; a member waiting behind them watches the
// first player's machine, which takes the watchers on. The member slots the
// start names come from the order list the host broadcast, so each is
// checked against the member table: a slot outside it is an empty place
// (no player there, no fighter's entry).
//
// The battle's set-up is the same on every member, since each holds the
// room's two entries alike: the fighters of the entries, the stage of the
// entry that decides (the low bit of the first draw of a generator seeded
// with the battle's id: 0 the first player's, 1 the second's), the battle's
// id as the seed, and the rounds of the online rule.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "net/matchmaking/online_room.h"
#include "online/rooms/lobby_session.h"
#include "rollback/online_match_setup.h"

// How a member finds the room's others: a member's endpoint (false while it
// is unknown) and its name as the lobby service has it (empty: none).
struct NetRoomBattleLookup {
    std::function<bool(uint64_t member, PeerEndpoint* out)> endpoint;
    std::function<std::string(uint64_t member)> name;
};

// The battle for this machine: its side (0 or 1, or -1 watching), the
// other player (a watcher: the first player), the first player's watchers
// whose endpoints are known, the fighters of the entries (-1 where a place
// is empty) and the players' names. False with the reason when the start
// names no other machine this one could reach.
bool NetRoomBattle_FromLinkStart(const NetRoomLinkStart& start, const NetRoomBattleLookup& lookup,
                                 OnlineRoomBattle* out, std::string* why);

// The members of the room's lobby on the service: their endpoints by the
// port each wrote (online/rooms/room_peer_link.h) and their persona names.
NetRoomBattleLookup NetRoomBattle_LobbyLookup(uint64_t lobby);

// The set-up every member of the battle starts (see above); a place without
// an entry keeps the set-up's default fighter.
OnlineMatchSetup NetRoomBattle_Setup(const NetRoomLinkStart& start, int32_t rounds);

// The room's battle has begun: the room session's battle phase, in which
// the first player asks the host who plays next.
void NetRoomBattle_Started();
// The battle is over: the first player tells the host how it ended, as its
// round state decided it, and the room waits again (both players not
// ready).
void NetRoomBattle_Over();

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
// id as the seed, and the rounds and round time of the room's setting.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "net/matchmaking/online_room.h"
#include "net/rooms/room_setting.h"
#include "online/rooms/lobby_session.h"
#include "rollback/online_match_setup.h"

// How a member finds the room's others: a member's endpoint (false while it
// is unknown), its name as the lobby service has it (empty: none) and the
// profile of the member in a slot as the room holds it.
struct NetRoomBattleLookup {
    std::function<bool(uint64_t member, PeerEndpoint* out)> endpoint;
    std::function<std::string(uint64_t member)> name;
    std::function<NetRoomMemberInfo(int32_t slot)> profile;
};

// The battle for this machine: its side (0 or 1, or -1 watching), the
// other player (a watcher: the first player), the first player's watchers
// whose endpoints are known, the fighters of the entries (-1 where a place
// is empty) and the players' names and room profiles. False with the reason when the start
// names no other machine this one could reach.
bool NetRoomBattle_FromLinkStart(const NetRoomLinkStart& start, const NetRoomBattleLookup& lookup,
                                 OnlineRoomBattle* out, std::string* why);

// The members of the room's lobby on the service: their endpoints by the
// port each wrote (online/rooms/room_peer_link.h) and their persona names.
NetRoomBattleLookup NetRoomBattle_LobbyLookup(uint64_t lobby);

// The room's rules as its battles play them. The rounds rule (rule7, the
// creation menu's rounds row as its grade code) names 1 to 5 rounds to win,
// of which the battle plays at most 3; the round-time rule (rule8, the row's
// index into 30, 35, 40, 45, 50, 60, 70, 80, 90 and 99 seconds or no limit)
// becomes the battle's shortest round time that is not shorter (45, 80, 99
// or 120 seconds, kinds 0-3) or no limit (kind 4). A rule word out of its
// range reads as the row's first value, as the room's rule list shows it.
struct NetRoomBattleRule {
    int32_t rounds = 1;
    int32_t timeKind = 0;
    bool operator==(const NetRoomBattleRule&) const = default;
};
NetRoomBattleRule NetRoomBattle_RuleOf(const NetRoomSetting& setting);
// The setting in force in the lobby's room: the one it applied last, or
// before any (and without a lobby) the one the room was made or found with.
NetRoomSetting NetRoomBattle_RoomSetting(const NetLobbyState* lobby);

// The set-up every member of the battle starts (see above) with the rounds
// of the room's rule; a place without an entry keeps the set-up's default
// fighter.
OnlineMatchSetup NetRoomBattle_Setup(const NetRoomLinkStart& start, const NetRoomBattleRule& rule);

// The room's battle has begun: the room session's battle phase, in which
// the first player asks the host who plays next.
void NetRoomBattle_Started();
// The battle is over: the first player tells the host how it ended, as its
// round state decided it, and the room waits again (both players not
// ready). A battle that never began (its hand-over had none to start) has
// no result to tell: the room only waits again.
void NetRoomBattle_Over();

// The rollback session of a player-match room's battle between this machine
// and its opponent: the other member of the room's list (the second when
// this machine is the first, else the first), reached at the address of its
// connection entry, with the online level of the game settings.
//
// The member list's count may say 1 while the room still shows two places;
// only ids the list holds are read, and an opponent without a matching
// connection entry (or none at all) starts no session.
#pragma once
#include <cstdint>
#include <vector>

#include "rollback/net_rollback.h"

constexpr int32_t kRoomAddressTextBytes = 18;

struct NetRoomBattleMembers {
    uint16_t count = 0;
    std::vector<uint16_t> ids;  // what the list holds
    uint16_t localId = 0;
};

// A member's connection: its address (lowest byte first) when the member's
// entry and its connection entry carry the same key.
struct NetRoomBattleConnection {
    uint16_t memberId = 0;
    uint64_t memberKey = 0;
    uint64_t connectionKey = 0;
    uint8_t ipv4[4] = {};
    int32_t port = 0;
    uint64_t peerId = 0;
};

struct NetRoomBattleStart {
    NetRollbackReq request;
    NetRollbackStarter starter;
};

// Fills holder's request for the room; false (no peer entry, nothing to
// start) without an opponent whose connection matches.
bool NetRoomBattle_BuildRequest(NetRoomBattleStart& holder, const NetRoomBattleMembers& list,
                                const std::vector<NetRoomBattleConnection>& connections, int32_t pad);
// Builds the request and starts the session from it; GGPO_ERRORCODE_INVALID_REQUEST
// when there is nobody to play.
GGPOErrorCode NetRoomBattle_StartRollback(NetRoomBattleStart& holder, const NetRoomBattleMembers& list,
                                          const std::vector<NetRoomBattleConnection>& connections, int32_t pad);

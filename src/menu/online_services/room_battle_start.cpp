/*
 * Turns a room's member list and connection entries into a rollback session against one opponent.
 * The build step resets the holder, picks the opponent by list position, finds a connection whose
 * two keys agree and fills the request. The start step runs the holder's starter on that request
 * only when the build succeeded.
 */
#include "menu/online_services/room_battle_start.h"

#include <cstdio>

#include "menu/system_setting_record.h"

namespace {
// A count of 1 still names two places: the room keeps the leaver's place
// until it is refilled.
int32_t RoomPlacesOf(const NetRoomBattleMembers& list) {
    const int32_t count = list.count == 1 ? 2 : int32_t(list.count);
    return count < int32_t(list.ids.size()) ? count : int32_t(list.ids.size());
}

int32_t RoomLocalIndex(const NetRoomBattleMembers& list, int32_t places) {
    for (int32_t i = 0; i < places; ++i)
        if (list.ids[size_t(i)] == list.localId) return i;
    return -1;
}

// An entry whose keys differ is passed over rather than ending the search, so a later entry for
// the same member can still match.
const NetRoomBattleConnection* RoomMatchingConnection(const std::vector<NetRoomBattleConnection>& connections, uint16_t id) {
    for (const NetRoomBattleConnection& c : connections)
        if (c.memberId == id && c.memberKey == c.connectionKey) return &c;
    return nullptr;
}
}  // namespace

bool NetRoomBattle_BuildRequest(NetRoomBattleStart& holder, const NetRoomBattleMembers& list,
                                const std::vector<NetRoomBattleConnection>& connections, int32_t pad) {
    holder.starter = NetRollbackStarter{};
    NetRollbackReq_Clear(holder.request);
    const int32_t places = RoomPlacesOf(list);
    // With no places, ids is not read and index 0 fails the test below; a list holding only this
    // machine gives index 1 against 1 place and fails too.
    const int32_t opponentIndex = places > 0 && list.ids[0] == list.localId ? 1 : 0;
    if (opponentIndex >= places) return false;
    const NetRoomBattleConnection* opponent = RoomMatchingConnection(connections, list.ids[size_t(opponentIndex)]);
    if (!opponent) return false;
    char address[kRoomAddressTextBytes];
    std::snprintf(address, sizeof address, "%u.%u.%u.%u", opponent->ipv4[0], opponent->ipv4[1], opponent->ipv4[2],
                  opponent->ipv4[3]);
    NetRollbackPeer peer;
    NetRollbackPeer_Set(peer, address, opponent->port, uint32_t(opponent->peerId), uint32_t(opponent->peerId >> 32));
    const int32_t netLevel = SystemSetting_Live().Byte(kSetNetLevel);
    NetRollbackReq_Set(holder.request, 0, RoomLocalIndex(list, places), netLevel, pad, peer, nullptr, 0);
    return true;
}

GGPOErrorCode NetRoomBattle_StartRollback(NetRoomBattleStart& holder, const NetRoomBattleMembers& list,
                                          const std::vector<NetRoomBattleConnection>& connections, int32_t pad) {
    if (!NetRoomBattle_BuildRequest(holder, list, connections, pad)) return GGPO_ERRORCODE_INVALID_REQUEST;
    return NetRollbackStarter_Run(holder.starter, &holder.request);
}

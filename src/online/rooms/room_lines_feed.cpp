/*
 * Copies what the room's member lines show out of the lobby session into one source: play order,
 * ready marks and a record for each member slot. The connections pointer may be null; it is stored
 * as it is, so its object must outlive the source's use of it.
 */
#include "online/rooms/room_lines_feed.h"

#include <algorithm>

namespace {
constexpr int32_t kInRoomPresence = 1;
}  // namespace

NetRoomLinesSource NetRoomLines_FromLobby(const NetLobbyState& lobby, const ConnectSessionMembers* connections) {
    NetRoomLinesSource source;
    const NetRoomBattleRecord order = lobby.PlayOrder();
    // Slots beyond the session's member count never take anyone.
    source.memberLimit = lobby.MemberCount();
    source.orderLength = std::min<uint16_t>(order.queueLength, kRoomLineCount);
    for (int32_t at = 0; at < kRoomLineCount; ++at)
        source.order[size_t(at)] = order.queue[at] < 0 ? kRoomLineNoMember : uint16_t(order.queue[at]);
    source.ready = {order.ready[0], order.ready[1]};
    source.connections = connections;
    source.roomWait = lobby.Phase() == kLobbyInRoom;
    source.members.resize(kNetRoomMembers);
    for (int32_t slot = 0; slot < kNetRoomMembers; ++slot) {
        NetRoomLineMember& member = source.members[size_t(slot)];
        const NetRoomMemberInfo profile = lobby.Profile(slot);
        member.local = lobby.IsOwnSlot(uint16_t(slot));
        // Any one sign is enough, so a member can show before its profile has arrived.
        member.present = member.local || lobby.Slot(slot).linked != 0 || profile.state == kProfileFilled;
        if (!member.present) continue;
        const int32_t at = NetRoomQueue_PositionOf(order, slot);
        // A member outside the order has a negative position, so that is tested before indexing;
        // it counts as in the room, as does a presence of 0.
        member.state = at >= 0 && order.presence[at] != 0 ? order.presence[at] : kInRoomPresence;
        if (connections) connections->MakeRef(profile.accountId, &member.connection);
    }
    return source;
}

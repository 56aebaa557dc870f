#include "online/res/subscreen/room_view_feed.h"

#include <algorithm>

#include "net/net_service.h"
#include "net/online_link.h"
#include "net/rooms/room_setting.h"
#include "online/rooms/lobby_steps.h"
#include "online/rooms/overlay_menu.h"
#include "online/rooms/room_lines_feed.h"
#include "online/rooms/room_menu/room_menu_room.h"

namespace {

// The place of a slot in the order of play, -1 when it does not queue.
int32_t QueuePlace(const NetRoomBattleRecord& order, int32_t slot) {
    for (int32_t place = 0; place < kRoomQueuePositions; ++place)
        if (order.queue[place] == slot) return place;
    return -1;
}

}  // namespace

NetRoomView NetRoomViewFeed_FromLobby(const NetLobbyState& lobby) {
    NetRoomView view;
    // Before the room's first setting message the setting is the one this
    // machine made or found the room with.
    const NetRoomSetting setting = lobby.AppliedSettingSerial() != 0 ? lobby.RoomSetting() : g_NetRoomSetting;
    const NetRoomBattleRecord order = lobby.PlayOrder();
    // Slots beyond the session's member count never take anyone.
    const int32_t limit = std::clamp<int32_t>(lobby.MemberCount(), 0, kNetRoomMemberRows);
    NetRecord_SetText(view.title.name, setting.name);
    std::array<bool, kNetRoomMemberRows> present{};
    for (int32_t slot = 0; slot < kNetRoomMemberRows && slot < kNetRoomMembers; ++slot) {
        NetRoomLine& line = view.lines[size_t(slot)];
        line.slot = slot;
        const NetRoomMemberInfo profile = lobby.Profile(slot);
        present[size_t(slot)] = lobby.IsOwnSlot(uint16_t(slot)) || lobby.Slot(slot).linked != 0 ||
                                profile.state == kProfileFilled;
        if (!present[size_t(slot)]) {
            line.kind = slot < limit ? kRoomLineEmpty : kRoomLineBeyondLimit;
            continue;
        }
        line.kind = kRoomLineMember;
        line.chara = profile.entry.set ? profile.entry.character : -1;
        line.player.present = 1;
        line.player.platformKind = 0;
        line.player.platformType = 0;
        line.player.idRef.present = 1;
        line.player.idRef.accountId = profile.accountId;
        const int32_t place = QueuePlace(order, slot);
        line.position = place >= 0 ? place : slot;
        line.order = line.position;
        if (slot == 0) view.title.idRef = line.player.idRef;
    }
    // Each member's state and the grade of the line to it, as the room's
    // member lines have them.
    NetService* service = NetLink_Service();
    std::array<NetRoomBlink, 2> blinks{};
    const NetRoomLinesSource source = NetRoomLines_FromLobby(lobby, service ? &service->Members() : nullptr);
    const NetRoomLines built = NetRoomLines_Build(source, blinks);
    for (const NetRoomMemberLine& member : built.lines) {
        if (member.kind != kMemberLineMember || member.slot >= kNetRoomMemberRows) continue;
        NetRoomLine& line = view.lines[size_t(member.slot)];
        if (line.kind != kRoomLineMember) continue;
        line.status = member.status;
        line.statusLevel = member.grade;
    }
    for (int32_t side = 0; side < 2; ++side) {
        const int32_t slot = order.queue[side];
        if (slot < 0 || slot >= kNetRoomMemberRows || !present[size_t(slot)]) continue;
        NetRoomFighter& fighter = view.fighters[size_t(side)];
        fighter.kind = 1;
        fighter.slot = slot;
        fighter.ready = order.ready[side] != 0;
    }
    return view;
}

NetRoomScreenServices NetRoomViewFeed_Services() {
    NetRoomScreenServices services;
    services.view = []() -> const NetRoomView& {
        static NetRoomView view;
        const NetLobbyState* lobby = NetLobby_Default();
        view = lobby ? NetRoomViewFeed_FromLobby(*lobby) : NetRoomView();
        return view;
    };
    // The room menu over the room takes the pad: its member window's owner
    // button is the room's chat button too, and the chat picker must not
    // open behind it.
    services.sessionBusy = [] { return NetLobby_IsBusyCore() || NetOverlayMenu_Shown(); };
    services.othersBusy = [] { return false; };
    services.sendChat = [](int32_t category, int32_t message) {
        if (NetLobbyState* lobby = NetLobby_Default()) lobby->SendStamp(category, message);
    };
    // The member list's cards and removal are the room menu's, over the
    // same lobby room.
    services.members = NetRoomMenuRoom_FromLobby();
    return services;
}

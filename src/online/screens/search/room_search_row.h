// A room a player-match search found, as its list row keeps it: the search
// result it came from, whether it can be chosen, what its row shows (name,
// owner, members, line) and what the room info window shows (creation time
// and rules). A row is filled from the room's setting as its owner sent it,
// so every field is another machine's word: the name is cut and always ends,
// member slots without a character are empty, and numbers are kept as they
// came for the drawers, which bound them.
#pragma once
#include <array>
#include <cstdint>

#include "net/net_profile.h"
#include "net/rooms/room_setting.h"
#include "online/matching/ping_text.h"
#include "online/screens/search/room_info_window.h"
#include "online/screens/search/room_row_panel.h"
#include "online/ui/net_player_text.h"

// The entry state of a room whose join failed.
constexpr uint8_t kNetRoomRowJoinFailed = 9;

struct NetRoomSearchRow {
    int32_t resultIndex = -1;
    // Non-zero (9 after a failed join) and the full flag: not choosable.
    uint8_t entryState = 0;
    uint16_t full = 0;
    char name[kNetRoomTextBytes] = {};
    NetPlayerRef owner;
    int32_t ownerChara = -1;
    NetMemberSlotParam ownerColours;
    std::array<int32_t, kRoomSlots> memberCharas{-1, -1, -1, -1, -1, -1, -1, -1, -1};
    std::array<NetMemberSlotParam, kRoomSlots> memberColours{};
    int32_t members = 0;
    int32_t capacity = 0;
    NetRoomStamp created;
    NetPingIcon status;
    int32_t pingMs = -1;
    std::array<int32_t, kNetRoomConditionValues> conditions = kNetRoomConditionDefaults;

    void Clear() { *this = NetRoomSearchRow(); }
    bool Choosable() const { return entryState == 0 && full == 0; }
};

// The row of search result `index` from its room's setting: name, owner
// (platform kind and type from the owner record's platform word), the
// members in slot order (the owner's character is slot 0's), the capacity
// (the member limit), the creation time from the setting's time stamp, and
// the rules the info window lists. The line is not measured (ping -1).
void NetRoomSearchRow_FromSetting(NetRoomSearchRow& row, int32_t index, const NetRoomSetting& setting);
// The values the row panel draws.
NetRoomRowValues NetRoomSearchRow_Values(const NetRoomSearchRow& row);
// The info window's record of the row, every part filled in.
void NetRoomSearchRow_FillInfo(const NetRoomSearchRow& row, NetRoomInfoRecord& record);

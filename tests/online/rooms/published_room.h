// A player-match room as --online-host publishes it, made by another client
// of the lobby service (store_test_service.h): its search values, open
// flag, name, setting blocks, owner, and the host's port in its member data.
#pragma once
#include <string>
#include <vector>

#include "net/matchmaking/online_room.h"
#include "net/rooms/lobby_values.h"
#include "online/rooms/session_data.h"
#include "store_test_service.h"

// Creates a lobby through the host's client, writes the room's search and property values into it,
// and returns the lobby id. One setting, whose rule18 carries the version, feeds both the hex
// setting blocks and the numbered search values, so the two describe the same room. The port goes
// into the host's member data instead of the lobby's, and the lobby is refreshed last, once
// everything is written.
inline uint64_t PublishRoom(LobbyClient& host, int32_t version, const std::string& port) {
    const uint64_t lobby = StoreMakeLobby(host, kOnlineRoomMembers);
    NetRoomSetting setting;
    setting.rule18 = version;
    std::vector<uint8_t> block1, block2;
    NetSessionData_Encode(setting, &block1, &block2);
    const LobbyIntValues values = NetLobby_RoomValues(0, version, false, setting);
    // Writes values[0] to values[4] under Int_7 to Int_11; Int_12 is set apart in the table below.
    for (int32_t i = 0; i < 5; ++i)
        host.SetLobbyData(lobby, "RoomSearchKey_SearchAttributes_Int_" + std::to_string(7 + i),
                          std::to_string(values[size_t(i)].value));
    const char zeros[kSessionStringAttributeBytes] = {};
    const std::pair<const char*, std::string> data[] = {
        {"RoomSearchKey_MaxMemberNum", std::to_string(kOnlineRoomMembers)},
        {"RoomSearchKey_RoomType", "PLAYER_MATCH"},
        {"RoomSearchKey_SearchAttributes_Int_12", "0"},
        {"RoomSearchKey_SearchAttributes_Bool_26", "0"},
        {"RoomSearchKey_SearchAttributes_String_27", Session_HexText(zeros, sizeof zeros)},
        {"RoomSearchKey_CustomData1", Session_HexText(block1.data(), block1.size())},
        {"RoomSearchKey_CustomData2", Session_HexText(block2.data(), block2.size())},
        {"RoomPropertyKey_OwnerId", std::to_string(host.UserId())},
    };
    for (const auto& [key, value] : data) host.SetLobbyData(lobby, key, value);
    host.SetLobbyMemberData(lobby, kOnlineRoomPortKey, port);
    // EXPECT, since ASSERT's bare return does not compile in a function returning a value; after a
    // failed refresh the id is still returned.
    EXPECT_TRUE(StoreRefreshLobby(host, lobby));
    return lobby;
}

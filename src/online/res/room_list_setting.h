// The room settings' labels of the player-match room screens, from
// "grpdat/Network/csv/player_match_room_list_setting.csv": one text group
// per file row 0-12 (entry 0 the setting's title, entry v + 1 the text of
// value v) and a fourteenth group no row fills. The groups point into the
// file text the table keeps until it is cleared.
//
// Row r keeps its first kNetRoomListSettingCells[r] cells; an empty cell, a
// cell past the row's end and every cell of a blank row stay null and read
// as "". Rows past 12 are not read. A missing file leaves every group empty.
//
// Load step 20 fills the table on the loading thread (through the record's
// registration entry) and its releases clear it; the room screens read it
// on the game thread once the load has ended.
#pragma once
#include <array>
#include <cstdint>

#include "online/res/menu_info_tables.h"
#include "online/res/online_csv.h"

constexpr const char* kNetRoomListSettingFile = "grpdat/Network/csv/player_match_room_list_setting.csv";
constexpr int32_t kNetRoomListSettingRows = 13;
constexpr int32_t kNetRoomListSettingGroups = 14;
constexpr std::array<int32_t, kNetRoomListSettingRows> kNetRoomListSettingCells = {9,  3,  6,  11, 11, 12, 12,
                                                                                   3,  10, 6,  4,  5,  4};

class NetRoomListSettingTexts {
public:
    // Every group empty, the file text freed.
    void Clear();
    // Clears, then reads the file and fills groups 0-12; false (empty) when
    // the file cannot be read.
    bool Load(const char* path = kNetRoomListSettingFile);

    // Entry `entry` of group `group`: the text, or "" for an empty entry or
    // one outside the groups.
    const char* Text(int32_t group, int32_t entry) const;
    const NetMenuInfoRow& Group(int32_t group) const;

private:
    std::array<NetMenuInfoRow, kNetRoomListSettingGroups> groups_{};
    NetCsvFile text_;
};

extern NetRoomListSettingTexts g_NetRoomListSettings;

// The rounds rule's group, and the rule value as an index of its value
// texts (entry index + 1): 1-4 give 4-1, any other value 0. The room
// screens' rule list and the room info window both show rounds this way.
constexpr int32_t kNetRoomListRoundsGroup = 2;
int32_t RoomSetting_MapReverse(int32_t value);

// The current room's rules in words: the fourteen rows of the player-match
// room screens' rule list (label at the left, value ending at x 915), each
// turning one word of a NetRoomSetting into the text or icon of its value.
//
// A rule word may come from another member, so every value is first mapped
// into its row's known set: a value outside the set draws the mapping's
// fallback text, and no value reaches past a text list. A missing text
// draws as the empty text.
//
// Each row is labelled with the room creation setting its word was made
// from and shows that setting's value texts (entry v + 1 of the creation
// settings' row), so a room reads as its owner chose it; the play order,
// spectators and stage rows show the settings screens' option rows for them
// (online/ui/settings/setting_texts.h), the spectators one as a search row.
// Row 0 is the room's name, drawn in literal mode; row 1 the members.
#pragma once
#include <cstdint>

#include "online/res/room_list_setting.h"

struct NetRoomSetting;

// Rule value -> text index, one mapping per row kind (the rounds row's,
// RoomSetting_MapReverse, is the room-list setting table's).
int32_t RoomSetting_MapWatch(int32_t value);     // 0, 2, 3 kept; else 1
int32_t RoomSetting_MapThree(int32_t value);     // 0, 1, 3 kept; else 2
int32_t RoomSetting_MapSeven(int32_t value);     // 1-7 kept; else 0
int32_t RoomSetting_MapFour(int32_t value);      // 1-4 kept; else 0
int32_t RoomSetting_MapNine(int32_t value);      // 0-3, 5-8 kept; else 4
int32_t RoomSetting_MapTen(int32_t value);       // 1-10 kept; else 0
int32_t RoomSetting_MapIcon(int32_t value);      // 1-9 kept; else 0
int32_t RoomSetting_MapOne(int32_t value);       // 1 gives 1; else 0

constexpr int32_t kRoomSettingListRows = 14;
constexpr int32_t kRoomSettingLabelX = 365;
constexpr int32_t kRoomSettingValueRight = 915;
// The width an icon value reports.
constexpr int32_t kRoomSettingIconWidth = 32;

// What a row's value is drawn as.
enum RoomSettingShown : int32_t {
    kRoomSettingShownName,     // the room's name, as written
    kRoomSettingShownText,     // an entry of the row's list
    kRoomSettingShownIcon,     // an icon of the online icon sheet
    kRoomSettingShownSearch,   // a search-setting row: icon cell, then text
};

// The rule list's operations; no data of its own.
class CRoomSettingString {
public:
    CRoomSettingString() = default;
    virtual ~CRoomSettingString() = default;

    // The row's rule word of the setting (0 for the name row).
    static int32_t RowValue(const NetRoomSetting& setting, int32_t row);
    static RoomSettingShown Shown(int32_t row);
    // The row's label; "" outside the rows.
    static const char* Label(int32_t row);
    // The text the row shows for a value (the icon rows have none); ""
    // outside the rows or for a missing text.
    static const char* ValueText(int32_t row, int32_t value);
    // The icon index an icon row or the cell row a search row draws for a value.
    static int32_t IconIndex(int32_t row, int32_t value);

    // Draws the row's value so that it ends at x 915 and answers its width
    // (32 for an icon); nothing outside the rows.
    int32_t DrawValue(int32_t row, int32_t value, int32_t y, int32_t layer) const;
    // Draws the row's label at x 365 and its value from the setting.
    void DrawRow(const NetRoomSetting& setting, int32_t row, int32_t y, int32_t layer) const;
};

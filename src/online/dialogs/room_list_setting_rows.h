// A room's settings as the player-match room list and the room setting
// panels show them: a column of label lines, each followed by the value on
// the next line, 30 pixels in; or label and value placed at a given point.
// Texts are the room-list setting texts (entry 0 the label); which settings
// a panel shows, and in which order, is the panel's choice.
//
// Values come from other members: each setting maps its value into the
// entries its list has (a value outside them shows the label text, the
// first setting its entry 1), and an icon number outside the sheet draws
// no icon. A missing text draws nothing. Without a cursor nothing is drawn
// and nothing moves.
#pragma once
#include <cstdint>

#include "online/rows/list_row.h"

// The settings, each named by its text group; kNetRoomListFirst is the
// separately loaded group 13.
enum NetRoomListSettingId : int32_t {
    kNetRoomListRow1 = 1,
    kNetRoomListRow2,
    kNetRoomListRow3,
    kNetRoomListRow4,
    kNetRoomListRow5,
    kNetRoomListRow6,
    kNetRoomListRow7,
    kNetRoomListRow8,
    kNetRoomListRow9,
    kNetRoomListRow10,
    kNetRoomListRow11,
    kNetRoomListRow12,
    kNetRoomListFirst,
};

constexpr int32_t kNetRoomListLineHeight = 24;
constexpr int32_t kNetRoomListValueIndent = 30;
constexpr int32_t kNetRoomListPairColumn = 2;
constexpr int32_t kNetRoomListLayer = 110;

// The entry of the setting's list whose text shows value (0, the label,
// for a value the list has no text for); 0 outside the settings.
int32_t NetRoomListSetting_TextEntry(int32_t setting, int32_t value);
// "" outside the settings.
const char* NetRoomListSetting_Label(int32_t setting);
// The value's text (the icon settings 3 and 4 have none).
const char* NetRoomListSetting_ValueText(int32_t setting, int32_t value);

// A line step of 24, then the label at the line's left edge in yellow.
void NetRoomListSetting_DrawLabel(NetLayoutCursor* cursor, int32_t setting);
// A line step of 24, then the value 30 pixels in.
void NetRoomListSetting_DrawValue(NetLayoutCursor* cursor, int32_t setting, int32_t value);
// Label, a column step to width 2, then the value.
void NetRoomListSetting_DrawPair(NetLayoutCursor* cursor, int32_t setting, int32_t value);
void NetRoomListSetting_DrawLabelAt(int32_t x, int32_t y, int32_t setting);
void NetRoomListSetting_DrawValueAt(int32_t x, int32_t y, int32_t setting, int32_t value);

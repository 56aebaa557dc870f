// The room's rules as a read-only window over the room screens: fourteen
// rows, each a label and the value the room has, from the session's room
// setting and the owner's join time. The room menu's row 3 opens it; cancel
// closes it. Rows show only once the window has opened.
#pragma once
#include <cstdint>
#include <string>

#include "net/rooms/room_setting.h"
#include "online/rooms/room_menu/extra_menu_frame.h"
#include "online/rooms/room_menu/room_menu_room.h"

constexpr int32_t kRoomRulesRows = 14;
constexpr int32_t kRoomRulesHeight = 544;
constexpr int32_t kRoomRulesTop = 360 - kRoomRulesHeight / 2;

// What a rules row shows: its label, its value text (null: none) and the
// icons drawn with it: an icon-sheet sprite in place of the value (-1
// none), and the arrow icon of rows 1-3 (sprites 54, 53, 55) beside it (0
// none).
struct NetRoomRulesRow {
    const char* label = nullptr;
    const char* value = nullptr;
    std::string valueText;  // the value when it is built here (row 0)
    int32_t iconSprite = -1;
    int32_t arrowRow = 0;
};

class CPlayerMatchRoomSetingWindow {
public:
    CPlayerMatchRoomSetingWindow() { Reset(); }
    virtual ~CPlayerMatchRoomSetingWindow() = default;

    void Reset();
    void Open();
    void Close();
    // The opening or closing, and cancel on the menu pad while open.
    void Update();
    // ownerJoinTime: member 0's join time (0: not shown).
    void Draw(const NetRoomSetting& setting, uint64_t ownerJoinTime) const;
    // Row r of the rules (0-13) for the setting.
    static NetRoomRulesRow Row(int32_t r, const NetRoomSetting& setting, uint64_t ownerJoinTime);

    CPlayerMatchExtraMenuBase frame;
};
